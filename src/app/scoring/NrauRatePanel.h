#pragma once

#include "scoring/NrauScoring.h"

#include <QFrame>

#include <map>

class QLabel;

namespace tarvo {

// The NRAU what-if panel `pnlNrauRate`: what a new QSO and a new multiplier add, QSOs per
// multiplier, and how many QSOs a new multiplier is worth. TNrauScoring writes it.
class TNrauRatePanel : public QFrame, public NrauRateView {
    Q_OBJECT
public:
    explicit TNrauRatePanel(QWidget* parent = nullptr);

    QLabel* label(NrauRateLabel l) const { return labels_.at(l); }

    void setRateText(NrauRateLabel label, std::string_view text) override;

private:
    std::map<NrauRateLabel, QLabel*> labels_;
};

} // namespace tarvo
