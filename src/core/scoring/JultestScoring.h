#pragma once

#include "logstore/TDM1.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <string_view>

namespace tarvo {

// What a new Jultest QSO writes into its log row.
struct TJultestQsoValues {
    std::string MsgRe;
    int Po = 0;
};

// Jultest scoring: 2 points a complete QSO, a station once per band in each period
// (25 and 26 December), no multipliers; the MT panel shows the points as the score.
class TJultestScoring {
public:
    TJultestScoring(TDM1& dm, const TLogg& logg, const ContestKindCode& kind);

    TJultestQsoValues NewQsoValues(std::string_view received, std::string_view number,
                                   std::string_view call) const;
    // Recomputes the points of every row by period; the caller saves and recounts.
    // Nothing outside the Jultest.
    bool ReCalcJT();

private:
    TDM1& dm_;
    const TLogg& logg_;
    const ContestKindCode& kind_;
};

} // namespace tarvo
