/*
 * Lays out the SAC rate panel as a grid. The first four rows hold what-if figures as caption and
 * value pairs, each value label stored by SacLabel in whatIf_. The next four rows hold rate labels
 * kept in their own members. Each RateView setter writes one rate label. showHourChart passes
 * straight to the chart given at construction, and setSacText writes only what-if labels.
 */
#include "scoring/SacRatePanel.h"

#include "scoring/PanelCells.h"
#include "scoring/RateChart.h"

#include <QGridLayout>
#include <QLabel>

namespace tarvo {

TSacRatePanel::TSacRatePanel(TRateChart& chart, QWidget* parent) : QFrame(parent), chart_(chart) {
    setObjectName("pnlSacRate");
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    const QString zero = QStringLiteral("0");
    // Places a plain caption; the returned label is not kept.
    const auto caption = [&](const QString& text, int row, int column) {
        auto* label = new QLabel(text, this);
        grid->addWidget(label, row, column);
        return label;
    };
    // Registering the label in whatIf_ is what lets setSacText and label() find it; any label not
    // registered here makes at() throw.
    const auto value = [&](SacLabel id, const char* name, const QString& accessible, int row,
                           int column) {
        QLabel* label = ValueLabel(name, zero, accessible, this);
        whatIf_[id] = label;
        grid->addWidget(label, row, column);
    };

    caption(QStringLiteral("Nytt QSO ger"), 0, 0);
    caption(QStringLiteral("Eu"), 0, 1);
    value(SacLabel::lblEuQSOPts, "lblEuQSOPts", QStringLiteral("Nytt QSO ger Eu"), 0, 2);
    caption(QStringLiteral("Dx"), 0, 3);
    value(SacLabel::lblDxQsoPts, "lblDxQsoPts", QStringLiteral("Nytt QSO ger Dx"), 0, 4);
    caption(QStringLiteral("Ny multis QSO ger"), 1, 0);
    caption(QStringLiteral("Eu"), 1, 1);
    value(SacLabel::lblNewMultPts, "lblNewMultPts", QStringLiteral("Ny multis QSO ger Eu"), 1, 2);
    caption(QStringLiteral("Dx"), 1, 3);
    value(SacLabel::NewDxMultPts, "NewDxMultPts", QStringLiteral("Ny multis QSO ger Dx"), 1, 4);
    caption(QStringLiteral("Ny multis är värd"), 2, 0);
    caption(QStringLiteral("ca."), 2, 1);
    value(SacLabel::lblEuQvsMul, "lblEuQvsMul", QStringLiteral("Ny multis är värd"), 2, 2);
    caption(QStringLiteral("QSO"), 2, 3);
    // The tooltip can only be set after value() has run, because the lookup needs the label that
    // call just registered.
    whatIf_[SacLabel::lblEuQvsMul]->setToolTip(
        QStringLiteral("Antal beror på antal DX resp. EU Qso!"));
    caption(QStringLiteral("QSO/Mult"), 3, 0);
    // This row leaves columns 1, 3 and 4 empty, so its value sits under the other values in column
    // 2.
    value(SacLabel::lblQsoPerMult, "lblQsoPerMult", QStringLiteral("QSO/Mult"), 3, 2);

    // Rate labels are not stored in whatIf_. They are returned and kept in members for the
    // RateView setters, with the caption text doubling as the accessible name.
    const auto rate = [&](const char* name, const QString& text, int row, int captionColumn,
                          int valueColumn) {
        caption(text, row, captionColumn);
        QLabel* label = ValueLabel(name, zero, text, this);
        grid->addWidget(label, row, valueColumn);
        return label;
    };
    l10_ = rate("lblL10", QStringLiteral("QSO senaste 10 min"), 4, 0, 2);
    // This label shares row 4 with the 10-minute count, using columns 3 and 4 as the Dx figures
    // do.
    rate10_ = rate("lbl10Rate", QStringLiteral("QSO/tim"), 4, 3, 4);
    l60_ = rate("lblL60", QStringLiteral("QSO senaste 60 min"), 5, 0, 2);
    qRate10_ = rate("lbl10QRate", QStringLiteral("Rate senaste 10 QSO"), 6, 0, 2);
    qRate100_ = rate("lbl100QRate", QStringLiteral("Rate senaste 100 QSO"), 7, 0, 2);
    // Column 5 takes all spare width, keeping the grid packed to the left.
    grid->setColumnStretch(5, 1);
}

void TSacRatePanel::lblL10(std::string_view text) {
    ShowValue(l10_, Q(text));
}

void TSacRatePanel::lbl10Rate(std::string_view text) {
    ShowValue(rate10_, Q(text));
}

void TSacRatePanel::lblL60(std::string_view text) {
    ShowValue(l60_, Q(text));
}

void TSacRatePanel::lbl10QRate(std::string_view text) {
    ShowValue(qRate10_, Q(text));
}

void TSacRatePanel::lbl100QRate(std::string_view text) {
    ShowValue(qRate100_, Q(text));
}

void TSacRatePanel::showHourChart(const std::array<int, 24>& counts,
                                  const std::array<std::string_view, 24>& labels) {
    // The chart is held by reference, so it must outlive this panel.
    chart_.showHourChart(counts, labels);
}

void TSacRatePanel::setSacText(SacLabel label, std::string_view text) {
    // at() throws for labels of `pnlSAC`; TSacPanel forwards only labels for which IsSacWhatIf
    // holds.
    ShowValue(whatIf_.at(label), Q(text));
}

} // namespace tarvo
