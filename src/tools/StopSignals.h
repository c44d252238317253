#pragma once

// SIGINT and SIGTERM as a descriptor that every wait of a tool watches. Blocked from the
// start, so that a signal that comes early is not lost but ends the first wait, and the
// tool always gets to clean up (a socket file) before it exits.
#include <chrono>
#include <csignal>
#include <poll.h>

namespace tarvo::cli {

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

} // namespace tarvo::cli
