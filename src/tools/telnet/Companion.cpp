#include "tools/telnet/Companion.h"

#include "platform/SpotSocket.h"
#include "tools/StopSignals.h"
#include "tools/telnet/ReconnectDelay.h"
#include "tools/telnet/TelnetStream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <netdb.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvo::telnet {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds ConnectTimeout = 10s;
// Reading stops while this much of the reply waits, so a node that floods option
// requests and reads nothing cannot make it grow.
constexpr std::size_t MaxPendingReply = 4096;
constexpr std::size_t ReadSize = 65536;

void Tell(const std::string& message) {
    std::cerr << "tarvo-telnet: " << message << "\n";
}

// A node gone without a word (a router restarted, a line cut) is found within minutes.
void KeepAlive(int fd) {
    const int on = 1, idle = 120, interval = 20, count = 3;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

// A connected socket, or none after a message; `stopped` when a signal came first.
int Connect(const TCompanionSettings& settings, const cli::TStopSignals& signals, bool& stopped) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string where = settings.Host + ":" + settings.Port;
    if (const int error = getaddrinfo(settings.Host.c_str(), settings.Port.c_str(), &hints, &found);
        error != 0) {
        Tell("kan inte slå upp " + where + ": " + gai_strerror(error));
        return -1;
    }
    int connected = -1;
    std::string why = "ingen adress";
    for (addrinfo* a = found; a != nullptr && connected < 0 && !stopped; a = a->ai_next) {
        const int fd =
            socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        int error = connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (error == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            stopped = signals.Wait(p, ConnectTimeout);
            socklen_t size = sizeof error;
            if (p.revents == 0)
                error = ETIMEDOUT;
            else
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        }
        if (error == 0 && !stopped) {
            KeepAlive(fd);
            connected = fd;
        } else {
            why = std::strerror(error);
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (connected < 0 && !stopped)
        Tell("ingen förbindelse med " + where + ": " + why);
    return connected;
}

// One connection, read until it ends; true when a signal ended it.
class TConnection {
public:
    TConnection(int fd, const TCompanionSettings& settings, TTelnetStream& stream,
                TSpotReader& spots, TReconnectDelay& delay)
        : fd_(fd), settings_(settings), stream_(stream), spots_(spots), delay_(delay) {
        stream_.Restart();
    }
    ~TConnection() { close(fd_); }

    bool Serve(const cli::TStopSignals& signals) {
        for (;;) {
            pollfd p{fd_, 0, 0};
            if (reply_.size() < MaxPendingReply)
                p.events |= POLLIN;
            if (!reply_.empty())
                p.events |= POLLOUT;
            if (signals.Wait(p, -1ms))
                return true;
            if ((p.revents & POLLOUT) && !SendReply())
                return false;
            if (p.revents & (POLLIN | POLLHUP | POLLERR))
                if (const std::optional<bool> stopped = Receive(signals))
                    return *stopped;
        }
    }

private:
    bool SendReply() {
        const ssize_t sent = send(fd_, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            Tell("förbindelsen med noden bröts: " + std::string(std::strerror(errno)));
            return false;
        }
        reply_.erase(0, static_cast<std::size_t>(std::max<ssize_t>(sent, 0)));
        return true;
    }

    // Nothing while the connection lasts; then whether a signal ended it.
    std::optional<bool> Receive(const cli::TStopSignals& signals) {
        const ssize_t got = recv(fd_, buffer_.data(), buffer_.size(), 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return std::nullopt;
        if (got <= 0) {
            Tell(got == 0 ? "noden stängde förbindelsen"
                          : "förbindelsen med noden bröts: " + std::string(std::strerror(errno)));
            return false;
        }
        TTelnetInput in = stream_.Read({buffer_.data(), static_cast<std::size_t>(got)});
        reply_ += in.Reply;
        if (stream_.Answered() && !loggedIn_) {
            loggedIn_ = true;
            delay_.LoggedIn();
            Tell("loggar in som " + settings_.Call);
        }
        const auto now = std::chrono::system_clock::now();
        for (const std::string& line : in.Lines) {
            const std::optional<TSpotRecord> spot = spots_.Read(line, now);
            // A busy receiver holds each spot up to a second: a stop must not wait for all.
            if (spot && !Hand(*spot) && signals.Pending())
                return true;
        }
        return std::nullopt;
    }

    // A spot that finds no receiver is dropped; the change is told once.
    bool Hand(const TSpotRecord& spot) {
        const bool received = sender_.Send(settings_.Socket, SpotDatagram(spot));
        if (received != receiverSeen_)
            Tell(received ? "loggprogrammet tar emot spottar på " + settings_.Socket.string()
                          : "inget loggprogram tar emot spottar på " + settings_.Socket.string() +
                                "; spottarna kastas");
        receiverSeen_ = received;
        return received;
    }

    int fd_;
    const TCompanionSettings& settings_;
    TTelnetStream& stream_;
    TSpotReader& spots_;
    TReconnectDelay& delay_;
    TSpotSender sender_;
    std::array<char, ReadSize> buffer_{};
    std::string reply_;
    bool loggedIn_ = false;
    bool receiverSeen_ = true;
};

} // namespace

void RunCompanion(const TCompanionSettings& settings, TSpotReader& spots,
                  const cli::TStopSignals& signals) {
    TTelnetStream stream(settings.Call);
    TReconnectDelay delay;
    for (;;) {
        bool stopped = false;
        const int fd = Connect(settings, signals, stopped);
        if (fd >= 0) {
            Tell("ansluten till " + settings.Host + ":" + settings.Port);
            stopped = TConnection(fd, settings, stream, spots, delay).Serve(signals);
        }
        if (stopped)
            return;
        const std::chrono::seconds wait = delay.Next();
        Tell("nytt försök om " + std::to_string(wait.count()) + " s");
        if (signals.Sleep(wait))
            return;
    }
}

} // namespace tarvo::telnet
