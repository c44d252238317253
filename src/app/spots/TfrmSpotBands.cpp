/*
 * A window of band check boxes laid out from SpotBandBoxes. ShowTicks loads a tick set into the
 * boxes, and Ticks reads them back in the same order. SetSpotBands hands that set to
 * onSetSpotBands, either from the button just before the window closes or from a mouse release on
 * the group box.
 */
#include "spots/TfrmSpotBands.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TfrmSpotBands::TfrmSpotBands(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("SpotBands");
    setWindowTitle(QStringLiteral("Spot Filter"));
    auto* layout = new QVBoxLayout(this);
    group_ = new QGroupBox(QStringLiteral("Filtrera Cluster Spots"), this);
    // The group box's events pass through eventFilter below, where a mouse release hands on the
    // current ticks.
    group_->installEventFilter(this);
    auto* grid = new QGridLayout(group_);
    // Boxes fill the grid five rows down and then across, so box 7 lands in row 2, column 1.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const TSpotBandBox& b = SpotBandBoxes[i];
        auto* box = new QCheckBox(Q(b.Caption), group_);
        box->setObjectName(Q(b.Key));
        // Every band starts ticked until ShowTicks loads another set.
        box->setChecked(true);
        grid->addWidget(box, static_cast<int>(i % 5), static_cast<int>(i / 5));
        boxes_[i] = box;
    }
    layout->addWidget(group_);
    auto* save = new QPushButton(QStringLiteral("Spara && Stäng"), this);
    save->setObjectName("btnSpara");
    connect(save, &QPushButton::clicked, this, [this] {
        SetSpotBands();
        close();
    });
    layout->addWidget(save);
}

void TfrmSpotBands::ShowTicks(const TSpotBands::Ticks& ticks) {
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setChecked(ticks[i]);
}

TSpotBands::Ticks TfrmSpotBands::Ticks() const {
    TSpotBands::Ticks ticks{};
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        ticks[i] = boxes_[i]->isChecked();
    return ticks;
}

void TfrmSpotBands::SetSpotBands() {
    if (onSetSpotBands)
        onSetSpotBands(Ticks());
}

bool TfrmSpotBands::eventFilter(QObject* watched, QEvent* event) {
    // Returning the base filter's answer lets the release still reach the group box as usual.
    if (watched == group_ && event->type() == QEvent::MouseButtonRelease)
        SetSpotBands();
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo
