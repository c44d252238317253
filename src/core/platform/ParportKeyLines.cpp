/*
 * Turns a legacy parallel-port I/O address into a ppdev register write on /dev/parportN. PortOut
 * resolves the address, then, under the mutex, gets the port's descriptor from ParportFd.
 * ParportFd opens and claims each port once and marks a failure so that it is not tried again. Any
 * failure message is reported only after the lock is released.
 */
#include "platform/LinuxKeyLines.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace tarvo {

namespace {

struct ParportBase {
    std::uint16_t address;
    const char* device;
};

// The legacy I/O bases, in the order the kernel numbers the ports.
constexpr std::array<ParportBase, 3> ParportBases{{
    {0x378, "/dev/parport0"},
    {0x278, "/dev/parport1"},
    {0x3BC, "/dev/parport2"},
}};

struct Register {
    int port;
    unsigned long request;
};

// The ppdev write for an I/O address: the data register at the base, the control
// register two above it.
std::optional<Register> RegisterAt(std::uint16_t address) {
    // Example: 890 (0x37A) is 0x378 + 2, so it gives port 0 with PPWCONTROL, and 0x278 gives port
    // 1 with PPWDATA.
    for (std::size_t i = 0; i < ParportBases.size(); ++i) {
        const int port = static_cast<int>(i);
        if (address == ParportBases[i].address)
            return Register{port, PPWDATA};
        if (address == ParportBases[i].address + 2)
            return Register{port, PPWCONTROL};
    }
    return std::nullopt;
}

} // namespace

void TLinuxKeyLines::PortOut(std::uint16_t address, std::uint8_t value) {
    const std::optional<Register> reg = RegisterAt(address);
    if (!reg)
        return;
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        if (const int fd = ParportFd(reg->port, failure); fd >= 0) {
            unsigned char byte = value;
            ioctl(fd, reg->request, &byte);
        }
    }
    // Failure is set only by the first failed open of a port, so each failure is reported once and
    // outside mutex_.
    Report(failure);
}

int TLinuxKeyLines::ParportFd(int index, std::optional<std::string>& failure) {
    static_assert(ParportBases.size() == ParportCount);
    Parport& port = parports_[index];
    // A port that failed returns -1 without a retry until OpenSerial clears failed.
    if (port.fd >= 0 || port.failed)
        return port.fd;
    const std::string device = ParportBases[index].device;
    int fd = open(device.c_str(), O_RDWR | O_CLOEXEC);
    // errno is saved across close so that Failure names the claim error.
    if (fd >= 0 && ioctl(fd, PPCLAIM) != 0) {
        const int error = errno;
        close(fd);
        fd = -1;
        errno = error;
    }
    if (fd < 0) {
        port.failed = true;
        failure = Failure(device, errno, "lp");
    }
    port.fd = fd;
    return fd;
}

void TLinuxKeyLines::CloseParports() {
    for (Parport& port : parports_) {
        if (port.fd >= 0) {
            ioctl(port.fd, PPRELEASE);
            close(port.fd);
        }
        // Resets fd and failed, so the next PortOut opens and claims the port afresh.
        port = {};
    }
}

} // namespace tarvo
