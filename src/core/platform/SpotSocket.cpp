/*
 * Finds a private place for the spot socket and implements both ends of a Unix datagram socket.
 * SpotSocketPlace chooses the path and creates or checks its folder through PrivateFolder.
 * TSpotReceiver::Bind binds a non-blocking socket there and replaces a leftover socket file only
 * when no other receiver answers. Receive then takes one whole datagram per call without waiting.
 * TSpotSender sends each datagram to a path given per call, with a one-second send timeout. Errors
 * are kept as Swedish texts, with the errno message appended where a call failed.
 */
#include "platform/SpotSocket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Made 0700 when missing. Under the runtime folder an existing one is made private; in
// /tmp anyone could have made it first, so it must already be ours and private.
std::string PrivateFolder(const fs::path& folder, bool mayRepair) {
    // EEXIST is accepted here; the lstat below decides whether an existing entry may be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Errno("kan inte skapa " + folder.string());
    struct stat st {};
    // lstat rather than stat, so a symlink at the folder's name fails S_ISDIR instead of being
    // followed.
    if (::lstat(folder.c_str(), &st) != 0)
        return Errno(folder.string());
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return folder.string() + " är inte din egen mapp";
    // 077 masks the group and other bits; for example, 0755 leaves 055, so it is refused in /tmp
    // and changed to 0700 under the runtime folder.
    if ((st.st_mode & 077) != 0) {
        if (!mayRepair)
            return folder.string() + " är inte privat (andra användare kommer åt den)";
        if (::chmod(folder.c_str(), 0700) != 0)
            return Errno("kan inte göra " + folder.string() + " privat");
    }
    return {};
}

std::optional<sockaddr_un> Address(const fs::path& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string& p = path.native();
    // The path and its terminating NUL must fit in sun_path; an empty path is refused as well.
    if (p.empty() || p.size() >= sizeof(a.sun_path))
        return std::nullopt;
    std::memcpy(a.sun_path, p.c_str(), p.size() + 1);
    return a;
}

// Whether some receiver is bound to the socket file.
bool SomeoneListens(const sockaddr_un& a) {
    const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    // A datagram connect succeeds only when a socket is bound at the path, so a file left by a
    // crash reads as nobody listening.
    const bool listens = ::connect(probe, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(probe);
    return listens;
}

} // namespace

TSpotSocketPlace SpotSocketPlace(const std::optional<fs::path>& override) {
    if (override)
        return {*override, {}};
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        const fs::path folder = fs::path(runtime) / "tarvo";
        if (std::string error = PrivateFolder(folder, true); !error.empty())
            return {{}, error};
        return {folder / "spots.sock", {}};
    }
    const fs::path folder = "/tmp/tarvo-" + std::to_string(::getuid());
    if (std::string error = PrivateFolder(folder, false); !error.empty())
        return {{}, error};
    return {folder / "spots.sock", {}};
}

// fd_ is set only by a successful Bind, so only a file this receiver bound is unlinked.
TSpotReceiver::~TSpotReceiver() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
}

TSpotReceiver::Bound TSpotReceiver::Bind(const fs::path& path) {
    const auto a = Address(path);
    if (!a) {
        error_ = "ogiltig sökväg för spot-socketen: " + path.string();
        return Bound::Failed;
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error_ = Errno("socket");
        return Bound::Failed;
    }
    const auto bind = [&] {
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&*a), sizeof *a) == 0;
    };
    bool bound = bind();
    // EADDRINUSE means the file exists; probing first keeps a running receiver's file from being
    // unlinked.
    if (!bound && errno == EADDRINUSE) {
        struct stat st {};
        if (SomeoneListens(*a)) {
            ::close(fd);
            error_ = "en annan mottagare lyssnar redan på " + path.string();
            return Bound::OtherReceiver;
        }
        // Only a socket file is replaced, never a file of some other kind.
        if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && ::unlink(path.c_str()) == 0)
            bound = bind();
        else
            errno = EADDRINUSE;
    }
    // If bind succeeded but chmod failed, the new file is unlinked so that no socket stays with
    // the wider default permissions.
    if (!bound || ::chmod(path.c_str(), 0600) != 0) {
        error_ = Errno("kan inte öppna spot-socketen " + path.string());
        if (bound)
            ::unlink(path.c_str());
        ::close(fd);
        return Bound::Failed;
    }
    fd_ = fd;
    path_ = path;
    return Bound::Yes;
}

std::optional<std::vector<std::uint8_t>> TSpotReceiver::Receive() {
    if (fd_ < 0)
        return std::nullopt;
    // The real size first, so that a datagram of any size is read whole.
    const ssize_t size = ::recv(fd_, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    // With the socket non-blocking, an empty queue gives a negative size and so none.
    if (size < 0)
        return std::nullopt;
    // A zero-length datagram yields an empty vector, not none.
    std::vector<std::uint8_t> datagram(static_cast<std::size_t>(size));
    const ssize_t got = ::recv(fd_, datagram.data(), datagram.size(), MSG_DONTWAIT);
    if (got < 0)
        return std::nullopt;
    datagram.resize(static_cast<std::size_t>(got));
    return datagram;
}

TSpotSender::TSpotSender() : fd_(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    if (fd_ >= 0) {
        // SO_SNDTIMEO bounds how long sendto blocks on a receiver whose queue is full.
        const timeval second{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &second, sizeof second);
    }
}

TSpotSender::~TSpotSender() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool TSpotSender::Send(const fs::path& path, std::span<const std::uint8_t> datagram) {
    const auto a = Address(path);
    if (fd_ < 0 || !a)
        return false;
    ssize_t sent;
    // Retried only on EINTR; MSG_NOSIGNAL keeps a send error from raising SIGPIPE.
    do
        sent = ::sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&*a), sizeof *a);
    while (sent < 0 && errno == EINTR);
    // A partial send counts as a failure.
    return sent == static_cast<ssize_t>(datagram.size());
}

} // namespace tarvo
