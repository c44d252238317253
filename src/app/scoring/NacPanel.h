#pragma once

#include "scoring/NacScoring.h"

#include <QFrame>

#include <map>

class QLabel;

namespace tarvo {

// The NAC score panel `pnlNAC`: QSOs, squares, points, bonus and score, the new countries,
// and the ODX line. TNacScoring writes it.
class TNacPanel : public QFrame, public NacPanelView {
    Q_OBJECT
public:
    explicit TNacPanel(QWidget* parent = nullptr);

    QLabel* label(NacLabel l) const { return labels_.at(l); }

    void setNacText(NacLabel label, std::string_view text) override;

private:
    std::map<NacLabel, QLabel*> labels_;
};

} // namespace tarvo
