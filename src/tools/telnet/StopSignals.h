#pragma once

// SIGINT and SIGTERM as a descriptor that every wait of the companion watches. Blocked from
// the start, so that a signal that comes early is not lost but ends the first wait.
#include <chrono>
#include <csignal>
#include <poll.h>

namespace tarvo::telnet {

class TStopSignals {
public:
    TStopSignals();
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    // -1 when the signals cannot be watched.
    int Fd() const { return fd_; }

    // Waits for the socket's events or a stop, at most `timeout` (negative: no limit). True
    // on a stop; a socket of -1 is not watched.
    bool Wait(pollfd& socket, std::chrono::milliseconds timeout) const;
    bool Sleep(std::chrono::milliseconds duration) const;
    bool Pending() const;

private:
    sigset_t set_{};
    int fd_ = -1;
};

} // namespace tarvo::telnet
