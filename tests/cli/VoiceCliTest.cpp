// tarvo-cli voice-record and voice-play against the private sound server the test runs
// under: what is played on its default output is heard back on its default input.
#include "audio/WavHeader.h"
#include "support/CliProcess.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the built CLI with the given arguments. The caller's environment entries come first, then
// TARVO_HOME and TARVO_DATA_DIR, so every run uses the test's home folder.
struct TCli : test::TCliProcess {
    TCli(const fs::path& home, const std::vector<std::string>& args,
         std::vector<std::string> env = {})
        : TCliProcess(TARVO_CLI, args, With(home, std::move(env))) {}
    static std::vector<std::string> With(const fs::path& home, std::vector<std::string> env) {
        env.push_back("TARVO_HOME=" + home.string());
        env.push_back("TARVO_DATA_DIR=" TARVO_DATA_DIR);
        return env;
    }
};

// One line of voice-play: milliseconds, what, and the rest.
struct Event {
    long Ms;
    std::string What;
    std::vector<std::string> Rest;
};

// Splits stdout into lines and each line at TABs. Lines with fewer than two fields are skipped.
// The first field must be a number, since stol throws otherwise, and fields after the second go to
// Rest.
std::vector<Event> Events(const std::string& out) {
    std::vector<Event> events;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        if (fields.size() < 2)
            continue;
        events.push_back({std::stol(fields[0]), fields[1], {fields.begin() + 2, fields.end()}});
    }
    return events;
}

class VoiceCli : public ::testing::Test {
protected:
    // Wipes and rebuilds the home folder so no recording outlives its test. The main ini points
    // the user profile at Profiles\voice.pro.
    void SetUp() override {
        home_ = test::TestFolder("home");
        fs::remove_all(home_);
        fs::create_directories(home_ / "Profiles");
        fs::create_directories(home_ / "IniFiles");
        std::ofstream(home_ / "IniFiles" / "mt_main.ini")
            << "[User]\r\nProfil=Profiles\\voice.pro\r\n";
    }

    // Slot 1 names the file Record makes, slot 2 is empty, and slot 3 names a file that is never
    // recorded. The port address and the PTT flag come from the arguments. Tests rewrite this file
    // before each play.
    void Profile(bool ptt, const std::string& lpt = "890") {
        std::ofstream(home_ / "Profiles" / "voice.pro")
            << "[CW]\r\nLPTBase=" << lpt << "\r\n[VoiceKey]\r\nFKey1=cq.wav\r\nFKey2=\r\n"
            << "FKey3=saknas.wav\r\nVKEnabled=1\r\nVKPTT=" << (ptt ? 1 : 0) << "\r\n";
    }

    // Records the message of slot 1, `seconds` long; its playing time in ms.
    long Record(int seconds) {
        // Records to cq.wav for `seconds` with "--format" 3. The checks then require 8000 Hz,
        // 16-bit mono audio and at least 8000 frames per second asked for.
        TCli record(home_, {"voice-record", "cq.wav", std::to_string(seconds), "--format", "3"});
        EXPECT_EQ(record.Wait(60s), 0) << record.err;
        const fs::path file = home_ / "AudioFiles" / "cq.wav";
        EXPECT_EQ(record.out, file.string() + "\n");
        const TWavInfo info = ReadWavInfo(file);
        EXPECT_TRUE(info.Ok()) << info.Error;
        EXPECT_EQ(info.Format.SampleRate, 8000u);
        EXPECT_EQ(info.Format.BitsPerSample, 16u);
        EXPECT_EQ(info.Format.Channels, 1u);
        EXPECT_GE(info.Frames, 8000u * static_cast<unsigned>(seconds));
        // Integer division: 8000 frames give 1000 ms, and 8004 frames give 1000 ms as well.
        return static_cast<long>(info.Frames * 1000 / 8000);
    }

    fs::path home_;
};

// A play with PTT gives exactly four events: start with the file and its length, two port writes,
// then end. The gap between the two port writes must cover the whole recorded length.
TEST_F(VoiceCli, PttIsOnWhileTheWholeMessagePlaysAndOffAfterIt) {
    const long length = Record(1);
    Profile(true);
    TCli play(home_, {"voice-play", "1"});
    ASSERT_EQ(play.Wait(60s), 0) << play.err;
    const std::vector<Event> e = Events(play.out);
    ASSERT_EQ(e.size(), 4u) << play.out;
    EXPECT_EQ(e[0].What, "start");
    EXPECT_EQ(e[0].Rest, (std::vector<std::string>{(home_ / "AudioFiles" / "cq.wav").string(),
                                                   std::to_string(length)}));
    EXPECT_EQ(e[1].What, "port");
    EXPECT_EQ(e[1].Rest, (std::vector<std::string>{"890", "13"}));
    EXPECT_EQ(e[2].What, "port");
    EXPECT_EQ(e[2].Rest, (std::vector<std::string>{"890", "8"}));
    EXPECT_EQ(e[3].What, "end");
    // PTT drops only once the tail has been heard.
    EXPECT_GE(e[2].Ms - e[1].Ms, length);
    EXPECT_LE(e[0].Ms, e[1].Ms);
    EXPECT_LE(e[2].Ms, e[3].Ms);
}

TEST_F(VoiceCli, StopAfterLetsPttGoEarly) {
    const long length = Record(3);
    Profile(true);
    // With --stop-after 300 on a message of at least 3000 ms, the second port write must come at
    // least 299 ms after start and before the full length.
    TCli play(home_, {"voice-play", "1", "--stop-after", "300"});
    ASSERT_EQ(play.Wait(60s), 0) << play.err;
    const std::vector<Event> e = Events(play.out);
    ASSERT_EQ(e.size(), 4u) << play.out;
    EXPECT_EQ(e[2].Rest, (std::vector<std::string>{"890", "8"}));
    // Both times are truncated to the millisecond.
    EXPECT_GE(e[2].Ms - e[0].Ms, 299);
    EXPECT_LT(e[2].Ms - e[0].Ms, length);
    EXPECT_EQ(e[3].What, "end");
}

// PTT is on only for the "LPT1" case. A slot with no file gives no events and exit 0, and a
// missing file gives exit 1. With the address "LPT1", stderr names it, and start and end still
// come without a port write. Slot 11 exits with 2.
TEST_F(VoiceCli, WithoutPttAnEmptySlotOrAMissingFileNoPortIsWritten) {
    Record(1);
    struct Case {
        std::string slot;
        std::string lpt;
        int exit;
        std::vector<std::string> whats;
    };
    for (const Case& c : {Case{"1", "890", 0, {"start", "end"}}, Case{"2", "890", 0, {}},
                          Case{"3", "890", 1, {}}, Case{"1", "LPT1", 0, {"start", "end"}}}) {
        Profile(c.lpt != "890", c.lpt);
        TCli play(home_, {"voice-play", c.slot});
        EXPECT_EQ(play.Wait(60s), c.exit) << c.slot << play.err;
        std::vector<std::string> whats;
        for (const Event& e : Events(play.out))
            whats.push_back(e.What);
        EXPECT_EQ(whats, c.whats) << c.slot << " " << c.lpt;
        // A bad address is told, and the message plays all the same.
        if (c.lpt != "890") {
            EXPECT_NE(play.err.find("LPT1"), std::string::npos) << play.err;
        }
    }
    TCli usage(home_, {"voice-play", "11"});
    EXPECT_EQ(usage.Wait(), 2);
}

// Without a sound server both commands say so and fail; nothing waits for a device.
TEST_F(VoiceCli, WithoutASoundServerBothCommandsFailWithAMessage) {
    Record(1);
    Profile(true);
    // Points the sound client at a socket that does not exist. The recording made before this
    // still lets voice-play reach the sound server, so both commands must fail there, with exit 1,
    // text on stderr and no port line.
    const std::vector<std::string> noServer{"PULSE_SERVER=unix:/nowhere/native"};
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"voice-record", "ny.wav", "1"},
          std::vector<std::string>{"voice-play", "1"}}) {
        TCli cli(home_, args, noServer);
        EXPECT_EQ(cli.Wait(60s), 1) << args[0];
        EXPECT_FALSE(cli.err.empty()) << args[0];
        EXPECT_EQ(cli.out.find("port"), std::string::npos) << cli.out;
    }
}

} // namespace
} // namespace tarvo
