#pragma once

#include "logstore/LogStore.h"
#include "platform/Clock.h"
#include "radio/RadioLink.h"
#include "scoring/Scoring.h"
#include "scoring/SquareMarks.h"
#include "session/TSession.h"
#include "state/MainView.h"

namespace tarvo {

// Turns the filled entry line into a row of the log: every field of the QSO from the
// entry line, the session and the callsign's country, the contest's points and
// multiplier, then the row posted and saved and the entry line ready for the next QSO.
class TQsoLogger {
public:
    TQsoLogger(TSession& session, TDM1& dm, MainView& view, TScoring& scoring, TLogStore& store,
               LogEvents& events, SquareMarks& squares, NacMapView& map, const Clock& clock);

    // False when the log refused the row; the entry line is then left as it is.
    bool LogQso();

private:
    struct TQsoRow;
    struct TEntry;

    TEntry ReadEntry();
    void ContestValues(const TEntry& e, TQsoRow& row);
    bool AppendRow(const TEntry& e, const TQsoRow& row);
    void RefreshOwnExchange();
    void RefreshScores(const TEntry& e, const TQsoRow& row);
    void ClearForNextQso(const TEntry& e);

    TSession& s_;
    TDM1& dm_;
    MainView& v_;
    TScoring& scoring_;
    TLogStore& store_;
    LogEvents& events_;
    SquareMarks& squares_;
    NacMapView& map_;
    const Clock& clock_;
    const TRow* posted_ = nullptr; // the row of the QSO being logged
};

} // namespace tarvo
