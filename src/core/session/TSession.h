#pragma once

#include "callsigns/CallParser.h"
#include "callsigns/MasterCallDB.h"
#include "callsigns/MasterData.h"
#include "geo/Locator.h"
#include "radio/RadioLink.h"
#include "scoring/ScorePanel.h"
#include "scoring/TNacPts.h"
#include "scoring/TSacCounters.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/TContestDisplay.h"
#include "state/TLogg.h"

namespace tarvo {

// The contest session owned by the main window.
struct TSession {
    TLogg Logg;
    ContestKindCode ContestKind = ckMT;
    NacSectionCode NacSection = 0;
    TNacPts NacPts;
    TScoreCounters Score; // the score panel's counters (MT, NRAU, Jultest)
    TSacCounters Sac;
    TContestDisplay Display;
    TStationSettings Station;
    TLocator Locator;
    TRigCtrl RigCtrl;
    TCallParser CallParser;
    TDxc Dxc;
    TMasterCallDB MC;   // known callsigns for partial lookup (SAC, NRAU)
    TMasterData Master; // the station register "mtmaster.dbf"
};

} // namespace tarvo
