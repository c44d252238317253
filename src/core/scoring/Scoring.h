#pragma once

#include "logstore/LogStore.h"
#include "scoring/JultestScoring.h"
#include "scoring/MtScoring.h"

namespace tarvo {

// The scoring of the active contest behind the log's events and the recalculation
// commands of the menu.
class TScoring {
public:
    TScoring(TDM1& dm, TSession& session, ScorePanelView& panel, TLogStore& store);

    TMtScoring& Mt() { return mt_; }
    TJultestScoring& Jultest() { return jt_; }

    // The active contest's own recalculation, and its panel recounted.
    void RecalculateLog();
    // The panel after a QSO was posted.
    void ScoreLastQso();
    // A new log, or the log closed.
    void ClearScore();

private:
    TSession& s_;
    TLogStore& store_;
    TMtScoring mt_;
    TJultestScoring jt_;
};

} // namespace tarvo
