#include "scoring/Scoring.h"

namespace tarvo {

TScoring::TScoring(TDM1& dm, TSession& session, const TScoringViews& views, TLogStore& store,
                   const Clock& clock, Dialogs& dialogs)
    : s_(session), store_(store), mt_(dm, session, views.Mt),
      nac_(dm, session, mt_, views.Nac, views.Map, dialogs), sac_(dm, session, views.Sac),
      nrau_(dm, session, mt_, views.NrauGrid, views.NrauRate, views.NrauCountries),
      jt_(dm, session), rate_(dm, session.Logg, clock, views.Rate) {}

void TScoring::RecalculateLog() {
    switch (s_.ContestKind) {
    case ckMT:
        mt_.ReCalculateAll();
        break;
    case ckNAC:
        nac_.ReCalcAllNAC();
        break;
    case ckSAC:
        sac_.ReCalcSac();
        break;
    case ckNRAU:
        nrau_.ReCalcNRAU();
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

void TScoring::RecalculateAllCommand() {
    if (s_.ContestKind != ckSAC)
        RecalculateLog();
}

void TScoring::ScoreLastQso() {
    switch (s_.ContestKind) {
    case ckMT:
    case ckJultest:
        mt_.CalcPoints();
        mt_.UpdatePoints();
        break;
    case ckNRAU:
        nrau_.CalcPoints();
        mt_.UpdatePoints();
        break;
    case ckNAC:
        nac_.CalcNac();
        break;
    default:
        break;
    }
}

void TScoring::ClearScore() {
    mt_.ClrPts();
    nac_.ClrNacPts();
    sac_.NollaSacPts();
}

} // namespace tarvo
