// tarvo-cli spots listen: the real binary in a program folder of the test's own, fed
// through the real spot socket by the program's own sender.
#include "platform/SpotSocket.h"
#include "spots/SpotRecord.h"
#include "support/CliProcess.h"
#include "support/TestFolder.h"
#include "text/Cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// tarvo-cli with a program folder of its own and the given extra environment.
struct TCli : test::TCliProcess {
    TCli(const fs::path& home, const std::vector<std::string>& args,
         const std::vector<std::string>& extraEnv = {})
        : TCliProcess(TARVO_CLI, args, Env(home, extraEnv)) {}
    // The extra variables come first, and the program folder and data folder are appended after
    // them.
    static std::vector<std::string> Env(const fs::path& home, std::vector<std::string> env) {
        env.push_back("TARVO_HOME=" + home.string());
        env.push_back("TARVO_DATA_DIR=" TARVO_DATA_DIR);
        return env;
    }
};

// Polls every 5 ms until the path exists or the time is up. symlink_status makes a socket file
// count as existing. The last check runs after the deadline, so a path that appears at the end
// still counts.
bool AppearsWithin(const fs::path& path, Clock::duration timeout = 5s) {
    const auto until = Clock::now() + timeout;
    while (!fs::exists(fs::symlink_status(path)) && Clock::now() < until)
        std::this_thread::sleep_for(5ms);
    return fs::exists(fs::symlink_status(path));
}

// Call, Time, Freq, Spotter, Dist, Bearing, Country, Band; the text given in UTF-8.
Bytes Spot(const std::array<std::string, 8>& utf8) {
    // Each field is converted from UTF-8 to Windows-1252 before it is encoded. This is why "Åland"
    // and "Curaçao" are expected back as UTF-8 in the printed lines.
    TSpotRecord r;
    for (std::size_t i = 0; i < 8; ++i)
        r.Fields[i] = Utf8ToCp1252(utf8[i]);
    const auto d = SpotDatagram(r);
    return {d.begin(), d.end()};
}

// Builds the expected output line: the outcome, then all eight fields, each after a tab.
std::string Line(const std::string& outcome, const std::array<std::string, 8>& fields) {
    std::string line = outcome;
    for (const std::string& f : fields)
        line += "\t" + f;
    return line + "\n";
}

class SpotsCli : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = test::TestFolder("home");
        // Clears the whole test folder, not just home, so a socket file left by an earlier run
        // cannot get in the way.
        fs::remove_all(test::TestFolder());
        fs::create_directories(home_);
        // The socket lives in the test's own folder, and the assertion below keeps its path within
        // the 107-byte limit.
        socket_ = test::TestFolder("s.sock");
        // A Unix socket's path holds at most 107 bytes.
        ASSERT_LT(socket_.native().size(), 108u) << socket_;
    }

    // The current profile, as the program writes it, with the spot filter's ticks.
    void Profile(const std::string& cluster) {
        fs::create_directories(home_ / "Profiles");
        fs::create_directories(home_ / "IniFiles");
        std::ofstream(home_ / "Profiles" / "spots.pro") << "[User]\r\nCall=SM5XYZ\r\n[Cluster]\r\n"
                                                        << cluster;
        std::ofstream(home_ / "IniFiles" / "mt_main.ini")
            << "[User]\r\nProfil=Profiles\\spots.pro\r\n";
    }

    TCli Listen(std::vector<std::string> options) {
        // Every listener is pointed at this test's socket path, and the caller's options follow
        // it.
        std::vector<std::string> args{"spots", "listen", "--socket", socket_.string()};
        args.insert(args.end(), options.begin(), options.end());
        return TCli(home_, args);
    }

    // Sends through the program's own sender, so the datagrams take the same path they take in
    // use.
    bool Send(const Bytes& datagram) { return TSpotSender().Send(socket_, datagram); }

    fs::path home_, socket_;
};

TEST_F(SpotsCli, PrintsWhatBecomesOfEachDatagramAtOnce) {
    Profile("b6=0\r\n"); // 15 m unticked, the rest by default ticked
    const std::array<std::string, 8> dx{"OH0Z", "1234Z", "14025.0", "SM5ABC",
                                        "1234", "45",    "Åland",   "20"};
    // Returns a copy of the base spot with one field changed.
    const auto with = [&dx](std::size_t field, const std::string& text) {
        auto f = dx;
        f[field] = text;
        return f;
    };
    // A length byte above the field's maximum reads as the maximum.
    Bytes overlong = Spot(with(0, "ABCDEFGHIJKL"));
    // Offset 0 is the datagram's kind byte, so 1 + 0 is the first byte of the record. The name
    // stays whole in the output despite the raised length byte.
    overlong[1 + 0] = 200;
    Bytes countryFull = Spot(with(6, "Republic of Curaçao!"));
    // As above, the 1 skips the kind byte. The country text is expected back whole after this byte
    // is set to 255.
    countryFull[1 + 62] = 255;

    // The distance "x" is not a number and the band 15 is unticked. Filtering has to win over the
    // number check, so this spot must come out filtered, not refused.
    auto badOn15 = with(4, "x");
    badOn15[7] = "15";

    struct Case {
        std::string What;
        Bytes Datagram;
        std::string Expected;
    };
    // The distance and bearing must be whole numbers or empty, or the spot is refused. A padded
    // band still matches its code. TAB, CR and LF inside a field are printed as single spaces.
    const std::vector<Case> cases{
        {"stored, Windows-1252 as UTF-8", Spot(dx), Line("stored", dx)},
        {"unticked band", Spot(with(7, "15")), Line("filtered", with(7, "15"))},
        {"band padded", Spot(with(7, " 20 ")), Line("stored", with(7, " 20 "))},
        {"empty band", Spot(with(7, "")), Line("filtered", with(7, ""))},
        {"distance not whole", Spot(with(4, "12a")), Line("refused", with(4, "12a"))},
        {"bearing not whole", Spot(with(5, "4.5")), Line("refused", with(5, "4.5"))},
        {"no distance or bearing", Spot(with(4, "")), Line("stored", with(4, ""))},
        {"filter before number check", Spot(badOn15), Line("filtered", badOn15)},
        {"TAB CR LF as blanks", Spot(with(6, "A\tB\rC\nD")), Line("stored", with(6, "A B C D"))},
        {"length above maximum", overlong, Line("stored", with(0, "ABCDEFGHIJKL"))},
        {"country at its maximum", countryFull, Line("stored", with(6, "Republic of Curaçao!"))},
        {"text", Bytes{0, 'D', 'X', ' ', 'd', 'e', 0}, "ignored\ttext\n"},
        {"unknown kind", Bytes{7, 1, 2, 3}, "ignored\tokänd typ 7\n"},
        {"short record", Bytes(51, 2), "ignored\tspot med 50 byte\n"},
        {"oversized record",
         [] {
             // Kind byte 2 followed by 99999 record bytes, just as Bytes(51, 2) above is kind 2
             // with 50 record bytes. In both cases the message counts only the bytes after the
             // kind byte.
             Bytes b(100'000, 'x');
             b[0] = 2;
             return b;
         }(),
         "ignored\tspot med 99999 byte\n"},
        {"empty", Bytes{}, "ignored\ttomt datagram\n"},
        {"after all that, still listening", Spot(dx), Line("stored", dx)},
    };

    // The count equals the number of cases, so the listener ends by itself right after the last
    // datagram.
    TCli listen = Listen({"--count", std::to_string(cases.size())});
    ASSERT_TRUE(AppearsWithin(socket_)) << listen.err;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].What);
        // Remembers where output stood before this send, so only the new line is compared with the
        // expected one.
        const std::size_t before = listen.out.size();
        ASSERT_TRUE(Send(cases[i].Datagram));
        // Each line is there before the next datagram is sent: flushed at once.
        ASSERT_TRUE(listen.ReadLines(i + 1)) << listen.out;
        EXPECT_EQ(listen.out.substr(before), cases[i].Expected);
    }
    // The count reached, it ends by itself and takes its socket file along.
    EXPECT_EQ(listen.Wait(), 0) << listen.err;
    // The socket file is gone after the listener exits.
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket_)));
    EXPECT_EQ(listen.err, "");
}

TEST_F(SpotsCli, OnlyWholeBandCodesOfTheFilterPass) {
    // Only 160 m ticked: "6", "16" and "60" are in its text but are no code of it.
    std::string ticks = "b0=1\r\n";
    // Bands 1 to 14 are unticked explicitly, leaving b0 the only ticked band out of 15.
    for (int b = 1; b <= 14; ++b)
        ticks += "b" + std::to_string(b) + "=0\r\n";
    Profile(ticks);
    const std::vector<std::pair<std::string, std::string>> bands{
        {"160", "stored"}, {"6", "filtered"},  {"16", "filtered"}, {"60", "filtered"},
        {"0", "filtered"}, {"160 ", "stored"}, {"20", "filtered"}, {"1600", "filtered"}};
    // All eight spots are sent without waiting in between. The whole output is compared once the
    // count has ended the listener.
    TCli listen = Listen({"--count", std::to_string(bands.size())});
    ASSERT_TRUE(AppearsWithin(socket_)) << listen.err;
    std::string expected;
    for (const auto& [band, outcome] : bands) {
        const std::array<std::string, 8> f{"SM7X", "0001Z", "1830.0", "DL1A",
                                           "800",  "200",   "Sweden", band};
        ASSERT_TRUE(Send(Spot(f)));
        expected += Line(outcome, f);
    }
    EXPECT_EQ(listen.Wait(), 0) << listen.err;
    EXPECT_EQ(listen.out, expected);
}

TEST_F(SpotsCli, TimeoutEndsWithExitZero) {
    const auto start = Clock::now();
    // Without a count, only the 0.5 s timeout ends the listener.
    TCli listen = Listen({"--timeout", "0.5"});
    ASSERT_TRUE(AppearsWithin(socket_)) << listen.err;
    EXPECT_EQ(listen.Wait(), 0) << listen.err;
    const auto took = Clock::now() - start;
    // The lower bound of 450 ms leaves a little room below the 0.5 s timeout for clock
    // differences.
    EXPECT_GE(took, 450ms);
    EXPECT_LT(took, 4s);
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket_)));
    EXPECT_EQ(listen.out, "");
}

TEST_F(SpotsCli, SignalsEndWithExitZeroAndTakeTheSocketFile) {
    // Four runs in all: each signal, both right after binding and after one datagram.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // At once after binding, and after a datagram while waiting for the next.
        for (const bool afterOne : {false, true}) {
            TCli listen = Listen({});
            ASSERT_TRUE(AppearsWithin(socket_)) << listen.err;
            if (afterOne) {
                // A datagram of kind 7 is only reported as ignored. Reading its line proves the
                // listener was back waiting for the next datagram when the signal came.
                ASSERT_TRUE(Send(Bytes{7}));
                ASSERT_TRUE(listen.ReadLines(1));
            }
            listen.Signal(signal);
            EXPECT_EQ(listen.Wait(), 0) << listen.err;
            EXPECT_FALSE(fs::exists(fs::symlink_status(socket_)));
        }
    }
}

TEST_F(SpotsCli, ASecondListenerIsTurnedAway) {
    TCli first = Listen({"--count", "1"});
    ASSERT_TRUE(AppearsWithin(socket_)) << first.err;
    TCli second = Listen({"--count", "1"});
    // The second listener ends with exit 1 and names the socket path that is already in use.
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(second.err.find("tarvo-cli: en annan mottagare lyssnar redan på " + socket_.string()),
              std::string::npos)
        << second.err;
    // The first one keeps its socket.
    ASSERT_TRUE(Send(Bytes{7}));
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(first.out, "ignored\tokänd typ 7\n");
}

TEST_F(SpotsCli, BadArgumentsExitTwoWithTheUsage) {
    const std::vector<std::vector<std::string>> cases{
        {},
        {"hear"},
        {"listen", "--count", "x"},
        {"listen", "--count", "0"},
        {"listen", "--count", "-3"},
        {"listen", "--count"},
        {"listen", "--timeout", "soon"},
        {"listen", "--timeout", "0"},
        {"listen", "--timeout", "1e3"},
        {"listen", "--loud"},
        {"listen", "extra"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> all{"spots"};
        all.insert(all.end(), args.begin(), args.end());
        // Only the listen cases get --socket. The check that the socket file never appears is
        // therefore made against this test's path.
        if (!args.empty() && args[0] == "listen") {
            all.emplace_back("--socket");
            all.emplace_back(socket_.string());
        }
        SCOPED_TRACE(::testing::PrintToString(all));
        TCli cli(home_, all);
        EXPECT_EQ(cli.Wait(), 2);
        EXPECT_TRUE(cli.err.starts_with("tarvo-cli: ")) << cli.err;
        // Every bad call prints the usage text, which contains the listen synopsis.
        EXPECT_NE(cli.err.find("spots listen [--socket"), std::string::npos) << cli.err;
        EXPECT_EQ(cli.out, "");
        EXPECT_FALSE(fs::exists(fs::symlink_status(socket_)));
    }
}

// A new user: no program folder yet, no profile, no options but the count; the socket
// lies where the companion looks for it, private, and every band passes.
TEST_F(SpotsCli, NewUserListensAtTheRuntimePlace) {
    const fs::path runtime = test::TestFolder("run");
    fs::create_directories(runtime);
    // The runtime folder is owner-only, as the test sets up with owner_all.
    fs::permissions(runtime, fs::perms::owner_all);
    const fs::path place = runtime / "tarvo" / "spots.sock";
    ASSERT_LT(place.native().size(), 108u) << place;
    const fs::path fresh = test::TestFolder("fresh-home");
    // No socket is given and the fresh home is never created. The socket path therefore comes from
    // XDG_RUNTIME_DIR alone.
    TCli listen(fresh, {"spots", "listen", "--count", "1"},
                {"XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_TRUE(AppearsWithin(place)) << listen.err;

    struct stat folder {
    }, sock{};
    ASSERT_EQ(lstat(place.parent_path().c_str(), &folder), 0);
    ASSERT_EQ(lstat(place.c_str(), &sock), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    // The created tarvo folder must be 0700, and the socket inside it must be 0600.
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_TRUE(S_ISSOCK(sock.st_mode));
    EXPECT_EQ(sock.st_mode & 07777, 0600u);

    // Band "6" is stored because, without a profile, no band is filtered out.
    const std::array<std::string, 8> f{"VK9X", "2359Z", "50313.0",      "JA1ABC",
                                       "6512", "130",   "Christmas I.", "6"};
    ASSERT_TRUE(TSpotSender().Send(place, Spot(f)));
    EXPECT_EQ(listen.Wait(), 0) << listen.err;
    EXPECT_EQ(listen.out, Line("stored", f));
    // stderr carries exactly one notice: that there is no current profile and that every band
    // passes.
    EXPECT_EQ(listen.err, "tarvo-cli: ingen aktuell profil; alla band släpps igenom\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(place)));
}

} // namespace
} // namespace tarvo
