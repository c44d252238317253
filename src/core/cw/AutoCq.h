#pragma once

#include <array>
#include <functional>
#include <string_view>

namespace tarvo {

// The main window's auto-CQ controls: the 100-ms timer AutoCQTimer, the progress bar
// CQDelayBar, the labels lblRptMin and lblDelay, and the settings box edAutoCQDelay.
class AutoCqView {
public:
    virtual ~AutoCqView() = default;
    virtual void setBarMax(int max) = 0;
    virtual void setBarPosition(int position) = 0;
    // Colours are Windows colour values (255 red, 65280 green).
    virtual void setBarStartColor(int color) = 0;
    virtual void setBarEndColor(int color) = 0;
    virtual void setRptMin(std::string_view text) = 0;     // lblRptMin
    virtual void setDelayLabel(std::string_view text) = 0; // lblDelay
    // lblRptMin, lblDelay, lblRptDelay and the progress bar.
    virtual void setControlsEnabled(bool enabled) = 0;
    virtual void setTimerRunning(bool running) = 0;
    virtual void showDelaySetting(std::string_view text) = 0; // edAutoCQDelay
};

inline constexpr int AutoCqRed = 255;
inline constexpr int AutoCqGreen = 65280;

// Function-key action (n of actF<n>) repeated for each tag of actAutoCQ: Alt+F4 repeats
// the F5 message and Alt+F10 the Ctrl+F1 message.
inline constexpr std::array<int, 10> AutoCqActions = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};

// Auto-CQ: repeats one message with a fixed pause after its end until stopped.
class TAutoCq {
public:
    // `execute(n)` runs the main window's actF<n>. It may stop auto-CQ through Esc (Off,
    // Reset) before it returns; that is how a repeat started mid-message becomes a single
    // send.
    TAutoCq(AutoCqView& view, std::function<void(int action)> execute);

    // At program start, with the delay from the settings box.
    void StartUp(double delay);

    // Alt+F1 .. Alt+F10 (key 1..10). Alt+F1 keeps the current tag; the others select theirs.
    void actAutoCqF(int key);
    // Starts or restarts auto-CQ with the message of the current tag.
    void actAutoCQ();
    // The keyer's OnMorseReady, or the end of a voice message.
    void MessageEnded();
    // Every 100 ms while the timer runs.
    void AutoCQTimerTimer();

    void actDelayPlus();  // Alt+PageUp
    void actDelayMinus(); // Alt+PageDown
    // Leaving the settings box; only a positive value is taken.
    void DelaySettingExit(double value);

    // Esc, first step: auto-CQ stops; the selected message stays.
    void Off();
    // Esc with a log open: everything back to the start state, F1 selected.
    void Reset();

    bool On() const { return on_; }
    bool Counting() const { return counting_; }
    double Delay() const { return delay_; }
    int Tag() const { return tag_; }
    int Ticks() const { return ticks_; }
    // The action being repeated (n of actF<n>); 0 before the first start.
    int Action() const { return action_; }

private:
    void ChangeDelay(double step, int settingDecimals);
    void SetDelay(double delay);
    void StopTimer();
    int BarMax() const;

    AutoCqView& view_;
    std::function<void(int)> execute_;
    bool on_ = false;
    bool counting_ = false;
    bool timerRunning_ = false;
    bool executing_ = false;
    double delay_ = 2.5;
    int tag_ = 0;
    int ticks_ = 0;
    int action_ = 0;
};

} // namespace tarvo
