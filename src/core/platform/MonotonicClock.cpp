#include "platform/MonotonicClock.h"

#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <sched.h>

namespace tarvo {

std::int64_t MonotonicClock::NowMicros() const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

namespace {

// A timer wake-up can come a millisecond or more late on a machine whose processors nap
// (a virtual machine above all). Sleeps long enough to be an element or a pause end
// this much early and wait out the rest awake; the keyer's 1-ms polls just sleep.
constexpr std::int64_t AwakeMicros = 2'000;
constexpr std::int64_t LongSleepMicros = 5'000;

void SleepTo(std::int64_t micros) {
    const timespec deadline{static_cast<time_t>(micros / 1'000'000),
                            static_cast<long>(micros % 1'000'000) * 1000};
    // An absolute deadline may simply be slept to again after a signal.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

} // namespace

void MonotonicClock::SleepUntil(std::int64_t micros) {
    if (micros - NowMicros() < LongSleepMicros) {
        SleepTo(micros);
        return;
    }
    SleepTo(micros - AwakeMicros);
    while (NowMicros() < micros) {
    }
}

bool RequestRealtimePriority() {
    const int low = sched_get_priority_min(SCHED_FIFO);
    const int high = sched_get_priority_max(SCHED_FIFO);
    if (low < 0 || high < 0)
        return false;
    const sched_param param{.sched_priority = (low + high) / 2};
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

} // namespace tarvo
