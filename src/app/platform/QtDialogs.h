#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

class QWidget;

namespace tarvo {

// "Mail (*.eml)|*.eml|Text fil (*.txt)|*.txt" as the entries of a Qt file dialog.
QStringList QtNameFilters(std::string_view filter);

// Message boxes shown with Qt.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    DlgResult message(std::string_view text, DlgKind kind, DlgButtons buttons,
                      std::string_view title = {}) override;
    std::optional<std::string> openFileName(const std::filesystem::path& folder,
                                            std::string_view filter, std::string_view title = {},
                                            int filterIndex = 1) override;
    std::optional<std::string> chooseDate(std::string_view title, std::string_view text,
                                          std::string_view date, std::string_view ok,
                                          std::string_view cancel) override;
    std::optional<std::string> saveFileName(const std::filesystem::path& folder,
                                            std::string_view filter, std::string_view defaultSuffix,
                                            std::string_view title = {},
                                            std::string_view proposal = {}) override;

private:
    // The window the operator works in, so that a box stands above it even when it stays on
    // top; the main window when none is active.
    QWidget* DialogParent() const;

    QWidget* parent_;
};

} // namespace tarvo
