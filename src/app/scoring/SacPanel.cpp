/*
 * Builds the SAC score grid: a header row Q, M, P, D, then one row per band from 80 to 10 m, a
 * totals row and a score row. Each cell is a value label stored under its SacLabel. setSacText
 * sends what-if labels to the rate panel given at construction and writes every other label
 * itself.
 */
#include "scoring/SacPanel.h"

#include "scoring/PanelCells.h"
#include "scoring/SacRatePanel.h"

#include <QGridLayout>
#include <QLabel>

#include <array>

namespace tarvo {

namespace {

// Names of the panel's labels in the order of SacLabel: Q, M, P and D, each by band from
// 80 to 10 m, then the totals and the score.
constexpr std::array<const char*, 25> Names{
    "sQ80",   "sQ40",   "sQ20",  "sQ15",  "sQ10",  "sM80",    "sM40",   "sM20",   "sM15",
    "sM10",   "sP80",   "sP40",  "sP20",  "sP15",  "sP10",    "lbl80d", "lbl40d", "lbl20d",
    "lbl15d", "lbl10d", "sQTot", "sMTot", "sPTot", "lblDtot", "sScore"};

constexpr std::array<const char*, 4> Columns{"Q", "M", "P", "D"};
constexpr std::array<const char*, 5> Bands{"80", "40", "20", "15", "10"};
constexpr int TotalsRow = 5;

// This relies on the first 25 SacLabel values running in the order of Names, so an index into
// Names is also the enum value.
SacLabel LabelAt(std::size_t index) {
    return static_cast<SacLabel>(index);
}

} // namespace

TSacPanel::TSacPanel(SacPanelView& whatIf, QWidget* parent) : QFrame(parent), whatIf_(whatIf) {
    setObjectName("pnlSAC");
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    for (std::size_t c = 0; c < Columns.size(); ++c)
        grid->addWidget(new QLabel(Q(Columns[c]), this), 0, static_cast<int>(c) + 1,
                        Qt::AlignRight);
    const auto place = [&](std::size_t index, int row, int column, const QString& caption) {
        QLabel* value = ValueLabel(Names[index], QStringLiteral("0"), caption, this);
        labels_[LabelAt(index)] = value;
        grid->addWidget(value, row, column);
    };
    for (std::size_t b = 0; b < Bands.size(); ++b) {
        const int row = static_cast<int>(b) + 1;
        grid->addWidget(new QLabel(Q(Bands[b]), this), row, 0);
        // Names runs column by column (all Q bands, then all M bands), so the index is c*5+b. For
        // example, M in row 80 is 1*5+0=5 ("sM80") and Q in row 40 is 0*5+1=1 ("sQ40").
        for (std::size_t c = 0; c < Columns.size(); ++c)
            place(c * Bands.size() + b, row, static_cast<int>(c) + 1,
                  Q(Bands[b]) + ' ' + Q(Columns[c]));
    }
    // The totals follow the 20 band labels at indices 20 to 23, so `totals` is 4*5=20.
    const std::size_t totals = Columns.size() * Bands.size();
    grid->addWidget(new QLabel(QStringLiteral("Tot"), this), TotalsRow + 1, 0);
    for (std::size_t c = 0; c < Columns.size(); ++c)
        place(totals + c, TotalsRow + 1, static_cast<int>(c) + 1, "Tot " + Q(Columns[c]));
    grid->addWidget(new QLabel(QStringLiteral("Score"), this), TotalsRow + 2, 0);
    // The score is index 20+4=24, "sScore", the last entry of Names.
    place(totals + Columns.size(), TotalsRow + 2, 1, QStringLiteral("Score"));
    grid->setColumnStretch(static_cast<int>(Columns.size()) + 1, 1);
}

void TSacPanel::setSacText(SacLabel label, std::string_view text) {
    // What-if labels have no entry in labels_, so they must be routed away before at(), which
    // would throw for them.
    if (IsSacWhatIf(label))
        whatIf_.setSacText(label, text);
    else
        ShowValue(labels_.at(label), Q(text));
}

} // namespace tarvo
