#include "platform/ConsoleSideTone.h"

#include <fcntl.h>
#include <filesystem>
#include <linux/input.h>
#include <linux/kd.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tarvo {

namespace {

// The input clock of the PC's timer, which divides it down to the tone.
constexpr int TimerHz = 1193180;

int OpenSpeakerInputDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/input/by-path", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find("pcspkr") == std::string::npos || !name.ends_with("-event-spkr"))
            continue;
        const int fd = open(entry.path().c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0)
            return fd;
    }
    return -1;
}

// A console whose tone ioctl works; opening alone proves nothing.
int OpenConsole() {
    for (const char* path : {"/dev/console", "/dev/tty0"}) {
        const int fd = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (ioctl(fd, KIOCSOUND, 0) == 0)
            return fd;
        close(fd);
    }
    return -1;
}

} // namespace

std::unique_ptr<ConsoleSideTone> ConsoleSideTone::Open() {
    if (const int fd = OpenSpeakerInputDevice(); fd >= 0)
        return std::unique_ptr<ConsoleSideTone>(new ConsoleSideTone(fd, Kind::InputDevice));
    if (const int fd = OpenConsole(); fd >= 0)
        return std::unique_ptr<ConsoleSideTone>(new ConsoleSideTone(fd, Kind::Console));
    return nullptr;
}

ConsoleSideTone::~ConsoleSideTone() {
    Sound(0);
    close(fd_);
}

void ConsoleSideTone::Start(int hz) {
    Sound(hz > 0 ? hz : 0);
}

void ConsoleSideTone::Stop() {
    Sound(0);
}

// 0 silences.
void ConsoleSideTone::Sound(int hz) {
    if (kind_ == Kind::Console) {
        ioctl(fd_, KIOCSOUND, hz > 0 ? TimerHz / hz : 0);
        return;
    }
    input_event event{};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = hz;
    // A lost tone is only a lost side tone; keying goes on.
    [[maybe_unused]] const ssize_t written = write(fd_, &event, sizeof event);
}

} // namespace tarvo
