#pragma once

#include "logstore/TDM1.h"
#include "scoring/ScorePanel.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <string>
#include <string_view>

namespace tarvo {

// What a new MT QSO writes into its log row.
struct TMtQsoValues {
    std::string MsgRe;
    std::string Mu;
    int Mul = 0;
    int Po = 0;
};

// The session's fields the MT scoring reads and writes; the contest kind changes during a
// session, so it is referred to, not copied.
struct TMtInputs {
    TLogg& Logg;
    const ContestKindCode& Kind;
    const TStationSettings& Station;
    TScoreCounters& Score;
};

// MT scoring: 2 points a QSO, the Swedish squares once per band as multipliers, the
// own square never; score = multipliers × points over 80 and 40 m. The NRAU and the
// Jultest count and show through the same counters and panel.
class TMtScoring {
public:
    TMtScoring(TDM1& dm, const TMtInputs& in, ScorePanelView& panel);

    bool IsMTSquare(std::string_view square) const;
    // The square of a received locator that the MT accepts, else "".
    std::string CheckLocGrid(std::string_view locator);
    // Registers the square on the band and tells whether it is new there.
    bool IsNewMult(std::string_view square, std::string_view band, std::string_view call);
    TMtQsoValues NewQsoValues(std::string_view received);

    // Counts the log into the panel; a QSO appended since the last count is added to it.
    void CalcPoints();
    void ClrPts();
    void DrawPoints();
    void UpdatePoints();
    // Rewrites points, multipliers and squares of every row and rebuilds the
    // multiplier and worked-stations tables; the caller recounts.
    void RecalculateRows();
    void ReCalculateAll();

private:
    struct TCountedFields {
        int Band, Po, Mul;
    };
    void CountRow(const TCountedFields& f, const TRow& row);
    void Show(ScoreLabel label, int value);
    // Every label but the score.
    void ShowCounts();

    TDM1& dm_;
    TMtInputs s_;
    ScorePanelView& panel_;
    // The log's version and the counters at the last count.
    std::uint64_t counted_ = ~std::uint64_t{0};
    TScoreCounters countedScore_;
};

} // namespace tarvo
