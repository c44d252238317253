#pragma once

#include <cstdint>

namespace tarvo {

// The keying thread's time, in microseconds on a monotonic clock. Every sleep of the
// keyer is to an absolute deadline, so rounding never accumulates over a text.
class MorseClock {
public:
    virtual ~MorseClock() = default;
    virtual std::int64_t NowMicros() const = 0;
    virtual void SleepUntil(std::int64_t micros) = 0;
};

} // namespace tarvo
