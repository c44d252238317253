#pragma once

// The wait before the next try to reach the node: 2 s after a failed or lost connection,
// doubling up to a minute, and back to 2 s once a connection has logged in.
#include <algorithm>
#include <chrono>

namespace tarvo::telnet {

class TReconnectDelay {
public:
    static constexpr std::chrono::seconds First{2};
    static constexpr std::chrono::seconds Longest{60};

    std::chrono::seconds Next() {
        const std::chrono::seconds wait = next_;
        next_ = std::min(next_ * 2, Longest);
        return wait;
    }
    void LoggedIn() { next_ = First; }

private:
    std::chrono::seconds next_ = First;
};

} // namespace tarvo::telnet
