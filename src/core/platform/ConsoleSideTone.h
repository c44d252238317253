#pragma once

#include "platform/KeyLines.h"

#include <memory>

namespace tarvo {

// The side tone on the PC speaker: through its input device where the kernel has one,
// else through the console's tone ioctl.
class ConsoleSideTone final : public SideTone {
public:
    // Nothing when this machine has no speaker the program may sound.
    static std::unique_ptr<ConsoleSideTone> Open();
    ~ConsoleSideTone() override;
    ConsoleSideTone(const ConsoleSideTone&) = delete;
    ConsoleSideTone& operator=(const ConsoleSideTone&) = delete;

    void Start(int hz) override;
    void Stop() override;

private:
    enum class Kind { InputDevice, Console };
    ConsoleSideTone(int fd, Kind kind) : fd_(fd), kind_(kind) {}
    void Sound(int hz);

    const int fd_;
    const Kind kind_;
};

// No side tone, where neither a speaker nor a sound card can sound one.
class SilentSideTone final : public SideTone {
public:
    void Start(int) override {}
    void Stop() override {}
};

} // namespace tarvo
