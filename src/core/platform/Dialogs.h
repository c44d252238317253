#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

enum class DlgKind { Information, Warning, Error, Confirmation };
enum class DlgButtons { Ok, OkCancel, YesNo, YesCancel, YesNoNoToAll };
enum class DlgResult { Ok, Cancel, Yes, No, NoToAll };

// Message boxes as a service: real dialogs in the app, scripted answers in tests.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual DlgResult message(std::string_view text, DlgKind kind, DlgButtons buttons,
                              std::string_view title = {}) = 0;
    // File dialogs: the chosen path, or nothing when cancelled. The filter reads
    // "Tarvo Profil|*.pro"; filterIndex (1-based) picks the filter shown first.
    virtual std::optional<std::string> openFileName(const std::filesystem::path& folder,
                                                    std::string_view filter,
                                                    std::string_view title = {},
                                                    int filterIndex = 1) = 0;
    // A date chosen in a calendar ("yyyy-mm-dd"), below the lines of text; nothing when
    // cancelled.
    virtual std::optional<std::string> chooseDate(std::string_view title, std::string_view text,
                                                  std::string_view date, std::string_view ok,
                                                  std::string_view cancel) = 0;
    // `proposal` is the file name offered in the folder.
    virtual std::optional<std::string> saveFileName(const std::filesystem::path& folder,
                                                    std::string_view filter,
                                                    std::string_view defaultSuffix,
                                                    std::string_view title = {},
                                                    std::string_view proposal = {}) = 0;
};

// Dialogs with nobody to answer them, for tools and benchmarks: every box is OK and every
// file or date dialog is cancelled; the texts go to `told` when one is given.
class UnattendedDialogs : public Dialogs {
public:
    explicit UnattendedDialogs(std::function<void(std::string_view)> told = {})
        : told_(std::move(told)) {}
    DlgResult message(std::string_view text, DlgKind, DlgButtons, std::string_view) override {
        if (told_)
            told_(text);
        return DlgResult::Ok;
    }
    std::optional<std::string> openFileName(const std::filesystem::path&, std::string_view,
                                            std::string_view, int) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseDate(std::string_view, std::string_view, std::string_view,
                                          std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFileName(const std::filesystem::path&, std::string_view,
                                            std::string_view, std::string_view,
                                            std::string_view) override {
        return std::nullopt;
    }

private:
    std::function<void(std::string_view)> told_;
};

} // namespace tarvo
