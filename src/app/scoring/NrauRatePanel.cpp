/*
 * Builds the NRAU what-if panel as a grid. It has three captioned value rows, then a sentence row
 * "Ny multis är värd ca. N QSO" with its value in column 2. Each value label is keyed by its
 * NrauRateLabel, so setRateText can write it by key.
 */
#include "scoring/NrauRatePanel.h"

#include "scoring/PanelCells.h"

#include <QGridLayout>
#include <QLabel>

namespace tarvo {

TNrauRatePanel::TNrauRatePanel(QWidget* parent) : QFrame(parent) {
    setObjectName("pnlNrauRate");
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    // The title spans row 0 across the four used columns.
    grid->addWidget(new QLabel(QStringLiteral("NRAU-Baltic "), this), 0, 0, 1, 4);
    const QString zero = QStringLiteral("0");
    labels_[NrauRateLabel::lblNNQP] =
        CaptionedValue(*grid, 1, QStringLiteral("Nytt QSO ger"), "lblNNQP", zero, this);
    labels_[NrauRateLabel::lblNNMP] =
        CaptionedValue(*grid, 2, QStringLiteral("Nytt multis-QSO ger"), "lblNNMP", zero, this);
    labels_[NrauRateLabel::lblNQM] =
        CaptionedValue(*grid, 3, QStringLiteral("QSO/Mult"), "lblNQM", zero, this);
    grid->addWidget(new QLabel(QStringLiteral("Ny multis är värd"), this), 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("ca."), this), 4, 1);
    // This value has no caption beside it in column 0. It is therefore built with ValueLabel and
    // given the start of the sentence as its accessible caption.
    labels_[NrauRateLabel::lblNNMV] =
        ValueLabel("lblNNMV", zero, QStringLiteral("Ny multis är värd"), this);
    grid->addWidget(labels_[NrauRateLabel::lblNNMV], 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("QSO"), this), 4, 3);
    // Column 4 takes the spare width, keeping the sentence row packed at the left.
    grid->setColumnStretch(4, 1);
}

void TNrauRatePanel::setRateText(NrauRateLabel label, std::string_view text) {
    ShowValue(labels_.at(label), Q(text));
}

} // namespace tarvo
