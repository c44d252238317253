#pragma once

#include "platform/Dialogs.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvo {

// The help texts of the help window's buttons, files of the program folder's "Help".
enum class HelpTopic { Start, Verktyg, Simulator };

struct HelpButtonDef {
    HelpTopic topic;
    const char* name;    // the button's control name
    const char* caption; // its text
    const char* file;    // in "Help"
};

inline constexpr HelpButtonDef HelpButtons[] = {
    {HelpTopic::Start, "btnStart", "Att komma igång", "Help.html"},
    {HelpTopic::Verktyg, "btnVerktyg", "Verktyg", "Verktyg.html"},
    {HelpTopic::Simulator, "btnSimulator", "QSO Simulator", "MorseRunner.html"},
};

// What the help window's logic drives.
class HelpView {
public:
    virtual ~HelpView() = default;
    virtual void showHelpFile(const std::filesystem::path& file) = 0;
    virtual void setCaption(std::string_view caption) = 0;
};

// The help window "Snabbhjälp": which file it shows, and the one it prints.
class THelp {
public:
    THelp(HelpView& view, Dialogs& dialogs, std::filesystem::path helpFolder);

    // Showing the window: the first help text.
    void FormShow();
    // A button: its file, or a box when the file is missing (the text shown stays).
    void LoadHelp(HelpTopic topic);
    // The file shown last, the printed document's title; empty before any.
    const std::filesystem::path& shownFile() const { return shown_; }

private:
    HelpView& view_;
    Dialogs& dialogs_;
    std::filesystem::path folder_;
    std::filesystem::path shown_;
};

} // namespace tarvo
