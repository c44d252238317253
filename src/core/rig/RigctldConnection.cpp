/*
 * Keeps one TCP connection to a rigctld server and runs one command at a time over it, each within
 * a deadline. Open resolves the host and connects with non-blocking sockets. Exchange sends a
 * command line and feeds what arrives to reader_ until a whole reply is read. Both block only in
 * Wait, which polls together with stopFd_ so that the owner can cut any wait short. A failed
 * exchange closes the connection through Fail, so later exchanges report no connection until Open
 * succeeds again.
 */
#include "rig/RigctldConnection.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvo {

namespace {

using Clock = std::chrono::steady_clock;

// An address copied out of getaddrinfo's list, so the list can be freed at once.
struct TSockAddr {
    sockaddr_storage Addr{};
    socklen_t Length = 0;
    int Family = AF_UNSPEC;
};

std::vector<TSockAddr> AddressList(const addrinfo* list) {
    std::vector<TSockAddr> out;
    for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
        TSockAddr s;
        std::memcpy(&s.Addr, a->ai_addr, std::min<std::size_t>(a->ai_addrlen, sizeof s.Addr));
        s.Length = a->ai_addrlen;
        s.Family = a->ai_family;
        out.push_back(s);
    }
    return out;
}

std::vector<TSockAddr> Lookup(const std::string& host, const std::string& port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port is always numeric, so no service lookup is made.
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    // Any lookup failure gives an empty list, which Open reports as an unknown host.
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &list) != 0)
        return {};
    std::vector<TSockAddr> out = AddressList(list);
    freeaddrinfo(list);
    return out;
}

bool StopAsked(int stopFd) {
    pollfd p{stopFd, POLLIN, 0};
    // A zero timeout only looks; a stop counts as asked once the descriptor is readable.
    return poll(&p, 1, 0) > 0;
}

// A numeric address at once; a name is looked up on a thread of its own, so that a slow
// name server delays neither the deadline nor the owner's stop. A lookup still running
// then finishes alone and drops its result.
std::vector<TSockAddr> Resolve(const std::string& host, const std::string& port, int stopFd,
                               Clock::time_point deadline) {
    if (std::vector<TSockAddr> numeric = Lookup(host, port, AI_NUMERICHOST); !numeric.empty())
        return numeric;
    struct TShared {
        std::mutex Mutex;
        std::condition_variable Done;
        std::optional<std::vector<TSockAddr>> Result;
    };
    auto shared = std::make_shared<TShared>();
    // The thread holds copies of host and port and shares only `shared`, so it may outlive this
    // call.
    std::thread([shared, host, port] {
        std::vector<TSockAddr> found = Lookup(host, port, 0);
        const std::lock_guard lock(shared->Mutex);
        shared->Result = std::move(found);
        shared->Done.notify_all();
    }).detach();
    std::unique_lock lock(shared->Mutex);
    // Waiting in 20 ms steps checks the deadline and the stop descriptor even when no notification
    // comes.
    while (!shared->Result && Clock::now() < deadline && !StopAsked(stopFd))
        shared->Done.wait_for(lock, std::chrono::milliseconds(20));
    return shared->Result.value_or(std::vector<TSockAddr>{});
}

int MillisLeft(Clock::time_point deadline) {
    // Rounding up makes 0.3 ms left poll for 1 ms instead of 0. The clamp keeps the value within
    // poll's int timeout, and a past deadline gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

std::string_view HamlibErrorName(int code) {
    // The code is negated before matching; codes without a name add no text to the message.
    switch (-code) {
    case 1:
        return "ogiltig parameter";
    case 4:
        return "inte implementerat";
    case 5:
        return "radion svarar inte";
    case 6:
        return "in/ut-fel";
    case 8:
        return "protokollfel";
    case 9:
        return "vägrat av radion";
    case 11:
        return "finns inte i radion";
    default:
        return {};
    }
}

} // namespace

std::string RigErrorText(std::string_view command, std::string_view args, int code) {
    std::string text = "Fel från rigctld på \\";
    text += command;
    if (!args.empty())
        text.append(" ").append(args);
    text += " (RPRT " + std::to_string(code);
    if (const std::string_view name = HamlibErrorName(code); !name.empty())
        text += ": " + std::string(name);
    return text + ")";
}

std::string RigUnreadableText(std::string_view command) {
    return std::string("Oläsligt svar på \\").append(command);
}

std::string TRigctldConnection::Open(const TRigAddress& address) {
    // Any earlier connection is dropped first. where_ is set before the checks, so later messages
    // name the address.
    Close();
    where_ = address.Host + ":" + std::to_string(address.Port);
    if (address.Host.empty())
        return "Ingen värd angiven för rigctld";
    if (address.Port < 1 || address.Port > 65535)
        return "Ogiltig port " + std::to_string(address.Port) + " för rigctld";
    const Clock::time_point deadline = Clock::now() + RigConnectTimeout;
    const std::vector<TSockAddr> addresses =
        Resolve(address.Host, std::to_string(address.Port), stopFd_, deadline);
    if (addresses.empty())
        return "Okänd värd " + address.Host;
    const std::string refused = "Ingen anslutning till " + where_;
    for (const TSockAddr& a : addresses) {
        // Each address gets a fresh non-blocking socket, and every attempt shares the one
        // deadline.
        fd_ = socket(a.Family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            return refused;
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&a.Addr), a.Length) == 0)
            return {};
        std::string error;
        // A non-blocking connect normally returns EINPROGRESS. The socket becoming writable means
        // the attempt finished, and SO_ERROR tells whether it succeeded.
        if (errno == EINPROGRESS && Wait(POLLOUT, deadline, error)) {
            int soError = 0;
            socklen_t length = sizeof soError;
            if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soError, &length) == 0 && soError == 0)
                return {};
        }
        Close();
        // No further address is tried after a stop or once the deadline has passed.
        if (StopAsked(stopFd_) || Clock::now() >= deadline)
            break;
    }
    return refused;
}

void TRigctldConnection::Close() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    // Emptying the reader keeps bytes from a closed connection out of a later reply.
    reader_.Clear();
}

bool TRigctldConnection::Wait(short events, Clock::time_point deadline, std::string& error) {
    for (;;) {
        std::array<pollfd, 2> fds{{{fd_, events, 0}, {stopFd_, POLLIN, 0}}};
        const int n = poll(fds.data(), fds.size(), MillisLeft(deadline));
        // After a signal, the wait restarts with the time then left.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || fds[1].revents != 0) {
            error = "Radiolänken stängs";
            return false;
        }
        if (n == 0) {
            error = "Inget svar inom 1 s";
            return false;
        }
        // An error or hang-up is read by the recv or getsockopt that follows.
        return true;
    }
}

bool TRigctldConnection::SendAll(std::string_view bytes, Clock::time_point deadline,
                                 std::string& error) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
        const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!Wait(POLLOUT, deadline, error))
                return false;
        } else if (n < 0 && errno != EINTR) {
            error = "Anslutningen till " + where_ + " bröts";
            return false;
        }
    }
    return true;
}

TRigctldConnection::TResult TRigctldConnection::Fail(std::string error) {
    Close();
    return {std::nullopt, std::move(error)};
}

TRigctldConnection::TResult TRigctldConnection::Exchange(std::string_view command,
                                                         std::string_view args) {
    if (fd_ < 0)
        return {std::nullopt, "Ingen anslutning till " + where_};
    // A leading '+' selects rigctld's extended response form.
    std::string line = "+\\";
    line += command;
    if (!args.empty())
        line.append(" ").append(args);
    line += "\n";
    // One command at a time: whatever came before it was no answer to it.
    reader_.Clear();
    // One deadline covers both the sending and the whole reply.
    const Clock::time_point deadline = Clock::now() + RigReplyTimeout;
    std::string error;
    if (!SendAll(line, deadline, error))
        return Fail(std::move(error));
    for (;;) {
        if (!Wait(POLLIN, deadline, error))
            return Fail(std::move(error));
        std::array<char, 4096> chunk;
        const ssize_t n = recv(fd_, chunk.data(), chunk.size(), 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        // Zero bytes means the server closed the connection.
        if (n <= 0)
            return Fail("Anslutningen till " + where_ + " bröts");
        switch (reader_.Add(std::string_view(chunk.data(), static_cast<std::size_t>(n)))) {
        case TRigReplyReader::Status::More:
            continue;
        case TRigReplyReader::Status::TooLong:
            return Fail(RigUnreadableText(command) + " (över 64 KiB)");
        case TRigReplyReader::Status::Done:
            // A complete reply that ParseRigReply rejects fails and closes the connection, just
            // like a broken link.
            if (std::optional<TRigReply> reply = ParseRigReply(command, reader_.Reply()))
                return {std::move(reply), {}};
            return Fail(RigUnreadableText(command));
        }
    }
}

} // namespace tarvo
