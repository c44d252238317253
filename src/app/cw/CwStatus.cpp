/*
 * Builds the keyer's strip on the status line and carries out AutoCqView calls on it. Colours
 * arrive as Windows colour integers and become style sheets through FromWindowsColor. The lamps
 * are round labels. The bar's gradient is rebuilt whenever either of its end colours changes. Both
 * warning labels start hidden, and the four auto-CQ pause controls start disabled until the logic
 * enables them.
 */
#include "cw/CwStatus.h"

#include "platform/WindowsColor.h"
#include "text/Text.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace tarvo {

namespace {

// 14 by 14 pixels, so the 7-pixel border radius set in setLampColor makes a circle.
QLabel* MakeLamp(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* lamp = new QLabel(parent);
    lamp->setObjectName(name);
    lamp->setAccessibleName(accessibleName);
    lamp->setFixedSize(14, 14);
    return lamp;
}

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TCwStatus::TCwStatus(QTimer& timer, std::function<void(double)> showDelay, QWidget* parent)
    : QWidget(parent), timer_(timer), showDelay_(std::move(showDelay)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Shape1_ = MakeLamp("Shape1", QStringLiteral("Sändning"), this);
    Shape2_ = MakeLamp("Shape2", QStringLiteral("Nyckling"), this);
    lblRptDelay_ = new QLabel(QStringLiteral("Rpt Delay "), this);
    lblRptDelay_->setObjectName("lblRptDelay");
    lblDelay_ = new QLabel(this);
    lblDelay_->setObjectName("lblDelay");
    lblDelay_->setAccessibleName(QStringLiteral("Auto-CQ paus"));
    CQDelayBar_ = new QProgressBar(this);
    CQDelayBar_->setObjectName("CQDelayBar");
    CQDelayBar_->setAccessibleName(QStringLiteral("Auto-CQ nedräkning"));
    CQDelayBar_->setTextVisible(false);
    CQDelayBar_->setFixedWidth(80);
    lblRptMin_ = new QLabel(QStringLiteral("0"), this);
    lblRptMin_->setObjectName("lblRptMin");
    lblRptMin_->setAccessibleName(QStringLiteral("Auto-CQ sekunder kvar"));
    lblKeyerOff_ = new QLabel(QStringLiteral("Nyckling av"), this);
    lblKeyerOff_->setObjectName("lblKeyerOff");
    lblKeyerOff_->setStyleSheet(QStringLiteral("color: #ff0000;"));
    lblKeyerOff_->hide();
    lblPortProblem_ = new QLabel(this);
    lblPortProblem_->setObjectName("lblPortProblem");
    lblPortProblem_->setStyleSheet(QStringLiteral("color: #ff0000;"));
    lblPortProblem_->hide();
    // Layout order: warnings first, then the two lamps, then the pause controls.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPortProblem_, lblKeyerOff_, Shape1_, Shape2_,
                                         lblRptDelay_, lblDelay_, CQDelayBar_, lblRptMin_})
        layout->addWidget(w);
    // Both lamps start green and the bar starts with the default red-to-green gradient.
    setLampColor(Lamp::Shape1, LampGreen);
    setLampColor(Lamp::Shape2, LampGreen);
    setControlsEnabled(false);
    PaintBar();
}

void TCwStatus::setLampColor(Lamp l, int color) {
    // name() gives the colour in #rrggbb form, which the style sheet accepts.
    lamp(l)->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 7px;")
                               .arg(FromWindowsColor(color).name()));
}

void TCwStatus::setKeyerOff(bool off) {
    lblKeyerOff_->setVisible(off);
}

// An empty message hides the label; otherwise it becomes both the text and the accessible name.
void TCwStatus::setPortProblem(const std::string& message) {
    lblPortProblem_->setText(Q(message));
    lblPortProblem_->setAccessibleName(Q(message));
    lblPortProblem_->setVisible(!message.empty());
}

void TCwStatus::setBarMax(int max) {
    // A negative maximum becomes 0.
    CQDelayBar_->setMaximum(std::max(max, 0));
}

void TCwStatus::setBarPosition(int position) {
    // Clamped into 0..maximum. For example, with a maximum of 30, a position of 45 shows 30 and -5
    // shows 0.
    CQDelayBar_->setValue(std::clamp(position, 0, CQDelayBar_->maximum()));
}

void TCwStatus::setBarStartColor(int color) {
    startColor_ = color;
    PaintBar();
}

void TCwStatus::setBarEndColor(int color) {
    endColor_ = color;
    PaintBar();
}

void TCwStatus::PaintBar() {
    // A horizontal gradient across the filled part, from the start colour on the left to the end
    // colour on the right.
    CQDelayBar_->setStyleSheet(
        QStringLiteral("QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, "
                       "y2:0, stop:0 %1, stop:1 %2); }")
            .arg(FromWindowsColor(startColor_).name(), FromWindowsColor(endColor_).name()));
}

void TCwStatus::setRptMin(std::string_view text) {
    lblRptMin_->setText(Q(text));
}
void TCwStatus::setDelayLabel(std::string_view text) {
    lblDelay_->setText(Q(text));
}

// The lamps and warning labels are not affected.
void TCwStatus::setControlsEnabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblRptDelay_, lblDelay_, CQDelayBar_, lblRptMin_})
        w->setEnabled(enabled);
}

void TCwStatus::setTimerRunning(bool running) {
    // Starts or stops the timer passed in at construction.
    if (running)
        timer_.start();
    else
        timer_.stop();
}

void TCwStatus::showDelaySetting(std::string_view text) {
    // Text that ParseDecimal yields no value for is not passed on.
    if (const auto delay = ParseDecimal(text, ",."))
        showDelay_(*delay);
}

} // namespace tarvo
