#include "session/MainLifecycle.h"

#include "platform/FindProgram.h"
#include "radio/RigFormat.h"

#include "session/LogTime.h"
#include "session/QsoServices.h"
#include "state/Version.h"
#include "text/Text.h"
#include "text/TimeText.h"

namespace tarvo {

namespace fs = std::filesystem;

TMainLifecycle::TMainLifecycle(TSession& session, MainView& view, Dialogs& dialogs,
                               const Clock& clock, TContestCommands& contests, GeoDisplay& geo)
    : s_(session), v_(view), dialogs_(dialogs), clock_(clock), contests_(contests), geo_(geo) {}

void TMainLifecycle::FormCreate(const fs::path& appFolder) {
    TLogg& L = s_.Logg;
    L.AppFolder = (appFolder / "").string();
    L.MainIniFile = (appFolder / "IniFiles" / "mt_main.ini").string();
    L.VersionText = std::string(VersionText);
    PrepareMasterData(appFolder);

    L.LogOpen = false;
    L.CwOn = true;
    L.VoiceKeyerOn = false;
    L.Mode = "CW";
    L.Band = "40";
    L.RealTimeClock = true;
    L.DefRstRe = "599";
    L.DefRstSe = "599";
    L.PropMode = "TR";
    v_.setButtonText(Button::btnMode, "CW");
    v_.setButtonText(Button::btnBand, "40");
    v_.setTabVisible(Tab::tabMT, true);
    v_.setTabVisible(Tab::tabKarta, true);
    v_.setTabVisible(Tab::tabSAC, false);
    v_.setTabVisible(Tab::tabNRAU, false);
    v_.setPanelVisible(Panel::MasterGrid, true);
    v_.setPanelVisible(Panel::MasterLV, false);
    s_.ContestKind = ckMT;
    ResetReports(L, v_);
    contests_.SetInputs();

    v_.setButtonText(Button::btnDate, UtcDateText(clock_.nowUtc()));
    contests_.SelectMtAtStart();

    v_.setTimerRunning(Timer::Status, true);
    v_.setTimerRunning(Timer::SetValue, true);
}

void TMainLifecycle::PrepareMasterData(const fs::path& appFolder) {
    // The program runs on without the register when its file cannot be made or opened.
    try {
        s_.Master.Prepare(appFolder);
        s_.Master.OpenMasterTable(dialogs_);
    } catch (const TDbfError& e) {
        dialogs_.message(e.what(), DlgKind::Error, DlgButtons::Ok);
    }
}

void TMainLifecycle::SetValueTimerTimer() {
    v_.setTimerRunning(Timer::SetValue, false);

    TLogg& L = s_.Logg;
    L.OwnLocator = s_.Station.edLocator;
    ApplyOwnLocator(s_.Locator, s_.Station.edLocator);
    L.OwnCall = s_.Station.edOwnCall;
    if (s_.ContestKind == ckMT || s_.ContestKind == ckNAC)
        v_.setText(Field::edMsgSe, Trim(s_.Station.edLocator));
    else if (s_.ContestKind == ckNRAU)
        v_.setText(Field::edMsgSe, s_.Station.edLaen);

    s_.Display.SettingsApplied = true;
    if (setUpKeyer_)
        setUpKeyer_();
    geo_.ClearMap();
    v_.setMenuEnabled(MenuItem::Cluster1, ProgramInstalled("tarvo-telnet", ExecutableFolder()));
    DockEntryPanel(v_.menuChecked(MenuItem::Mitten1));
}

std::optional<std::string_view> TMainLifecycle::GridCaption(ContestKindCode kind) {
    switch (kind) {
    case ckMT:
    case ckNAC:
        return "Körda rutor i Sverige";
    case ckJultest:
        return "God Jul & Gott Nytt År";
    case ckSAC:
        return "";
    case ckNRAU:
        return "NRAU-Baltic contest";
    default:
        return std::nullopt;
    }
}

void TMainLifecycle::UpdateStatusBarTimer() {
    TLogg& L = s_.Logg;
    v_.setLabelText(Label::edCs, s_.Station.edOwnCall);

    const bool sac = s_.ContestKind == ckSAC;
    v_.setMenuEnabled(MenuItem::Markerapkartan1, L.LogOpen);
    v_.setMenuEnabled(MenuItem::Utskrift, L.LogOpen);
    v_.setMenuEnabled(MenuItem::OmrakningSAC, sac);
    v_.setMenuEnabled(MenuItem::RaknaRate, sac);
    s_.Display.GridHints = L.LogOpen && !sac;

    if (L.LogOpen) {
        v_.setButtonText(Button::btnQRG, s_.RigCtrl.Rig1Online ? FormatFreq(s_.RigCtrl.Rig1Freq)
                                                               : "Band: " + L.Band + "m");
        v_.setButtonText(Button::btnBand, L.Band);
        v_.setButtonText(Button::btnDate,
                         L.RealTimeClock ? UtcDateText(clock_.nowUtc()) : L.LogDate);
        if (showKeyerStatus_)
            showKeyerStatus_();
    }

    ShowCwCaption();
    if (const auto caption = GridCaption(s_.ContestKind))
        v_.setLabelText(Label::sLabel13, *caption);

    v_.setStatusPanel(1, L.ContestName);
    if (!L.ManualEntry && L.RealTimeClock) {
        const auto now = clock_.nowUtc();
        v_.setText(Field::lblUTC, UtcTimeText(now));
        L.LogDate = UtcDateText(now);
    }
    ShowLogTimeEditable(v_, L);
    v_.setPanelEnabled(Panel::pnlEntry, L.LogOpen);
    v_.setButtonText(Button::btnBand, L.Band);
}

void TMainLifecycle::DisableActions() {
    v_.setPanelEnabled(Panel::pnlEntry, false);
    v_.setActionListActive(ActionList::FunctionKeys, false);
    v_.setActionListActive(ActionList::Other, false);
    v_.setTimerRunning(Timer::Status, false);
}

void TMainLifecycle::EnableActions() {
    const TLogg& L = s_.Logg;
    if (L.LogOpen)
        v_.setPanelEnabled(Panel::pnlEntry, true);
    v_.setActionListActive(ActionList::FunctionKeys,
                           L.SettingsClosed && ((L.Mode == "CW" && L.CwOn) || L.VoiceKeyerOn));
    v_.setActionListActive(ActionList::Other, true);
    v_.setTimerRunning(Timer::Status, !L.ManualEntry);
    ShowCwCaption();
}

// The command names what it will do, whichever command last switched CW; a caption that
// already says so is left as it is.
void TMainLifecycle::ShowCwCaption() {
    const bool on = s_.Logg.CwOn;
    if (Contains(v_.menuCaption(MenuItem::CW1), "Stäng") != on)
        v_.setMenuCaption(MenuItem::CW1, on ? "Stäng av CW" : "Slå på CW");
}

void TMainLifecycle::VisaLoggstatuspanelClick() {
    const bool show = !v_.panelVisible(Panel::pnlLogStatus);
    v_.setPanelVisible(Panel::pnlLogStatus, show);
    v_.setMenuChecked(MenuItem::VisaLoggstatuspanel, show);
}

void TMainLifecycle::DockEntryPanel(bool top) {
    v_.setMenuChecked(MenuItem::Mitten1, top);
    v_.setMenuChecked(MenuItem::Nere1, !top);
    v_.setEntryPanelAtTop(top);
}

void TMainLifecycle::Nere1Click() {
    DockEntryPanel(false);
}
void TMainLifecycle::Mitten1Click() {
    DockEntryPanel(true);
}

void TMainLifecycle::Avsluta2Click() {
    v_.closeWindow();
}

bool TMainLifecycle::FormCloseQuery() {
    return dialogs_.message("Vill du stänga av programmet?", DlgKind::Confirmation,
                            DlgButtons::OkCancel) == DlgResult::Ok;
}

void TMainLifecycle::FormClose() {
    for (Timer t : {Timer::Status, Timer::AutoCQ, Timer::Rate, Timer::SetValue})
        v_.setTimerRunning(t, false);
}

} // namespace tarvo
