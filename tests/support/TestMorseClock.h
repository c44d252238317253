#pragma once

#include "platform/MorseClock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tarvo::test {

// The keyer's clock without the wall clock. Free running, every sleep ends at once and
// the time jumps to its deadline, so a whole text is keyed in no time with exact
// timestamps. Stepped, the keying thread waits in its sleep until the test advances the
// time, so a test can act between two symbols.
class TestMorseClock final : public MorseClock {
public:
    explicit TestMorseClock(bool stepped = false) : stepped_(stepped) {}

    std::int64_t NowMicros() const override {
        std::lock_guard lock(mutex_);
        return now_;
    }

    void SleepUntil(std::int64_t micros) override {
        std::unique_lock lock(mutex_);
        if (!stepped_) {
            now_ = std::max(now_, micros);
            return;
        }
        ++sleepers_;
        deadline_ = micros;
        changed_.notify_all();
        changed_.wait(lock, [&] { return now_ >= micros || !stepped_; });
        now_ = std::max(now_, micros);
        --sleepers_;
        changed_.notify_all();
    }

    // Stepped: waits until the keying thread sleeps, and returns its deadline; false when
    // it does not sleep within a second (it has ended).
    bool WaitForSleeper(std::int64_t* deadline = nullptr) {
        std::unique_lock lock(mutex_);
        const bool sleeping =
            changed_.wait_for(lock, std::chrono::seconds(1), [&] { return sleepers_ > 0; });
        if (sleeping && deadline)
            *deadline = deadline_;
        return sleeping;
    }

    // Stepped: lets the keying thread run to its next sleep after `micros`.
    void AdvanceTo(std::int64_t micros) {
        std::lock_guard lock(mutex_);
        now_ = std::max(now_, micros);
        changed_.notify_all();
    }

    // Stepped: ends the current sleep and waits until the thread sleeps again (or ends).
    bool Step() {
        std::int64_t deadline = 0;
        if (!WaitForSleeper(&deadline))
            return false;
        {
            std::unique_lock lock(mutex_);
            now_ = std::max(now_, deadline);
            changed_.notify_all();
            changed_.wait(lock, [&] { return sleepers_ == 0 || deadline_ != deadline; });
        }
        return true;
    }

    // Stepped: runs free from now on, so that a keying thread still asleep can end.
    void RunFree() {
        std::lock_guard lock(mutex_);
        stepped_ = false;
        changed_.notify_all();
    }

private:
    bool stepped_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t now_ = 0;
    std::int64_t deadline_ = 0;
    int sleepers_ = 0;
};

} // namespace tarvo::test
