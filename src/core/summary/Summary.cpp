/*
 * Drives the summary window. The menu command checks that the log has rows, then shows or raises
 * the window. Showing it builds the contest's lines through SummarySheet while the main window's
 * action lists are suspended. The buttons save the window's possibly edited text as a text or HTML
 * file, mail it, or close the window. savedListStates_ pairs SuspendLists with RestoreLists across
 * calls, and lastFileName_ carries the last chosen save name into the next dialog's proposal.
 */
#include "summary/Summary.h"

#include "export/Lists.h"
#include "export/TextFile.h"
#include "summary/SummaryFiles.h"
#include "summary/SummarySheets.h"

namespace tarvo {

namespace {

constexpr std::array<ActionList, 2> Lists{ActionList::FunctionKeys, ActionList::Other};

} // namespace

std::optional<std::vector<std::string>> SummarySheet(const TSummarySources& src) {
    const std::string_view version = src.Logg.VersionText;
    switch (src.Kind) {
    case ckJultest:
        // The Jultest total is written into the shared counters before falling through, because
        // EightyFortySheet reads MtScore; 120 points on 80 m and 95 on 40 m give 215.
        src.Score.MtScore = src.Score.Pts80 + src.Score.Pts40;
        [[fallthrough]];
    case ckMT:
    case ckNRAU:
        return EightyFortySheet(src.Kind, src.Station, src.Logg.Mode, src.Score, version);
    case ckNAC:
        return NacSheet(
            {src.Station, src.Logg.ContestName, src.NacSection, src.Nac, src.Dm.Logg, src.Dm.MU});
    case ckSAC:
        return SacSheet({src.Station, src.Sac, src.Dm.tblRate, src.Dm.Logg, src.Parser, src.Dxc},
                        version);
    // Kinds without a layout get no sheet.
    default:
        return std::nullopt;
    }
}

TSummary::TSummary(const Deps& deps, SummaryView& view, SummaryMail& mail)
    : d_(deps), view_(view), mail_(mail) {}

void TSummary::Sammanstllning1Click() {
    if (!d_.Logg.LogOpen || d_.Dm.Logg.RowCount() == 0) {
        d_.dialogs.message(SummaryEmptyLog, DlgKind::Warning, DlgButtons::Ok);
        return;
    }
    if (view_.isSheetShown())
        view_.raiseSheet();
    else
        view_.showSheet();
}

void TSummary::FormShow() {
    const ContestKindCode kind = d_.Kind;
    // Only the five kinds that SummarySheet handles go on, so the dereference of its result below
    // always has lines; other kinds return before anything is suspended.
    if (kind != ckMT && kind != ckNAC && kind != ckJultest && kind != ckSAC && kind != ckNRAU)
        return;
    // The SAC sheet reads tblRate, so the hourly count is rebuilt first.
    if (kind == ckSAC)
        d_.Rate.CalcHourRate();
    // No keyboard command of the main window runs while the sheet reads the tables.
    SuspendLists();
    // The sources are passed in the member order of TSummarySources.
    const auto lines = SummarySheet({d_.Dm, d_.Logg, kind, d_.NacSection, d_.Station, d_.Score,
                                     d_.Nac, d_.Sac, d_.Parser, d_.Dxc});
    view_.setSheetLines(*lines);
    // The NAC and SAC sheets leave the lists suspended until the window closes.
    if (kind != ckNAC && kind != ckSAC)
        RestoreLists();
}

void TSummary::sButton2Click() {
    SaveSheet(SummaryTextFilter, ".txt", false);
}

void TSummary::sButton3Click() {
    SaveSheet(SummaryHtmlFilter, ".htm", true);
}

void TSummary::sButton5Click() {
    mail_.OpenWithText(view_.sheetText());
}

void TSummary::sButton4Click() {
    // Closing the window then runs FormCloseQuery, which restores any lists a NAC or SAC sheet
    // left suspended.
    d_.Life.EnableActions();
    view_.closeSheet();
}

void TSummary::FormCloseQuery() {
    RestoreLists();
}

void TSummary::SuspendLists() {
    // Each list's state is read before it is switched off, in the order of Lists.
    std::array<bool, 2> states{};
    for (std::size_t i = 0; i < Lists.size(); ++i) {
        states[i] = d_.Lists.actionListActive(Lists[i]);
        d_.Lists.setActionListActive(Lists[i], false);
    }
    savedListStates_ = states;
}

// Only what this sheet suspended comes back: a window that held nothing (Portabel) must not
// bring back the states an earlier sheet saw.
void TSummary::RestoreLists() {
    if (!savedListStates_)
        return;
    for (std::size_t i = 0; i < Lists.size(); ++i)
        d_.Lists.setActionListActive(Lists[i], (*savedListStates_)[i]);
    // Reset so a second restore, such as FormCloseQuery after FormShow, changes nothing.
    savedListStates_.reset();
}

void TSummary::SaveSheet(std::string_view filter, std::string_view extension, bool html) {
    // Only the file name is proposed, with the new extension; a log "jul.dat" proposes "jul.txt".
    std::filesystem::path proposal =
        std::filesystem::path(lastFileName_.empty() ? d_.Logg.LogFileName : lastFileName_)
            .filename();
    proposal.replace_extension(extension);
    const auto chosen = d_.dialogs.saveFileName(
        d_.AppFolder / "Loggar", filter, extension.substr(1), SaveDialog1Title, proposal.string());
    if (!chosen)
        return;
    // The extension is forced again, whatever the operator typed.
    const std::filesystem::path path = std::filesystem::path(*chosen).replace_extension(extension);
    lastFileName_ = path.string();
    // The text is taken from the window, so the operator's edits are saved.
    const std::vector<std::string> lines = TextLines(view_.sheetText());
    // An empty error text means the write succeeded; any other text is shown.
    if (const std::string error = WriteTextLines(path, html ? SummaryHtmlLines(lines) : lines);
        !error.empty())
        d_.dialogs.message(error, DlgKind::Error, DlgButtons::Ok);
}

} // namespace tarvo
