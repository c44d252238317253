#include "platform/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {

namespace {

// Why a file of this kind is not read; empty for a regular file.
std::string KindRefused(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "är en mapp, inte en fil";
    if (S_ISFIFO(mode))
        return "är en FIFO, inte en fil";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "är en enhet, inte en fil";
    return "är ingen vanlig fil";
}

std::string TooLarge(const std::string& name, unsigned long long size, std::size_t maxBytes) {
    return name + " är för stor (" + std::to_string(size) + " byte, högst " +
           std::to_string(maxBytes) + ")";
}

TWholeFile OpenError(const std::string& name, int error) {
    return {{}, "Kan inte öppna " + name + ": " + std::strerror(error), error};
}

TWholeFile ReadError(const std::string& name, int error) {
    if (error == EIO)
        return {{},
                "Kan inte läsa " + name +
                    ": in- eller utmatningsfel (EIO), mediet kan vara skadat eller borttaget",
                error};
    return {{}, "Kan inte läsa " + name + ": " + std::strerror(error), error};
}

class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

TWholeFile ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const std::string name = path.string();
    // The kind is checked before the open, so that a device is never opened, and again on
    // the descriptor, in case the path was replaced in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return OpenError(name, errno);
    if (const std::string refused = KindRefused(st.st_mode); !refused.empty())
        return {{}, name + " " + refused};

    const TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return OpenError(name, errno);
    if (::fstat(fd.get(), &st) != 0)
        return ReadError(name, errno);
    if (const std::string refused = KindRefused(st.st_mode); !refused.empty())
        return {{}, name + " " + refused};
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return {{}, TooLarge(name, static_cast<unsigned long long>(st.st_size), maxBytes)};

    // The size is only a hint: a file may grow while it is read, and files under /proc
    // tell 0.
    TWholeFile result;
    result.Bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ReadError(name, errno);
        if (n == 0)
            return result;
        if (result.Bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return {{},
                    TooLarge(name, result.Bytes.size() + static_cast<std::size_t>(n), maxBytes)};
        result.Bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace tarvo
