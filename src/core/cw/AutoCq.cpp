#include "cw/AutoCq.h"

#include "text/Text.h"

#include <climits>
#include <cmath>
#include <utility>

namespace tarvo {

namespace {

constexpr double DelayStep = 0.25;

// Halves to even, as the bar's figures are rounded; clamped so any delay fits the bar.
int RoundHalfEven(double value) {
    const double r = std::nearbyint(value);
    if (std::isnan(r))
        return 0;
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

} // namespace

TAutoCq::TAutoCq(AutoCqView& view, std::function<void(int action)> execute)
    : view_(view), execute_(std::move(execute)) {}

void TAutoCq::StartUp(double delay) {
    SetDelay(delay);
    Reset();
}

void TAutoCq::actAutoCqF(int key) {
    if (key < 1 || key > static_cast<int>(AutoCqActions.size()))
        return;
    if (key > 1)
        tag_ = key - 1;
    actAutoCQ();
}

void TAutoCq::actAutoCQ() {
    StopTimer();
    on_ = true;
    action_ = AutoCqActions[static_cast<std::size_t>(tag_)];
    // The action may run Esc (a message still being keyed), which switches auto-CQ off
    // again: the controls follow whatever state it leaves.
    executing_ = true;
    execute_(action_);
    executing_ = false;
    view_.setControlsEnabled(on_);
}

void TAutoCq::MessageEnded() {
    // An end reported while a send is being started belongs to the message before it.
    if (!on_ || executing_)
        return;
    view_.setBarPosition(0);
    timerRunning_ = true;
    view_.setTimerRunning(true);
}

void TAutoCq::AutoCQTimerTimer() {
    if (!timerRunning_)
        return; // a tick queued before the timer was stopped
    view_.setBarEndColor(AutoCqGreen);
    counting_ = true;
    ++ticks_;
    view_.setRptMin(FormatDecimal(delay_ - ticks_ / 10.0, 1));
    view_.setBarPosition(RoundHalfEven(delay_ * 10 - ticks_));
    if (delay_ * 1000 > ticks_ * 100.0)
        return;
    counting_ = false;
    StopTimer();
    view_.setBarPosition(BarMax());
    view_.setBarEndColor(AutoCqRed);
    actAutoCQ();
}

void TAutoCq::actDelayPlus() {
    ChangeDelay(DelayStep, 1);
}

void TAutoCq::actDelayMinus() {
    ChangeDelay(-DelayStep, 2);
}

void TAutoCq::DelaySettingExit(double value) {
    if (value > 0)
        SetDelay(value);
}

void TAutoCq::Off() {
    on_ = false;
    counting_ = false;
    StopTimer();
    view_.setControlsEnabled(false);
}

void TAutoCq::Reset() {
    Off();
    tag_ = 0;
    view_.setRptMin("0");
    view_.setBarPosition(BarMax());
    view_.setBarStartColor(AutoCqRed);
    view_.setBarEndColor(AutoCqGreen);
}

void TAutoCq::ChangeDelay(double step, int settingDecimals) {
    if (!on_)
        return;
    SetDelay(delay_ + step);
    view_.showDelaySetting(FormatDecimal(delay_, settingDecimals));
}

void TAutoCq::SetDelay(double delay) {
    delay_ = delay;
    view_.setBarMax(BarMax());
    view_.setDelayLabel(FormatDecimal(delay_, 2));
}

void TAutoCq::StopTimer() {
    timerRunning_ = false;
    ticks_ = 0;
    view_.setTimerRunning(false);
}

int TAutoCq::BarMax() const {
    return RoundHalfEven(delay_ * 10);
}

} // namespace tarvo
