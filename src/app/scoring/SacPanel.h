#pragma once

#include "scoring/SacScoring.h"

#include <QFrame>

#include <map>

class QLabel;

namespace tarvo {

// The SAC score panel `pnlSAC`: Q, M, P and zero-point QSOs (D) by band and in total, and
// the score. The what-if figures that TSacScoring writes with them live in `pnlSacRate`
// and are handed on to it.
class TSacPanel : public QFrame, public SacPanelView {
    Q_OBJECT
public:
    explicit TSacPanel(SacPanelView& whatIf, QWidget* parent = nullptr);

    // A label of this panel; not for the what-if figures.
    QLabel* label(SacLabel l) const { return labels_.at(l); }

    void setSacText(SacLabel label, std::string_view text) override;

private:
    SacPanelView& whatIf_;
    std::map<SacLabel, QLabel*> labels_;
};

} // namespace tarvo
