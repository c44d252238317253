#pragma once

#include "export/CabrilloEditor.h"
#include "logstore/TDM1.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "scoring/ScorePanel.h"
#include "scoring/TSacCounters.h"
#include "settings/PropertyView.h"
#include "settings/SettingsWindow.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/MainView.h"
#include "state/TLogg.h"

#include <filesystem>
#include <functional>

namespace tarvo {

// The Cabrillo export: prepared in the settings window (soapbox and claimed score), built
// in the editor window and saved beside the log; the mail command checks the file first.
class TCabrilloCommands {
public:
    struct Deps {
        TLogg& Logg;
        const ContestKindCode& Kind;
        // The claimed score: the SAC counters for the SAC, the score panel's for the rest.
        const TScoreCounters& Score;
        const TSacCounters& Sac;
        // The header may ask for the operator's full name and correct the club and mode.
        TStationSettings& Station;
        TDM1& Dm;
        MainView& Main;
        PropertyView& SettingsView;
        TSettingsWindow& Settings;
        TCabrilloEditor& Editor;
        CabrilloEditorView& EditorView;
        Dialogs& Dlg;
        const Clock& Time;
        std::filesystem::path AppFolder;
        // The mail window (its own subsystem); nothing until it is there.
        std::function<void()> OpenMail;
    };

    explicit TCabrilloCommands(Deps deps) : d_(std::move(deps)) {}

    // "Cabrillo": the settings window prepared for the file.
    void Cabrillo2Click();
    // "e-post mottagare ": the mail window when the file is up to date, else the file first.
    void mtsvessaseemail1Click();
    // "Clicka här för att spara Cabrillo fil": the file built, shown and saved.
    void Button3Click();

    std::string ClaimedScore() const;

private:
    void PrepareInSettings();
    void ShowPreparationControls(bool on);

    Deps d_;
};

} // namespace tarvo
