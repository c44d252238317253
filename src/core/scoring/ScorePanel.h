#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// The counters behind the score panel, shared by the MT, NRAU and the Jultest.
struct TScoreCounters {
    int Qso80 = 0;
    int Qso40 = 0;
    int Mul80 = 0;
    int Mul40 = 0;
    int Pts80 = 0;
    int Pts40 = 0;
    int MtScore = 0;

    bool operator==(const TScoreCounters&) const = default;
};

// The labels of the panel `pnlMT`: rows Q, M and P by band and in total, and the score.
enum class ScoreLabel { q80, q40, qTot, m80, m40, mTot, lbl80p, lbl40p, Pts, Score };

class ScorePanelView {
public:
    virtual ~ScorePanelView() = default;
    virtual void setScoreText(ScoreLabel label, std::string_view text) = 0;
    virtual std::string scoreText(ScoreLabel label) const = 0;
};

} // namespace tarvo
