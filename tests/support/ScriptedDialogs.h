#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace tarvo::test {

// Dialogs for tests: records every box asked for and answers from a script (OK, or Yes
// where the box has it, when the script has run out).
class ScriptedDialogs final : public Dialogs {
public:
    struct Asked {
        std::string text;
        DlgKind kind;
        DlgButtons buttons;
        std::string title;
    };

    std::vector<Asked> asked;
    std::deque<DlgResult> answers;
    // Paths the file dialogs return, in order; nothing (cancel) when the script has run out.
    std::deque<std::string> files;
    std::vector<std::string> fileFilters;
    std::vector<std::string> fileTitles;
    std::vector<std::string> fileProposals;         // of the save dialogs
    std::vector<std::filesystem::path> fileFolders; // of the save dialogs
    std::vector<std::string> fileSuffixes;          // of the save dialogs
    // Dates the calendar dialogs return, in order; nothing (cancel) when it has run out.
    std::deque<std::string> dates;

    DlgResult message(std::string_view text, DlgKind kind, DlgButtons buttons,
                      std::string_view title) override {
        asked.push_back({std::string(text), kind, buttons, std::string(title)});
        if (!answers.empty()) {
            const DlgResult r = answers.front();
            answers.pop_front();
            return r;
        }
        const bool hasYes = buttons == DlgButtons::YesNo || buttons == DlgButtons::YesCancel ||
                            buttons == DlgButtons::YesNoNoToAll;
        return hasYes ? DlgResult::Yes : DlgResult::Ok;
    }

    std::optional<std::string> openFileName(const std::filesystem::path&, std::string_view filter,
                                            std::string_view title = {}, int = 1) override {
        fileTitles.emplace_back(title);
        return NextFile(filter);
    }
    std::optional<std::string> chooseDate(std::string_view title, std::string_view text,
                                          std::string_view, std::string_view,
                                          std::string_view) override {
        asked.push_back(
            {std::string(text), DlgKind::Information, DlgButtons::OkCancel, std::string(title)});
        if (dates.empty())
            return std::nullopt;
        std::string date = dates.front();
        dates.pop_front();
        return date;
    }
    std::optional<std::string> saveFileName(const std::filesystem::path& folder,
                                            std::string_view filter, std::string_view suffix,
                                            std::string_view title = {},
                                            std::string_view proposal = {}) override {
        fileFolders.push_back(folder);
        fileSuffixes.emplace_back(suffix);
        fileTitles.emplace_back(title);
        fileProposals.emplace_back(proposal);
        return NextFile(filter);
    }

private:
    std::optional<std::string> NextFile(std::string_view filter) {
        fileFilters.emplace_back(filter);
        if (files.empty())
            return std::nullopt;
        std::string path = files.front();
        files.pop_front();
        return path;
    }
};

} // namespace tarvo::test
