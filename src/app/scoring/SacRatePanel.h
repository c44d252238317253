#pragma once

#include "scoring/RateStats.h"
#include "scoring/SacScoring.h"

#include <QFrame>

#include <map>

class QLabel;

namespace tarvo {

class TRateChart;

// Whether the label is a what-if figure of `pnlSacRate` rather than a label of `pnlSAC`.
constexpr bool IsSacWhatIf(SacLabel l) {
    return l >= SacLabel::lblEuQSOPts;
}

// The SAC rate panel `pnlSacRate`: what the next QSO is worth (written by TSacScoring
// through TSacPanel) and the QSO rates (written by TRateStats). The hourly chart that
// TRateStats draws with the rates is the chart `Ch1` on the SAC tab.
class TSacRatePanel : public QFrame, public RateView, public SacPanelView {
    Q_OBJECT
public:
    explicit TSacRatePanel(TRateChart& chart, QWidget* parent = nullptr);

    // A what-if label.
    QLabel* label(SacLabel l) const { return whatIf_.at(l); }

    void lblL10(std::string_view text) override;
    void lbl10Rate(std::string_view text) override;
    void lblL60(std::string_view text) override;
    void lbl10QRate(std::string_view text) override;
    void lbl100QRate(std::string_view text) override;
    void showHourChart(const std::array<int, 24>& counts,
                       const std::array<std::string_view, 24>& labels) override;

    // Only the what-if figures.
    void setSacText(SacLabel label, std::string_view text) override;

private:
    TRateChart& chart_;
    std::map<SacLabel, QLabel*> whatIf_;
    QLabel* l10_ = nullptr;
    QLabel* rate10_ = nullptr;
    QLabel* l60_ = nullptr;
    QLabel* qRate10_ = nullptr;
    QLabel* qRate100_ = nullptr;
};

} // namespace tarvo
