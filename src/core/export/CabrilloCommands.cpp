/*
 * Runs the Cabrillo export in two steps. The "Cabrillo" and mail commands first require rows in
 * the log. They then show extra controls in the settings window, fill in the claimed score and
 * select the soapbox text. Button3Click reads those controls back and hides them. It then builds
 * the header and QSO lines, shows them in the editor and offers to save them beside the log. All
 * shared state is reached through the references in Deps. The mail command skips the preparation
 * only when the mail check answers OpenMail.
 */
#include "export/CabrilloCommands.h"

#include "export/Cabrillo.h"
#include "logstore/LogRecognition.h"
#include "text/Text.h"
#include "text/TimeText.h"

#include <numeric>

namespace tarvo {

namespace {

// These controls are shown only while the file is being prepared, and ShowPreparationControls
// switches them together.
constexpr const char* PreparationControls[] = {"SoapMemo", "lblSoapBox", "edScore", "Button3"};

} // namespace

void TCabrilloCommands::Cabrillo2Click() {
    if (!CheckLogHasRows(d_.Dlg, d_.Dm.Logg))
        return;
    PrepareInSettings();
}

void TCabrilloCommands::mtsvessaseemail1Click() {
    if (!CheckLogHasRows(d_.Dlg, d_.Dm.Logg))
        return;
    // When OpenMail is empty, the command returns without doing anything more.
    if (CabrilloMailCheck(d_.Dlg, d_.Logg) == CabMailStep::OpenMail) {
        if (d_.OpenMail)
            d_.OpenMail();
        return;
    }
    PrepareInSettings();
}

std::string TCabrilloCommands::ClaimedScore() const {
    const TSacCounters& sac = d_.Sac;
    const TScoreCounters& score = d_.Score;
    switch (d_.Kind) {
    case ckSAC: {
        // The SAC claim is total multipliers times total points: multipliers {3,2} with points
        // {10,5} give 5*15 = 75.
        const int m = std::accumulate(sac.SacMul.begin(), sac.SacMul.end(), 0);
        const int p = std::accumulate(sac.SacPts.begin(), sac.SacPts.end(), 0);
        return std::to_string(m * p);
    }
    case ckJultest:
        return std::to_string(score.Pts80 + score.Pts40);
    default:
        return std::to_string(score.MtScore);
    }
}

void TCabrilloCommands::PrepareInSettings() {
    PropertyView& v = d_.SettingsView;
    d_.Main.openSettings("tabUserData", "SoapMemo");
    ShowPreparationControls(true);
    v.setText("edScore", ClaimedScore());
    v.setFocus("SoapMemo");
    // The whole soapbox text is selected, so typing replaces it.
    v.selectText("SoapMemo", 0, static_cast<int>(v.text("SoapMemo").size()));
    const std::string& mode = d_.Logg.Mode;
    // Index 0 is CW and index 1 is PH or SSB; any other mode leaves the combo unchanged.
    if (mode == "CW")
        v.setValue("ModeCombo", 0);
    else if (mode == "PH" || mode == "SSB")
        v.setValue("ModeCombo", 1);
}

void TCabrilloCommands::ShowPreparationControls(bool on) {
    PropertyView& v = d_.SettingsView;
    for (const char* control : PreparationControls)
        v.setVisible(control, on);
    v.setEnabled("Button3", on);
    // The profile buttons are enabled exactly when the preparation controls are hidden.
    v.setEnabled("btnNewProfile", !on);
    v.setEnabled("OpenProfile1", !on);
}

void TCabrilloCommands::Button3Click() {
    TLogg& L = d_.Logg;
    PropertyView& v = d_.SettingsView;
    // Both texts are read before the controls are hidden.
    const std::string score = v.text("edScore");
    const std::string soapbox = v.text("SoapMemo");
    ShowPreparationControls(false);
    d_.Settings.TakeControls();

    TStationSettings& st = d_.Station;
    if (NeedsFullName(st))
        st.edNamn = d_.EditorView.askText(CabNameCaption, CabNamePrompt, st.edNamn);
    // ShownTexts holds each combo's text as displayed, keyed by the control's name.
    TCabrilloHeaderInput header{d_.Kind, L.Mode, score, soapbox, {}};
    for (const char* box : {"CategoryCombo", "PowerCombo", "StationCombo", "OverlayCombo"})
        header.ShownTexts.emplace(box, v.text(box));
    std::vector<std::string> lines = CabrilloHeaderLines(st, header);
    // The header's corrections show in the settings window as well.
    v.setText("edNamn", st.edNamn);
    v.setText("edClub", st.edClub);
    v.setValue("ModeCombo", st.ModeCombo);

    // A log file named contest.tdb gives contest.log in the same folder.
    L.CabrilloFileName = std::filesystem::path(L.LogFileName).replace_extension(".log").string();
    TCabrilloQsoLines qsos = CabrilloQsoLines(d_.Dm.Logg, d_.Kind, Trim(st.edOwnCall));
    lines.insert(lines.end(), qsos.Lines.begin(), qsos.Lines.end());
    d_.Editor.Show(CabrilloCaption, lines);
    if (qsos.Failed)
        d_.Dlg.message(CabExportError, DlgKind::Error, DlgButtons::Ok);

    // If the log has no date, today's UTC date is used for the proposed name.
    const std::string date = L.LogDate.empty() ? UtcDateText(d_.Time.nowUtc()) : L.LogDate;
    const std::filesystem::path proposed =
        d_.AppFolder / "Loggar" / (DefaultLogName(st.edOwnCall, d_.Kind, L, date) + ".log");
    // When nothing is saved, the editor closes and the entry panel is enabled only if the log is
    // open.
    if (SaveCabrilloAs(d_.Dlg, d_.EditorView.lines(), proposed, L) == CabSaveResult::NotSaved) {
        d_.EditorView.closeEditor();
        d_.Main.setPanelEnabled(Panel::pnlEntry, L.LogOpen);
    }
    v.closeWindow();
}

} // namespace tarvo
