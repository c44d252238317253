// tarvo-cli rig against real rigctld servers (the dummy rig) on ports of the test's own,
// with a program folder whose current profile names them.
#include "support/CliProcess.h"
#include "support/FakeRigctld.h"
#include "support/Rigctld.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Adds the nanoseconds as a fraction to the whole seconds, so 12 s and 500000000 ns give 12.5.
// This is the same clock and scale that the watch output's timestamps are checked against.
double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// tarvo-cli running with a program folder of its own.
struct TCli : test::TCliProcess {
    // TARVO_CLI and TARVO_DATA_DIR are build-time macros. The child gets only the program folder
    // and the data folder as its environment on top of what the process helper passes.
    TCli(const fs::path& home, const std::vector<std::string>& args)
        : TCliProcess(TARVO_CLI, args,
                      {"TARVO_HOME=" + home.string(), "TARVO_DATA_DIR=" TARVO_DATA_DIR}) {}
};

class RigCli : public ::testing::Test {
protected:
    // Skips rather than fails when rigctld is absent. Every other test here starts real rigctld
    // servers through TRigctldProcess.
    void SetUp() override {
        if (!test::RigctldInstalled())
            GTEST_SKIP() << "rigctld and rigctl (Debian package libhamlib-utils) are not installed";
        home_ = test::TestFolder("home");
        // Clears what an earlier run left, so each test starts with an empty program folder and
        // only the profile it writes itself.
        fs::remove_all(home_);
        fs::create_directories(home_ / "Profiles");
        fs::create_directories(home_ / "IniFiles");
    }

    // The current profile, as the program writes it, with the two radios' ports.
    void Profile(int port1, int port2) {
        // Uses CRLF line ends and a backslash in the profile path in mt_main.ini, the layout the
        // program itself writes. Host1/Port1 belong to radio 1 and Host2/Port2 to radio 2.
        std::ofstream(home_ / "Profiles" / "rig.pro")
            << "[User]\r\nCall=SM5XYZ\r\n[Rigctld]\r\nHost1=127.0.0.1\r\nPort1=" << port1
            << "\r\nHost2=127.0.0.1\r\nPort2=" << port2 << "\r\nPoll=250\r\n";
        std::ofstream(home_ / "IniFiles" / "mt_main.ini")
            << "[User]\r\nProfil=Profiles\\rig.pro\r\n";
    }

    TCli Run(const std::vector<std::string>& args) { return TCli(home_, args); }

    fs::path home_;
};

// Builds the expected status line of a connected dummy rig. The values go between the fixed status
// and type parts, separated by single spaces.
std::string OnlineLine(int radio, const std::string& values) {
    return "radio=" + std::to_string(radio) + " status=online " + values + " type=Hamlib Dummy";
}

TEST_F(RigCli, StatusReadsEachRadioOnceAndExitsByWhetherAllAreOnline) {
    test::TRigctldProcess rig;
    // Nothing listens on this free loopback port, so radio 2 is expected to be reported offline.
    const int none = test::FreeLoopbackPort();
    Profile(rig.Port(), none);
    const std::string dummy =
        OnlineLine(1, "rx=145000000 tx=145000000 rit=0 mode=FM band=2 qrg=145.000.00");

    // With both radios asked, the exit is 1 because radio 2 is offline. Radio 1's line still comes
    // first on stdout, and the reason for radio 2 goes to stderr with its host and port.
    TCli both = Run({"rig", "status"});
    EXPECT_EQ(both.Wait(), 1);
    EXPECT_EQ(both.out, dummy + "\nradio=2 status=offline\n");
    EXPECT_NE(both.err.find("radio 2: Ingen anslutning till 127.0.0.1:" + std::to_string(none)),
              std::string::npos)
        << both.err;

    // Asking only for radio 1 leaves out the offline radio, so the exit drops to 0.
    TCli first = Run({"rig", "status", "--radio", "1"});
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(first.out, dummy + "\n");
    TCli second = Run({"rig", "status", "--radio", "2"});
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_EQ(second.out, "radio=2 status=offline\n");

    // The line as the rig moves: band and frequency text, split, RIT and mode.
    struct Case {
        std::vector<std::string> Commands;
        std::string Values;
    };
    // The cases run in order on the same dummy rig, and what one sets carries into the next. RIT
    // -120 is cleared by "J 0", and the split set on VFOB in the fourth case is turned off by "S 0
    // VFOA" in the fifth. PKTUSB at 7.3 MHz is expected as mode DIG with band "---". A 10368 MHz
    // frequency is expected with an empty band field.
    const std::vector<Case> cases{
        {{"F 3525000", "M CWR 0"}, "rx=3525000 tx=3525000 rit=0 mode=CW band=80 qrg=3.525.00"},
        {{"F 7150000", "M LSB 0", "J -120"},
         "rx=7150000 tx=7150000 rit=-120 mode=LSB band=40 qrg=7.150.00"},
        {{"F 7300000", "M PKTUSB 0", "J 0"},
         "rx=7300000 tx=7300000 rit=0 mode=DIG band=--- qrg=7.300.00"},
        {{"F 14025000", "S 1 VFOB", "I 14030000", "M USB 0"},
         "rx=14025000 tx=14030000 rit=0 mode=USB band=20 qrg=14.025.00"},
        {{"S 0 VFOA", "F 1296200000", "M AM 0"},
         "rx=1296200000 tx=1296200000 rit=0 mode=AM band=02 qrg=1296.200.00"},
        {{"F 10368000000", "M FM 0"},
         "rx=10368000000 tx=10368000000 rit=0 mode=FM band= qrg=10368.000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Values);
        // Each command is sent to the dummy rig through rigctl before the CLI reads the state
        // back.
        for (const std::string& command : c.Commands)
            ASSERT_TRUE(test::Rigctl(rig.Port(), command)) << command;
        TCli status = Run({"rig", "status", "--radio", "1"});
        EXPECT_EQ(status.Wait(), 0);
        EXPECT_EQ(status.out, OnlineLine(1, c.Values) + "\n");
    }
}

// Radio 1's server is frozen while radio 2's answers.
TEST_F(RigCli, StatusEndsInTimeWhileAServerIsFrozen) {
    test::TRigctldProcess frozen, rig;
    Profile(frozen.Port(), rig.Port());
    frozen.Freeze();
    const auto start = Clock::now();
    TCli status = Run({"rig", "status"});
    EXPECT_EQ(status.Wait(), 1);
    // The frozen radio must not hold up the whole run. The 3 s bound leaves room above the 1 s
    // answer limit named on stderr.
    EXPECT_LT(Clock::now() - start, 3s);
    EXPECT_EQ(status.out,
              "radio=1 status=offline\n" +
                  OnlineLine(2, "rx=145000000 tx=145000000 rit=0 mode=FM band=2 qrg=145.000.00") +
                  "\n");
    EXPECT_NE(status.err.find("radio 1: Inget svar inom 1 s"), std::string::npos) << status.err;
    frozen.Thaw();
}

TEST_F(RigCli, WritesAreReadBackAtTheRig) {
    test::TRigctldProcess rig1, rig2;
    Profile(rig1.Port(), rig2.Port());
    struct Case {
        std::string Mode;
        std::string Token;
    };
    // Each mode name is expected to become the matching rigctl mode token. The lowercase "fm" is
    // accepted as FM.
    for (const Case& c :
         {Case{"CW-U", "CW"}, Case{"CW-L", "CWR"}, Case{"SSB-U", "USB"}, Case{"SSB-L", "LSB"},
          Case{"DATA-U", "PKTUSB"}, Case{"DATA-L", "PKTLSB"}, Case{"AM", "AM"}, Case{"fm", "FM"}}) {
        SCOPED_TRACE(c.Mode);
        TCli mode = Run({"rig", "mode", c.Mode});
        EXPECT_EQ(mode.Wait(), 0) << mode.err;
        // "m" answers with the mode and then a passband line. The substring keeps the token and
        // its newline, so "LSB" is compared as "LSB\n" and the passband is ignored.
        EXPECT_EQ(test::Rigctl(rig1.Port(), "m").value_or("").substr(0, c.Token.size() + 1),
                  c.Token + "\n");
    }
    // Split is turned on first, so the read of "s" below shows that setting the frequency leaves
    // the rig unsplit on VFOA.
    ASSERT_TRUE(test::Rigctl(rig1.Port(), "S 1 VFOB"));
    TCli freq = Run({"rig", "freq", "3525000"});
    EXPECT_EQ(freq.Wait(), 0) << freq.err;
    EXPECT_EQ(test::Rigctl(rig1.Port(), "f"), "3525000\n");
    EXPECT_EQ(test::Rigctl(rig1.Port(), "s"), "0\nVFOA\n");

    // Radio 2 only when asked for; radio 1 keeps its frequency.
    TCli second = Run({"rig", "freq", "1396000000", "--radio", "2"});
    EXPECT_EQ(second.Wait(), 0) << second.err;
    EXPECT_EQ(test::Rigctl(rig2.Port(), "f"), "1396000000\n");
    EXPECT_EQ(test::Rigctl(rig1.Port(), "f"), "3525000\n");
    TCli lowest = Run({"rig", "mode", "SSB-L", "--radio", "2"});
    EXPECT_EQ(lowest.Wait(), 0) << lowest.err;
    EXPECT_EQ(test::Rigctl(rig2.Port(), "m").value_or("").substr(0, 4), "LSB\n");
}

TEST_F(RigCli, OfflineOrRefusingRadioExitsOneWithTheReason) {
    test::TFakeRigctld refusing;
    // Only set_freq gets a scripted refusal, so the mode command on the same fake is expected to
    // succeed.
    refusing.Answer("set_freq", {"set_freq: 3525000\nRPRT -1\n"});
    const int none = test::FreeLoopbackPort();
    Profile(refusing.Port(), none);

    TCli refused = Run({"rig", "freq", "3525000"});
    EXPECT_EQ(refused.Wait(), 1);
    // The whole stderr line is compared. It names the radio, the command as sent with its leading
    // backslash, and the RPRT code with its text.
    EXPECT_EQ(refused.err,
              "tarvo-cli: radio 1: Fel från rigctld på \\set_freq 3525000 (RPRT -1: ogiltig "
              "parameter)\n");
    TCli accepted = Run({"rig", "mode", "CW-U"});
    EXPECT_EQ(accepted.Wait(), 0) << accepted.err;

    // For an unreachable radio, the error wraps the same connection message that status prints.
    TCli offline = Run({"rig", "mode", "CW-U", "--radio", "2"});
    EXPECT_EQ(offline.Wait(), 1);
    EXPECT_EQ(offline.err, "tarvo-cli: radio 2: Radion är inte ansluten: Ingen anslutning till "
                           "127.0.0.1:" +
                               std::to_string(none) + "\n");
}

TEST_F(RigCli, BadArgumentsExitTwoAndSendNothing) {
    test::TFakeRigctld rig1, rig2;
    Profile(rig1.Port(), rig2.Port());
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    };
    // Every case is rejected before any radio is contacted. Note that "-3525000" is taken as an
    // unknown flag rather than a frequency, and that 10368000000 is refused for freq even though
    // status can show that frequency.
    const std::vector<Case> cases{
        {{"rig", "freq", "99999"}, "ogiltig frekvens 99999"},
        {{"rig", "freq", "1396000001"}, "ogiltig frekvens 1396000001"},
        {{"rig", "freq", "3525000.5"}, "ogiltig frekvens 3525000.5"},
        {{"rig", "freq", "3.525"}, "ogiltig frekvens 3.525"},
        {{"rig", "freq", "-3525000"}, "okänd flagga -3525000"},
        {{"rig", "freq", "10368000000"}, "ogiltig frekvens 10368000000"},
        {{"rig", "freq", ""}, "ogiltig frekvens "},
        {{"rig", "freq"}, "rig freq tar ett värde"},
        {{"rig", "freq", "3525000", "7000000"}, "rig freq tar ett värde"},
        {{"rig", "mode", "USB"}, "okänt trafiksätt USB"},
        {{"rig", "mode", "CW-X"}, "okänt trafiksätt CW-X"},
        {{"rig", "mode", "SSB-U", "--radio", "3"}, "ogiltig radio 3"},
        {{"rig", "freq", "3525000", "--radio", "0"}, "ogiltig radio 0"},
        {{"rig", "freq", "3525000", "--radio"}, "--radio saknar värde"},
        {{"rig", "freq", "3525000", "--seconds", "1"}, "okänd flagga --seconds"},
        {{"rig", "status", "--radio", "two"}, "ogiltig radio two"},
        {{"rig", "status", "now"}, "rig status tar inga värden"},
        {{"rig", "watch", "--seconds", "0"}, "ogiltig tid 0"},
        {{"rig", "watch", "--seconds", "nan"}, "ogiltig tid nan"},
        {{"rig", "tune", "3525000"}, "okänt rig-kommando tune"},
        {{"rig"}, "rig tar ett kommando"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        TCli cli = Run(c.Args);
        EXPECT_EQ(cli.Wait(), 2);
        EXPECT_TRUE(cli.err.starts_with("tarvo-cli: " + c.Message)) << cli.err;
        EXPECT_EQ(cli.out, "");
    }
    // Both fakes are checked after all the cases, which proves that no bad command reached either
    // server.
    EXPECT_TRUE(rig1.Received().empty());
    EXPECT_TRUE(rig2.Received().empty());
}

TEST_F(RigCli, WatchPrintsALinePerChangeUntilTerminated) {
    test::TRigctldProcess rig;
    Profile(rig.Port(), test::FreeLoopbackPort());
    const double started = MonotonicSeconds();
    TCli watch = Run({"rig", "watch", "--radio", "1"});
    // Counts output lines by their newlines. Each wait below asks for one more line than the step
    // before.
    const auto lines = [](const std::string& text) {
        return static_cast<std::size_t>(std::ranges::count(text, '\n'));
    };
    // The first line shows the initial state. Each change after it must show up within 1 s, which
    // is several 250 ms polls.
    ASSERT_TRUE(watch.ReadUntil([&](const std::string& o) { return lines(o) >= 1; }, 2s));
    const double firstSeen = MonotonicSeconds();
    ASSERT_TRUE(test::Rigctl(rig.Port(), "F 14025000"));
    ASSERT_TRUE(watch.ReadUntil([&](const std::string& o) { return lines(o) >= 2; }, 1s));
    ASSERT_TRUE(test::Rigctl(rig.Port(), "M USB 0"));
    ASSERT_TRUE(watch.ReadUntil([&](const std::string& o) { return lines(o) >= 3; }, 1s));
    // Nothing without a change.
    EXPECT_FALSE(watch.ReadUntil([&](const std::string& o) { return lines(o) >= 4; }, 800ms));
    watch.Signal(SIGTERM);
    const auto stopped = Clock::now();
    // SIGTERM ends watch with exit 0, and within 1 s.
    EXPECT_EQ(watch.Wait(2s), 0);
    EXPECT_LT(Clock::now() - stopped, 1s);

    // Each line is a timestamp with six decimals, a space, then the status line. Group 1 is the
    // time and group 2 the status text.
    const std::regex line(R"((\d+\.\d{6}) (radio=1 status=online .*)\n)");
    std::vector<std::string> shown;
    std::vector<double> times;
    for (std::sregex_iterator m(watch.out.begin(), watch.out.end(), line), end; m != end; ++m) {
        times.push_back(std::stod((*m)[1]));
        shown.push_back((*m)[2]);
    }
    ASSERT_EQ(shown.size(), 3u) << watch.out;
    EXPECT_EQ(shown[0], OnlineLine(1, "rx=145000000 tx=145000000 rit=0 mode=FM band=2 "
                                      "qrg=145.000.00"));
    EXPECT_EQ(shown[1], OnlineLine(1, "rx=14025000 tx=14025000 rit=0 mode=FM band=20 "
                                      "qrg=14.025.00"));
    EXPECT_EQ(shown[2], OnlineLine(1, "rx=14025000 tx=14025000 rit=0 mode=USB band=20 "
                                      "qrg=14.025.00"));
    // The times are CLOCK_MONOTONIC's, as this process reads it.
    EXPECT_GE(times[0], started);
    EXPECT_LE(times[0], firstSeen);
    EXPECT_LT(times[0], times[1]);
    EXPECT_LT(times[1], times[2]);
}

// Radio 1's port is unused, so radio 1 is offline and radio 2 online.
TEST_F(RigCli, WatchEndsAfterItsSecondsWithALineForEachRadio) {
    test::TRigctldProcess rig;
    Profile(test::FreeLoopbackPort(), rig.Port());
    const auto start = Clock::now();
    TCli watch = Run({"rig", "watch", "--seconds", "1.5"});
    EXPECT_EQ(watch.Wait(4s), 0);
    const auto took = Clock::now() - start;
    // Watch must run the full 1.5 s. The 2.5 s limit allows for start-up and the end of a poll.
    EXPECT_GE(took, 1500ms);
    EXPECT_LT(took, 2500ms);
    EXPECT_TRUE(
        std::regex_search(watch.out, std::regex(R"((^|\n)\d+\.\d{6} radio=1 status=offline\n)")))
        << watch.out;
    EXPECT_TRUE(
        std::regex_search(watch.out, std::regex(R"((^|\n)\d+\.\d{6} radio=2 status=online )")))
        << watch.out;
    // Exactly two lines, one per radio: an unchanged state is never printed twice.
    EXPECT_EQ(std::ranges::count(watch.out, '\n'), 2) << watch.out;

    // SIGINT ends it as well.
    TCli interrupted = Run({"rig", "watch", "--radio", "2", "--seconds", "30"});
    // One line of output shows that watch is running before the signal is sent.
    ASSERT_TRUE(interrupted.ReadUntil([](const std::string& o) { return !o.empty(); }, 2s));
    interrupted.Signal(SIGINT);
    EXPECT_EQ(interrupted.Wait(2s), 0);
}

} // namespace
} // namespace tarvo
