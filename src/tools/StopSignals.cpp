/*
 * Blocks SIGINT and SIGTERM on the calling thread and reads them through a non-blocking signalfd,
 * which Wait polls together with one socket. Sleep is Wait without a socket, and Pending is Sleep
 * for zero milliseconds.
 */
#include "tools/StopSignals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <sys/signalfd.h>
#include <unistd.h>

namespace tarvo::cli {

TStopSignals::TStopSignals() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGINT);
    sigaddset(&set_, SIGTERM);
    // If blocking fails, fd_ stays -1 and no signalfd is created.
    if (sigprocmask(SIG_BLOCK, &set_, nullptr) == 0)
        fd_ = signalfd(-1, &set_, SFD_CLOEXEC | SFD_NONBLOCK);
}

TStopSignals::~TStopSignals() {
    if (fd_ >= 0)
        close(fd_);
}

bool TStopSignals::Wait(pollfd& socket, std::chrono::milliseconds timeout) const {
    std::array<pollfd, 2> fds{{socket, {fd_, POLLIN, 0}}};
    // poll takes an int of milliseconds: a longer wait is cut to the longest it takes.
    const int millis = static_cast<int>(
        std::min<std::chrono::milliseconds::rep>(timeout.count(), std::numeric_limits<int>::max()));
    int ready;
    do
        ready = poll(fds.data(), fds.size(), millis);
    while (ready < 0 && errno == EINTR);
    // The signal is reported but never read from the descriptor. So it stays pending, and every
    // later Wait also returns true at once.
    socket.revents = fds[0].revents;
    return fds[1].revents != 0;
}

bool TStopSignals::Sleep(std::chrono::milliseconds duration) const {
    pollfd none{-1, 0, 0};
    return Wait(none, duration);
}

bool TStopSignals::Pending() const {
    return Sleep(std::chrono::milliseconds(0));
}

} // namespace tarvo::cli
