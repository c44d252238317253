/*
 * Builds the "Rig info" tool window: one group box per radio, each holding six caption and value
 * rows taken from Rows, and a button that calls the openDialog callback. The value labels are kept
 * in labels_, indexed by radio minus one and by RigLabel, so setRigLabel updates a value directly
 * without looking it up by name.
 */
#include "radio/TfrmRig.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Name completes object names such as "lblRig1Freq".
struct TRigRow {
    RigLabel Label;
    const char* Name; // after "lblRig1" or "lblRig2"
    const char* Caption;
};

// Each row's RigLabel value indexes labels_, so the six entries must match LabelCount and every
// RigLabel must be below six.
constexpr std::array<TRigRow, 6> Rows{{
    {RigLabel::Modell, "Modell", "Modell:"},
    {RigLabel::Status, "Status", "Status:"},
    {RigLabel::Freq, "Freq", "Rx Frekvens:"},
    {RigLabel::TxFrq, "TxFrq", "Tx Frekvens:"},
    {RigLabel::Rit, "Rit", "Rit:"},
    {RigLabel::Mode, "Mode", "Mode:"},
}};

} // namespace

// Qt::Tool makes it a tool window that stays with its parent rather than a window of its own in
// the task bar.
TfrmRig::TfrmRig(std::function<void()> openDialog, QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("frmRig");
    setWindowTitle(QStringLiteral("Rig info"));
    auto* column = new QVBoxLayout(this);
    for (int radio = 1; radio <= 2; ++radio) {
        auto* box = new QGroupBox(
            radio == 1 ? QStringLiteral("Radio 1  (default)") : QStringLiteral("Radio 2"), this);
        auto* form = new QFormLayout(box);
        for (const TRigRow& row : Rows) {
            // "__" stands in each value until the radio first reports one.
            auto* value = new QLabel(QStringLiteral("__"), box);
            value->setObjectName(QStringLiteral("lblRig%1%2").arg(radio).arg(row.Name));
            // A screen reader names the value by its radio and caption.
            value->setAccessibleName(QStringLiteral("Radio %1 %2").arg(radio).arg(row.Caption));
            form->addRow(QString::fromUtf8(row.Caption), value);
            labels_[static_cast<std::size_t>(radio - 1)][static_cast<std::size_t>(row.Label)] =
                value;
        }
        column->addWidget(box);
    }
    btnDialog_ = new QPushButton(QStringLiteral("Öppna rigctld Dialog"), this);
    btnDialog_->setObjectName("btnOmniDialog");
    // The callback is copied into the lambda, so it lives as long as the connection, not as long
    // as the constructor's argument.
    connect(btnDialog_, &QPushButton::clicked, this, [openDialog] { openDialog(); });
    column->addWidget(btnDialog_);
}

// A radio other than 1 or 2 makes label return null, and the text is then dropped without a
// change.
void TfrmRig::setRigLabel(int radio, RigLabel label, std::string_view text) {
    if (QLabel* l = this->label(radio, label))
        l->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QLabel* TfrmRig::label(int radio, RigLabel label) const {
    if (radio < 1 || radio > 2)
        return nullptr;
    return labels_[static_cast<std::size_t>(radio - 1)][static_cast<std::size_t>(label)];
}

} // namespace tarvo
