/*
 * Builds the NAC score panel from two parts. A grid of captioned counters is taken from the
 * Counters table, and below it a line shows the ODX call, locator, distance and bearing. Every
 * value label is keyed by its NacLabel, so setNacText can write it by key.
 */
#include "scoring/NacPanel.h"

#include "scoring/PanelCells.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvo {

namespace {

struct Counter {
    NacLabel Id;
    const char* Name;
    const char* Caption;
};

// Each entry becomes one grid row, in this order. Name is the label's object name. Caption is both
// the caption shown and the start of the accessible name, as in "QSO 42".
constexpr Counter Counters[] = {
    {NacLabel::nQso, "nQso", "QSO"},       {NacLabel::Sq, "Sq", "SQ"},
    {NacLabel::qPts, "qPts", "Pts"},       {NacLabel::pBonus, "pBonus", "Bonus"},
    {NacLabel::tScore, "tScore", "Score"}, {NacLabel::lblCDXCs, "lblCDXCs", "CDXCs:"},
};

} // namespace

TNacPanel::TNacPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("pnlNAC");
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const Counter& c : Counters)
        labels_[c.Id] =
            CaptionedValue(*grid, row++, Q(c.Caption), c.Name, QStringLiteral("0"), this);
    // Column 2 takes all spare width, which keeps captions and values packed at the left.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* odx = new QHBoxLayout;
    odx->addWidget(new QLabel(QStringLiteral("ODX: "), this));
    // The ODX labels start as dashes rather than 0 until a value is written.
    labels_[NacLabel::lblODXC] =
        ValueLabel("lblODXC", QStringLiteral("-----"), QStringLiteral("ODX anrop"), this);
    labels_[NacLabel::lblODxL] =
        ValueLabel("lblODxL", QStringLiteral("--------"), QStringLiteral("ODX lokator"), this);
    labels_[NacLabel::lblODXd] =
        ValueLabel("lblODXd", QStringLiteral("---- km"), QStringLiteral("ODX avstånd"), this);
    for (NacLabel l : {NacLabel::lblODXC, NacLabel::lblODxL, NacLabel::lblODXd})
        odx->addWidget(labels_[l]);
    odx->addWidget(new QLabel(QStringLiteral("QTF:"), this));
    labels_[NacLabel::lblODXb] =
        ValueLabel("lblODXb", QStringLiteral("--- °"), QStringLiteral("ODX riktning"), this);
    odx->addWidget(labels_[NacLabel::lblODXb]);
    odx->addStretch(1);
    layout->addLayout(odx);
}

void TNacPanel::setNacText(NacLabel label, std::string_view text) {
    // An ODX label's accessible name is its ODX caption followed by the text, for example "ODX
    // avstånd 512 km".
    ShowValue(labels_.at(label), Q(text));
}

} // namespace tarvo
