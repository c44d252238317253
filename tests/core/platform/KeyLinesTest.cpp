#include "platform/LinuxKeyLines.h"
#include "platform/MonotonicClock.h"
#include "support/Pty.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// Lines whose serial ports are the given devices, remembering what was reported.
struct Keyer {
    explicit Keyer(std::map<std::string, std::string> devices)
        : lines(
              [devices = std::move(devices)](std::string_view port) {
                  const auto at = devices.find(std::string(port));
                  return at != devices.end() ? at->second : std::string();
              },
              [this](const std::string& message) { reports.push_back(message); }) {}

    std::vector<std::string> reports;
    TLinuxKeyLines lines;
};

TEST(SerialDeviceFor, DefaultsToUsbAdaptersAndReadsTheKeyerSection) {
    const fs::path app = fs::path(::testing::TempDir()) / "tarvo-serial-device-for";
    fs::remove_all(app);
    const struct {
        const char* port;
        const char* withoutIni;
        const char* withIni;
    } cases[] = {
        {"COM1", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"COM3", "/dev/ttyUSB2", "/dev/ttyS0"},
        {"com3", "/dev/ttyUSB2", "/dev/ttyS0"},
        {"COM4", "/dev/ttyUSB3", "/dev/ttyUSB3"},
        {"COM9", "/dev/ttyUSB8", "/dev/serial/by-id/usb-FTDI"},
        {"COM0", "", ""},
        {"COM10", "", ""},
        {"LPT1", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialDeviceFor(app, c.port), c.withoutIni) << c.port;

    fs::create_directories(app / "IniFiles");
    std::ofstream(app / "IniFiles" / "mt_main.ini")
        << "[User]\r\nCOM3=/dev/wrong\r\n[Keyer]\r\nCOM3=/dev/ttyS0\r\nCOM4=\r\n"
           "COM9=/dev/serial/by-id/usb-FTDI\r\nCOM10=/dev/ttyS9\r\n";
    for (const auto& c : cases)
        EXPECT_EQ(SerialDeviceFor(app, c.port), c.withIni) << c.port;
    fs::remove_all(app);
}

// A device that cannot be opened is told when its port is chosen, keying it says nothing
// more, and a later choice that opens (or names no serial port) says the trouble is over.
TEST(LinuxKeyLines, ASerialDeviceThatCannotBeOpenedIsToldOncePerChoiceAndKeysNothing) {
    Keyer k({{"COM1", "/nonexistent/ttyUSB0"}, {"COM2", "/nonexistent/ttyUSB1"}});

    EXPECT_FALSE(k.lines.OpenSerial("COM1"));
    for (int i = 0; i < 3; ++i)
        k.lines.SetSerialLine(SerialLine::DTR, i % 2 == 0);
    ASSERT_EQ(k.reports.size(), 1u);
    EXPECT_EQ(k.reports[0], "Kan inte öppna /nonexistent/ttyUSB0: No such file or directory");

    EXPECT_FALSE(k.lines.OpenSerial("COM2"));
    for (const char* noSerial : {"NONE", "LPT", "COM12"})
        EXPECT_FALSE(k.lines.OpenSerial(noSerial));
    EXPECT_EQ(k.reports,
              (std::vector<std::string>{
                  "Kan inte öppna /nonexistent/ttyUSB0: No such file or directory",
                  "Kan inte öppna /nonexistent/ttyUSB1: No such file or directory", ""}));
}

TEST(LinuxKeyLines, AParallelPortThatCannotBeOpenedIsToldOncePerChoice) {
    if (fs::exists("/dev/parport0"))
        GTEST_SKIP() << "this machine has a parallel port";
    Keyer k({});

    for (const std::uint8_t value : {13, 5, 13, 8})
        k.lines.PortOut(890, value);
    k.lines.PortOut(0x378, 0xFF);
    ASSERT_EQ(k.reports.size(), 1u);
    EXPECT_EQ(k.reports[0].rfind("Kan inte öppna /dev/parport0: ", 0), 0u) << k.reports[0];

    // Addresses of no parallel port are not tried at all.
    for (const std::uint16_t address : {0, 0x379, 0x37B, 0x300, 0xFFFF})
        k.lines.PortOut(address, 1);
    EXPECT_EQ(k.reports.size(), 1u);

    // Chosen again, the port is tried again.
    EXPECT_FALSE(k.lines.OpenSerial("LPT"));
    k.lines.PortOut(890, 8);
    ASSERT_EQ(k.reports.size(), 3u);
    EXPECT_EQ(k.reports[1], "");
    EXPECT_EQ(k.reports[2], k.reports[0]);
}

// A device the user may not open names the group that grants it; once the cause is
// mended, choosing the port again opens it and the trouble is over.
TEST(LinuxKeyLines, AFailureNamesItsCauseAndTheNextChoiceTriesAgain) {
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    const fs::path folder = fs::path(::testing::TempDir()) / "tarvo-keyer-device";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path device = folder / "ttyUSB0";
    std::ofstream(device) << "";
    fs::permissions(device, fs::perms::none);
    Keyer k({{"COM1", device.string()}});

    EXPECT_FALSE(k.lines.OpenSerial("COM1"));
    ASSERT_EQ(k.reports.size(), 1u);
    if (geteuid() != 0) // root opens it anyway, and then a plain file is no terminal
        EXPECT_EQ(k.reports[0], "Kan inte öppna " + device.string() +
                                    ": Permission denied — lägg användaren i gruppen dialout");

    // Mended: the same path now leads to a working device.
    fs::remove(device);
    fs::create_symlink(pty.slave, device);
    EXPECT_TRUE(k.lines.OpenSerial("COM1"));
    ASSERT_EQ(k.reports.size(), 2u);
    EXPECT_EQ(k.reports[1], "");
    k.lines.CloseSerial();
    fs::remove(device);
    EXPECT_FALSE(k.lines.OpenSerial("COM1"));
    ASSERT_EQ(k.reports.size(), 3u);
    EXPECT_EQ(k.reports[2], "Kan inte öppna " + device.string() + ": No such file or directory");
    fs::remove_all(folder);
}

TEST(LinuxKeyLines, APseudoTerminalOpensExclusivelyAndIsReleasedOnClose) {
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    Keyer k({{"COM1", pty.slave}, {"COM2", "/nonexistent/ttyUSB1"}});

    ASSERT_TRUE(k.lines.OpenSerial("COM1"));
    EXPECT_TRUE(k.reports.empty());
    // A pty refuses some modem-line ioctls; keying must still run through them quietly.
    for (const SerialLine line : {SerialLine::DTR, SerialLine::RTS, SerialLine::Break}) {
        k.lines.SetSerialLine(line, true);
        k.lines.SetSerialLine(line, false);
    }

    // Without privilege the device cannot be opened twice; with it, it says it is exclusive.
    const int other = open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (other < 0) {
        EXPECT_EQ(errno, EBUSY);
    } else {
        int exclusive = 0;
        EXPECT_EQ(ioctl(other, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 1);
        close(other);
    }

    // Opening another port lets go of the first.
    EXPECT_FALSE(k.lines.OpenSerial("COM2"));
    EXPECT_TRUE(pty.SlaveHungUp());
    ASSERT_TRUE(k.lines.OpenSerial("COM1"));
    EXPECT_FALSE(pty.SlaveHungUp());
    k.lines.CloseSerial();
    EXPECT_TRUE(pty.SlaveHungUp());
}

std::int64_t SystemMonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

TEST(MonotonicClock, ShortSleepsEndAtTheirDeadlinesNeverBefore) {
    MonotonicClock clock;
    const std::int64_t before = SystemMonotonicMicros();
    const std::int64_t start = clock.NowMicros();
    EXPECT_GE(start, before);
    EXPECT_LT(start - before, 100'000);

    // Every wake-up is followed by work, as in the keyer; the deadlines stay where they
    // are, so the work and the wake-up latency must not push the end out.
    constexpr int Sleeps = 300;
    constexpr std::int64_t Step = 1000;
    constexpr std::int64_t Work = 300;
    int early = 0;
    for (int i = 1; i <= Sleeps; ++i) {
        const std::int64_t deadline = start + i * Step;
        clock.SleepUntil(deadline);
        const std::int64_t woke = clock.NowMicros();
        early += woke < deadline ? 1 : 0;
        while (clock.NowMicros() < woke + Work) {
        }
    }
    EXPECT_EQ(early, 0);
    const std::int64_t late = clock.NowMicros() - (start + Sleeps * Step + Work);
    EXPECT_GE(late, 0);
    EXPECT_LT(late, 50'000);

    // A deadline already passed does not sleep.
    const std::int64_t now = clock.NowMicros();
    clock.SleepUntil(now - 1'000'000);
    EXPECT_LT(clock.NowMicros() - now, 50'000);
}

std::atomic<int> signalsSeen{0};

TEST(MonotonicClock, ASignalDoesNotCutASleepShort) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = [](int) { ++signalsSeen; };
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0); // no SA_RESTART: EINTR comes back

    MonotonicClock clock;
    const pthread_t sleeper = pthread_self();
    const std::int64_t deadline = clock.NowMicros() + 200'000;
    std::thread interrupter([&] {
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pthread_kill(sleeper, SIGUSR1);
        }
    });
    clock.SleepUntil(deadline);
    const std::int64_t woke = clock.NowMicros();
    interrupter.join();
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_GT(signalsSeen.load(), 0);
    EXPECT_GE(woke, deadline);
}

TEST(MonotonicClock, RealtimePriorityIsTakenOrQuietlyRefused) {
    bool granted = false;
    int policy = -1;
    std::thread keying([&] {
        granted = RequestRealtimePriority();
        sched_param param{};
        pthread_getschedparam(pthread_self(), &policy, &param);
    });
    keying.join();
    EXPECT_EQ(policy, granted ? SCHED_FIFO : SCHED_OTHER);
}

} // namespace
} // namespace tarvo::test
