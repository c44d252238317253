/*
 * Implements the serial half of TLinuxKeyLines, the shared failure reporting, and the mapping from
 * COM names to device paths. OpenSerial resolves the device before taking mutex_. Under the lock
 * it closes any old port, clears parallel-port failures and the told flag, and opens the new
 * device exclusively with DTR and RTS dropped. A failure becomes a Swedish message naming the
 * group to join. That message, or an empty one withdrawing an earlier warning, goes to the report
 * callback only after the lock is released. SetSerialLine does nothing while no port is open.
 */
#include "platform/IniFile.h"
#include "platform/LinuxKeyLines.h"

#include <cerrno>
#include <fcntl.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tarvo {

namespace {

// 1 .. 9 for "COM1" .. "COM9" in any case, else 0.
int ComNumber(std::string_view comPort) {
    // Example: "com7" passes the case-insensitive prefix test and gives 7, while "COM0" and
    // "COM10" give 0.
    if (comPort.size() != 4 || strncasecmp(comPort.data(), "COM", 3) != 0)
        return 0;
    const char digit = comPort[3];
    return digit >= '1' && digit <= '9' ? digit - '0' : 0;
}

// Opened for reading and writing, no controlling terminal, exclusive; -1 and errno set
// when it cannot be.
int OpenSerialDevice(const std::string& device) {
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Exclusive mode makes later opens of this tty by other processes fail, so two programs cannot
    // key the same port.
    if (ioctl(fd, TIOCEXCL) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    // Linux raises DTR and RTS on open, which would key the transmitter.
    const int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &lines);
    return fd;
}

} // namespace

TLinuxKeyLines::TLinuxKeyLines(std::function<std::string(std::string_view comPort)> serialDevice,
                               std::function<void(const std::string& message)> report)
    : serialDevice_(std::move(serialDevice)), report_(std::move(report)) {}

TLinuxKeyLines::~TLinuxKeyLines() {
    CloseSerialLocked();
    CloseParports();
}

bool TLinuxKeyLines::OpenSerial(std::string_view comPort) {
    // serialDevice_ is called outside the lock; any name other than COM1 .. COM9 leaves device
    // empty.
    const std::string device = ComNumber(comPort) != 0 ? serialDevice_(comPort) : std::string();
    std::optional<std::string> failure;
    bool open = false;
    {
        std::lock_guard lock(mutex_);
        CloseSerialLocked();
        // A port chosen again starts afresh: what failed is tried again, and told again.
        for (Parport& port : parports_)
            port.failed = false;
        // Example: if the last port failed (told_ true) and this one opens, or names no serial
        // port, an empty message is sent to clear the earlier warning.
        const bool told = std::exchange(told_, false);
        // "LPT" and "NONE" name no serial port: they fail quietly.
        if (!device.empty()) {
            serialFd_ = OpenSerialDevice(device);
            open = serialFd_ >= 0;
            if (!open)
                failure = Failure(device, errno, "dialout");
        }
        if (told && !failure)
            failure = std::string(); // what was told is over
    }
    Report(failure);
    return open;
}

void TLinuxKeyLines::CloseSerial() {
    std::lock_guard lock(mutex_);
    CloseSerialLocked();
}

void TLinuxKeyLines::CloseSerialLocked() {
    if (serialFd_ >= 0)
        close(serialFd_);
    serialFd_ = -1;
}

void TLinuxKeyLines::SetSerialLine(SerialLine line, bool on) {
    std::lock_guard lock(mutex_);
    if (serialFd_ < 0)
        return;
    if (line == SerialLine::Break) {
        ioctl(serialFd_, on ? TIOCSBRK : TIOCCBRK);
        return;
    }
    // TIOCMBIS and TIOCMBIC change only the given bit, so DTR and RTS are keyed independently.
    const int bits = line == SerialLine::DTR ? TIOCM_DTR : TIOCM_RTS;
    ioctl(serialFd_, on ? TIOCMBIS : TIOCMBIC, &bits);
}

std::string TLinuxKeyLines::Failure(const std::string& device, int error, std::string_view group) {
    // Setting told_ lets the next OpenSerial withdraw this message; callers hold mutex_.
    told_ = true;
    std::string message =
        "Kan inte öppna " + device + ": " + std::generic_category().message(error);
    if (error == EACCES || error == EPERM)
        message += " — lägg användaren i gruppen " + std::string(group);
    return message;
}

void TLinuxKeyLines::Report(const std::optional<std::string>& failure) const {
    if (failure && report_)
        report_(*failure);
}

std::string SerialDeviceFor(const std::filesystem::path& appFolder, std::string_view comPort) {
    const int number = ComNumber(comPort);
    if (number == 0)
        return {};
    const std::string fallback = "/dev/ttyUSB" + std::to_string(number - 1);
    const TIniFile ini(appFolder / "IniFiles" / "mt_main.ini");
    const std::string device = ini.ReadString("Keyer", "COM" + std::to_string(number), fallback);
    // A key present but empty in the ini also falls back, so COM3 gives /dev/ttyUSB2.
    return device.empty() ? fallback : device;
}

} // namespace tarvo
