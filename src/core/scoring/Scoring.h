#pragma once

#include "logstore/LogStore.h"
#include "platform/Clock.h"
#include "scoring/JultestScoring.h"
#include "scoring/MtScoring.h"
#include "scoring/NacScoring.h"
#include "scoring/NrauScoring.h"
#include "scoring/RateStats.h"
#include "scoring/SacScoring.h"

namespace tarvo {

// The panels and windows the scoring of every contest draws on.
struct TScoringViews {
    ScorePanelView& Mt;
    NacPanelView& Nac;
    NacMapView& Map;
    TSacViews Sac;
    NrauGridView& NrauGrid;
    NrauRateView& NrauRate;
    NrauCountryListView& NrauCountries;
    RateView& Rate;
};

// The session's fields the rules of every contest read and write, handed on to each rule.
struct TScoringInputs {
    TLogg& Logg;
    const ContestKindCode& Kind;
    const TStationSettings& Station;
    TScoreCounters& Score;
    TNacPts& NacPts;
    TSacCounters& Sac;
    TLocator& Locator;
    TCallParser& CallParser;
    TDxc& Dxc;
};

// The scoring of the active contest behind the log's events and the recalculation
// commands of the menu.
class TScoring {
public:
    TScoring(TDM1& dm, const TScoringInputs& in, const TScoringViews& views, TLogStore& store,
             const Clock& clock, Dialogs& dialogs);

    TMtScoring& Mt() { return mt_; }
    TNacScoring& Nac() { return nac_; }
    TSacScoring& Sac() { return sac_; }
    TNrauScoring& Nrau() { return nrau_; }
    TJultestScoring& Jultest() { return jt_; }
    TRateStats& Rate() { return rate_; }

    // The active contest's own recalculation, and its panel recounted: after an edit or a
    // deletion, and from "Räkna om loggen" (nothing in SAC, whose rows it would spoil).
    void RecalculateLog();
    // Whether RecalculateLog lists the worked stations anew (the SAC's only counts).
    bool RecalculationListsStations() const;
    void RecalculateAllCommand();
    // The panel after a QSO was posted.
    void ScoreLastQso();
    // A new log, or the log closed.
    void ClearScore();

private:
    const ContestKindCode& kind_;
    TLogStore& store_;
    TMtScoring mt_;
    TNacScoring nac_;
    TSacScoring sac_;
    TNrauScoring nrau_;
    TJultestScoring jt_;
    TRateStats rate_;
};

} // namespace tarvo
