#pragma once

#include "platform/KeyLines.h"

#include <array>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// The keyer lines of this machine: the modem lines of a serial device through termios
// ioctls, and the parallel-port registers through ppdev. A device that cannot be opened
// is reported once and then keys nothing until a port is chosen again.
class TLinuxKeyLines final : public KeyLines {
public:
    // serialDevice gives the device path for a port name ("COM3"), empty for none;
    // report tells the operator about a device that cannot be opened, and with an empty
    // message that a port chosen again has no such trouble.
    TLinuxKeyLines(std::function<std::string(std::string_view comPort)> serialDevice,
                   std::function<void(const std::string& message)> report);
    ~TLinuxKeyLines() override;
    TLinuxKeyLines(const TLinuxKeyLines&) = delete;
    TLinuxKeyLines& operator=(const TLinuxKeyLines&) = delete;

    bool OpenSerial(std::string_view comPort) override;
    void CloseSerial() override;
    void SetSerialLine(SerialLine line, bool on) override;
    // 0x378, 0x278 and 0x3BC are the bases of /dev/parport0, 1 and 2; their offset 0 is
    // the data register and offset 2 the control register. Other addresses do nothing.
    void PortOut(std::uint16_t address, std::uint8_t value) override;

private:
    static constexpr int ParportCount = 3;
    struct Parport {
        int fd = -1;
        bool failed = false;
    };

    // The message for a device that cannot be opened, with the group that grants access
    // to it; called with the lock held.
    std::string Failure(const std::string& device, int error, std::string_view group);
    void CloseSerialLocked();
    void CloseParports();
    // The open ppdev descriptor of a port, opening and claiming it on first use; -1 when
    // it cannot be opened.
    int ParportFd(int index, std::optional<std::string>& failure);
    void Report(const std::optional<std::string>& failure) const;

    std::function<std::string(std::string_view)> serialDevice_;
    std::function<void(const std::string&)> report_;
    std::mutex mutex_;
    int serialFd_ = -1;
    std::array<Parport, ParportCount> parports_{};
    bool told_ = false; // a failure of the port chosen last has been told
};

// The device of a serial keying port: "IniFiles/mt_main.ini" in the program folder,
// section "Keyer", keys "COM1" .. "COM9", by default /dev/ttyUSB0 .. /dev/ttyUSB8 (USB
// adapters are what keyers hang on now). Empty for any other port name.
std::string SerialDeviceFor(const std::filesystem::path& appFolder, std::string_view comPort);

} // namespace tarvo
