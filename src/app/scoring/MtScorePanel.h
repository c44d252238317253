#pragma once

#include "scoring/ScorePanel.h"

#include <QFrame>

#include <map>

class QLabel;

namespace tarvo {

// The score panel `pnlMT`: Q, M and P by band and in total, and the score. The M row is
// a panel of its own, `pnlMTMults`, which the Jultest hides.
class TMtScorePanel : public QFrame, public ScorePanelView {
    Q_OBJECT
public:
    explicit TMtScorePanel(QWidget* parent = nullptr);

    QWidget* multsRow() const { return mults_; }
    QLabel* label(ScoreLabel l) const { return labels_.at(l); }

    void setScoreText(ScoreLabel label, std::string_view text) override;
    std::string scoreText(ScoreLabel label) const override;

private:
    QWidget* Row(const char* caption, std::initializer_list<std::pair<ScoreLabel, const char*>>);

    QWidget* mults_ = nullptr;
    std::map<ScoreLabel, QLabel*> labels_;
};

} // namespace tarvo
