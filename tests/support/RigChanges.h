#pragma once

#include "rig/RigctldRadio.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tarvo::test {

// Every state a radio told, with when it came, for the tests to wait on.
class TRigChanges {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct TChange {
        TRigState State;
        TimePoint At;
    };

    TRigctldRadio::Changed Callback() {
        return [this](const TRigState& s) {
            const std::lock_guard lock(mutex_);
            changes_.push_back({s, std::chrono::steady_clock::now()});
            cv_.notify_all();
        };
    }

    std::size_t Count() const {
        const std::lock_guard lock(mutex_);
        return changes_.size();
    }
    std::vector<TChange> Since(std::size_t from) const {
        const std::lock_guard lock(mutex_);
        return {changes_.begin() + static_cast<std::ptrdiff_t>(std::min(from, changes_.size())),
                changes_.end()};
    }

    // The first change from index `from` on that `match` accepts, waiting up to `timeout`.
    std::optional<TChange> WaitFor(std::size_t from, std::function<bool(const TRigState&)> match,
                                   std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (std::size_t i = from;; ++i) {
            if (!cv_.wait_until(lock, until, [&] { return changes_.size() > i; }))
                return std::nullopt;
            if (match(changes_[i].State))
                return changes_[i];
        }
    }
    std::optional<TChange> WaitOnline(std::size_t from, std::chrono::milliseconds timeout) {
        return WaitFor(
            from, [](const TRigState& s) { return s.Online; }, timeout);
    }
    std::optional<TChange> WaitOffline(std::size_t from, std::chrono::milliseconds timeout) {
        return WaitFor(
            from, [](const TRigState& s) { return !s.Online; }, timeout);
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<TChange> changes_;
};

} // namespace tarvo::test
