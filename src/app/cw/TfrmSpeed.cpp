/*
 * An always-on-top window with a vertical slider and a label for the keyer's speed in characters
 * per minute. Moving the slider writes the speed to the TMorse keyer and passes the same text to
 * the showSpeed callback. Showing or activating the window reads the keyer's speed back into the
 * controls with the slider's signals blocked, so that reading is never taken as a move.
 */
#include "cw/TfrmSpeed.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The slider's range in characters per minute.
constexpr int MinSpeed = 20;
constexpr int MaxSpeed = 500;

QString SpeedText(int cpm) {
    return QStringLiteral("CW : %1").arg(cpm);
}

} // namespace

TfrmSpeed::TfrmSpeed(TMorse& morse, std::function<void(const QString& text)> showSpeed,
                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), morse_(morse),
      showSpeed_(std::move(showSpeed)) {
    setObjectName("frmSpeed");
    setWindowTitle(QStringLiteral("CW"));

    lblSpeed_ = new QLabel(this);
    lblSpeed_->setObjectName("lblSpeed");
    slSpeed_ = new QSlider(Qt::Vertical, this);
    slSpeed_->setObjectName("slSpeed");
    slSpeed_->setAccessibleName(QStringLiteral("CW-hastighet"));
    slSpeed_->setRange(MinSpeed, MaxSpeed);
    // Clicking the slider's groove or Page Up and Page Down moves ten units at a time.
    slSpeed_->setPageStep(10);
    btnStang_ = new QPushButton(QStringLiteral("&Stäng"), this);
    btnStang_->setObjectName("btnStang");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSpeed_, 0, Qt::AlignHCenter);
    layout->addWidget(slSpeed_, 1, Qt::AlignHCenter);
    layout->addWidget(btnStang_);
    resize(110, 320);

    connect(slSpeed_, &QSlider::valueChanged, this, &TfrmSpeed::SliderMoved);
    connect(btnStang_, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmSpeed::ShowCurrentSpeed() {
    // Taking the keyer's speed is no move: a speed below the slider's range stays.
    const QSignalBlocker quiet(slSpeed_);
    slSpeed_->setValue(morse_.Speed());
    lblSpeed_->setText(SpeedText(morse_.Speed()));
}

void TfrmSpeed::SliderMoved(int cpm) {
    // The keyer is set first; the label and the status text then show the value the slider
    // reports.
    morse_.SetSpeed(cpm);
    const QString text = SpeedText(cpm);
    lblSpeed_->setText(text);
    if (showSpeed_)
        showSpeed_(text);
}

bool TfrmSpeed::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        ShowCurrentSpeed();
    return QWidget::event(event);
}

void TfrmSpeed::showEvent(QShowEvent* event) {
    ShowCurrentSpeed();
    QWidget::showEvent(event);
}

} // namespace tarvo
