#pragma once

#include <chrono>

namespace tarvo {

// UTC now; core never reads the wall clock directly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point nowUtc() const = 0;
};

class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point nowUtc() const override {
        return std::chrono::system_clock::now();
    }
};

} // namespace tarvo
