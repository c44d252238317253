// The main window's printed log: the command and its preview window, with the figures of
// the score panels.
#include "session/TfrmMain.h"

#include "export/TfrmRaveReport.h"
#include "scoring/MtScorePanel.h"
#include "scoring/NacPanel.h"
#include "scoring/SacPanel.h"

#include <QLabel>

namespace tarvo {

void TfrmMain::BuildReport(const Deps& deps) {
    frmRaveReport_ = new TfrmRaveReport(dialogs_, this);
    TScorePanels panels{[this](ScoreLabel l) { return pnlMT_->scoreText(l); },
                        [this](NacLabel l) { return pnlNAC_->label(l)->text().toStdString(); },
                        [this](SacLabel l) { return pnlSAC_->label(l)->text().toStdString(); }};
    reportCommand_ = std::make_unique<TReportCommand>(TReportCommand::Deps{
        session_.Logg, session_.ContestKind, session_.NacSection, session_.Station.edLocator,
        dm_.Logg, std::move(panels), *frmRaveReport_, dialogs_, deps.appFolder});
}

bool TfrmMain::RunReportCommand(MenuItem m) {
    if (m != MenuItem::Loggutskrift)
        return false;
    reportCommand_->Printer1Click();
    return true;
}

} // namespace tarvo
