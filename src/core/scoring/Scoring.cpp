#include "scoring/Scoring.h"

namespace tarvo {

TScoring::TScoring(TDM1& dm, TSession& session, ScorePanelView& panel, TLogStore& store)
    : s_(session), store_(store), mt_(dm, session, panel), jt_(dm, session) {}

void TScoring::RecalculateLog() {
    switch (s_.ContestKind) {
    case ckMT:
        mt_.ReCalculateAll();
        break;
    case ckJultest:
        jt_.ReCalcJT();
        store_.SaveLogFile();
        mt_.CalcPoints();
        break;
    default:
        break;
    }
}

void TScoring::ScoreLastQso() {
    switch (s_.ContestKind) {
    case ckMT:
    case ckNRAU:
    case ckJultest:
        mt_.CalcPoints();
        mt_.UpdatePoints();
        break;
    default:
        break;
    }
}

void TScoring::ClearScore() {
    mt_.ClrPts();
}

} // namespace tarvo
