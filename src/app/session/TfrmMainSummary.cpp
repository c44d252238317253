// The contest summary sheet: its window, made at start and hidden, over the session's
// counters and tables, the main window's action lists and the mail window.
#include "mail/TfrmSendMail.h"
#include "session/TfrmMain.h"
#include "summary/TfrmSummary.h"

namespace tarvo {

void TfrmMain::BuildSummary(const Deps& deps) {
    frmSummary_ = new TfrmSummary(dialogs_, this);
    summaryLinks_ = std::make_unique<TSummaryLinks>(
        [this](ActionList l) { return actionListActive(l); },
        [this](ActionList l, bool on) { setActionListActive(l, on); },
        [this](std::string_view text) { frmSendMail_->OpenWithText(text); });
    TSession& s = session_;
    summary_ = std::make_unique<TSummary>(
        TSummary::Deps{dm_, s.Logg, s.ContestKind, s.NacSection, s.Station, s.Score, s.NacPts,
                       s.Sac, s.CallParser, s.Dxc, scoring_->Rate(), *summaryLinks_, life_,
                       dialogs_, deps.appFolder},
        *frmSummary_, *summaryLinks_);
    frmSummary_->setLogic(*summary_);
}

bool TfrmMain::RunSummaryCommand(MenuItem m) {
    if (m != MenuItem::Sammanstallning1)
        return false;
    summary_->Sammanstllning1Click();
    return true;
}

bool TfrmMain::actionListActive(ActionList l) const {
    return (l == ActionList::FunctionKeys ? functionKeyActions_ : otherActions_).isEnabled();
}

} // namespace tarvo
