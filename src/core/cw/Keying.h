/*
 * Declares the per-transmission keying object. TMorse builds one from references into its own
 * state, which must outlive it, and calls Start once.
 */
#pragma once

#include "cw/Globale.h"

#include <cstdint>
#include <string>
#include <thread>

namespace tarvo {

// One transmission: keys the shared element string on its own thread, sleeping to
// absolute deadlines counted from its start.
class TKeying {
public:
    // References only, none of them owned.
    struct Deps {
        TGlobale& g;
        KeyLines& lines;
        SideTone& tone;
        MorseClock& clock;
        const TMorseEvents& events;
    };

    explicit TKeying(Deps deps);
    ~TKeying();
    TKeying(const TKeying&) = delete;
    TKeying& operator=(const TKeying&) = delete;

    void Start();

private:
    void Execute();
    void RunSend();
    void RunKeyboard();
    void KeyUntilStopped();
    bool RestartForQueued();
    bool Refresh();
    void Recompute();
    void Sleep(int ms);
    void Notify(Note n);
    void CountChar();
    void Deliver();
    void SpeedMarker(char marker);
    void PttOn();
    void PttOff(bool withTail);
    void KeyDown();
    void KeyUp();
    void SetKeyLine(bool down);
    void ElementStart();
    void ElementEnd();
    void ToneOn(bool events);
    void ToneOff(bool events);
    void Element(char symbol, bool toneEvents);

    Deps d_;
    std::thread thread_;
    TMorseParams p_;
    // Local copy of the shared element string, replaced on each Refresh that sees Changed.
    std::string elements_;
    // Shared Emptied at the last Refresh; a mismatch means StopMorse emptied the queue since then.
    int emptied_ = 0;
    bool keyboard_ = false;
    bool terminated_ = false;
    bool keyingActive_ = true;
    bool pttReleased_ = false;
    int dot_ = 0;
    int dash_ = 0;
    // Absolute end time of the last Sleep, in clock microseconds.
    std::int64_t deadline_ = 0;
};

} // namespace tarvo
