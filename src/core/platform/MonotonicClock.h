#pragma once

#include "platform/MorseClock.h"

namespace tarvo {

// The keyer's clock on CLOCK_MONOTONIC, which no clock adjustment moves.
class MonotonicClock final : public MorseClock {
public:
    std::int64_t NowMicros() const override;
    // Sleeps to the absolute deadline, so a late wake-up is not carried into the next one.
    void SleepUntil(std::int64_t micros) override;
};

// Asks real-time scheduling (SCHED_FIFO, a middle priority) for the calling thread, so
// that keying edges are not delayed behind ordinary work. False, and nothing changed,
// where the system does not allow it.
bool RequestRealtimePriority();

} // namespace tarvo
