#include "scoring/Scoring.h"

namespace tarvo {

TScoring::TScoring(TDM1& dm, const TScoringInputs& in, const TScoringViews& views, TLogStore& store,
                   const Clock& clock, Dialogs& dialogs)
    : kind_(in.Kind), store_(store), mt_(dm, {in.Logg, in.Kind, in.Station, in.Score}, views.Mt),
      nac_(dm, {in.Logg, in.Kind, in.Station, in.NacPts, in.Locator, in.CallParser, in.Dxc}, mt_,
           views.Nac, views.Map, dialogs),
      sac_(dm, {in.Logg, in.Kind, in.Station, in.Sac, in.Locator, in.CallParser, in.Dxc},
           views.Sac),
      nrau_(dm, {in.Logg, in.Kind, in.Score}, mt_, views.NrauGrid, views.NrauRate,
            views.NrauCountries),
      jt_(dm, in.Logg, in.Kind), rate_(dm, in.Logg, clock, views.Rate) {}

void TScoring::RecalculateLog() {
    switch (kind_) {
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

bool TScoring::RecalculationListsStations() const {
    return kind_ == ckMT || kind_ == ckNAC || kind_ == ckNRAU || kind_ == ckJultest;
}

void TScoring::RecalculateAllCommand() {
    if (kind_ != ckSAC)
        RecalculateLog();
}

void TScoring::ScoreLastQso() {
    switch (kind_) {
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
