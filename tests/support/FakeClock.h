#pragma once

#include "platform/Clock.h"

namespace tarvo::test {

class FakeClock final : public Clock {
public:
    std::chrono::system_clock::time_point now{};
    std::chrono::system_clock::time_point nowUtc() const override { return now; }
};

} // namespace tarvo::test
