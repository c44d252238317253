// tarvo-cli spots listen: the real binary in a program folder of the test's own, fed
// through the real spot socket by the program's own sender.
#include "platform/SpotSocket.h"
#include "spots/SpotRecord.h"
#include "support/TestFolder.h"
#include "text/Cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// tarvo-cli with a program folder of its own and the given extra environment, its output
// gathered as it comes.
class TCli {
public:
    TCli(const fs::path& home, const std::vector<std::string>& args,
         const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> env{"TARVO_HOME=" + home.string(),
                                     "TARVO_DATA_DIR=" TARVO_DATA_DIR};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view v(*e);
            if (!v.starts_with("TARVO_") && !v.starts_with("XDG_RUNTIME_DIR="))
                env.emplace_back(v);
        }
        std::vector<std::string> argv{TARVO_CLI};
        argv.insert(argv.end(), args.begin(), args.end());
        std::array<int, 2> out{}, err{};
        if (pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, out[1], 1);
        posix_spawn_file_actions_adddup2(&files, err[1], 2);
        posix_spawn(&pid_, TARVO_CLI, &files, nullptr, Pointers(argv).data(), Pointers(env).data());
        posix_spawn_file_actions_destroy(&files);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~TCli() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }

    // Reads until the standard output holds `lines` lines or the time is up.
    bool ReadLines(std::size_t lines, Clock::duration timeout = 5s) {
        const auto until = Clock::now() + timeout;
        while (std::ranges::count(out, '\n') < static_cast<std::ptrdiff_t>(lines)) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
            if (left <= 0ms || !ReadSome(static_cast<int>(left.count())))
                return false;
        }
        return true;
    }
    // Its exit code, or -1 when it did not end by itself in time.
    int Wait(Clock::duration timeout = 10s) {
        const auto until = Clock::now() + timeout;
        while (Clock::now() < until && ReadSome(10)) {
        }
        int status = 0;
        const pid_t pid = std::exchange(pid_, -1);
        bool ended = false;
        while (!(ended = waitpid(pid, &status, WNOHANG) == pid) && Clock::now() < until)
            std::this_thread::sleep_for(2ms);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        while (ReadSome(0)) {
        }
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Signal(int signal) { kill(pid_, signal); }

    std::string out, err;

private:
    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (std::string& s : strings)
            p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    }
    // False once both outputs have ended or nothing came in time.
    bool ReadSome(int millis) {
        std::array<pollfd, 2> fds{{{out_, POLLIN, 0}, {err_, POLLIN, 0}}};
        if (fds[0].fd < 0 && fds[1].fd < 0)
            return false;
        if (poll(fds.data(), fds.size(), millis) <= 0)
            return false;
        for (std::size_t i = 0; i < 2; ++i) {
            if (fds[i].revents == 0)
                continue;
            char chunk[4096];
            const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            int& fd = i == 0 ? out_ : err_;
            if (n <= 0) {
                close(fd);
                fd = -1;
            } else {
                (i == 0 ? out : err).append(chunk, static_cast<std::size_t>(n));
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
};

bool AppearsWithin(const fs::path& path, Clock::duration timeout = 5s) {
    const auto until = Clock::now() + timeout;
    while (!fs::exists(fs::symlink_status(path)) && Clock::now() < until)
        std::this_thread::sleep_for(5ms);
    return fs::exists(fs::symlink_status(path));
}

// Call, Time, Freq, Spotter, Dist, Bearing, Country, Band; the text given in UTF-8.
Bytes Spot(const std::array<std::string, 8>& utf8) {
    TSpotRecord r;
    for (std::size_t i = 0; i < 8; ++i)
        r.Fields[i] = Utf8ToCp1252(utf8[i]);
    const auto d = SpotDatagram(r);
    return {d.begin(), d.end()};
}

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
        fs::remove_all(test::TestFolder());
        fs::create_directories(home_);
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
        std::vector<std::string> args{"spots", "listen", "--socket", socket_.string()};
        args.insert(args.end(), options.begin(), options.end());
        return TCli(home_, args);
    }

    bool Send(const Bytes& datagram) { return TSpotSender().Send(socket_, datagram); }

    fs::path home_, socket_;
};

TEST_F(SpotsCli, PrintsWhatBecomesOfEachDatagramAtOnce) {
    Profile("b6=0\r\n"); // 15 m unticked, the rest by default ticked
    const std::array<std::string, 8> dx{"OH0Z", "1234Z", "14025.0", "SM5ABC",
                                        "1234", "45",    "Åland",   "20"};
    const auto with = [&dx](std::size_t field, const std::string& text) {
        auto f = dx;
        f[field] = text;
        return f;
    };
    // A length byte above the field's maximum reads as the maximum.
    Bytes overlong = Spot(with(0, "ABCDEFGHIJKL"));
    overlong[1 + 0] = 200;
    Bytes countryFull = Spot(with(6, "Republic of Curaçao!"));
    countryFull[1 + 62] = 255;

    auto badOn15 = with(4, "x");
    badOn15[7] = "15";

    struct Case {
        std::string What;
        Bytes Datagram;
        std::string Expected;
    };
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
             Bytes b(100'000, 'x');
             b[0] = 2;
             return b;
         }(),
         "ignored\tspot med 99999 byte\n"},
        {"empty", Bytes{}, "ignored\ttomt datagram\n"},
        {"after all that, still listening", Spot(dx), Line("stored", dx)},
    };

    TCli listen = Listen({"--count", std::to_string(cases.size())});
    ASSERT_TRUE(AppearsWithin(socket_)) << listen.err;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].What);
        const std::size_t before = listen.out.size();
        ASSERT_TRUE(Send(cases[i].Datagram));
        // Each line is there before the next datagram is sent: flushed at once.
        ASSERT_TRUE(listen.ReadLines(i + 1)) << listen.out;
        EXPECT_EQ(listen.out.substr(before), cases[i].Expected);
    }
    // The count reached, it ends by itself and takes its socket file along.
    EXPECT_EQ(listen.Wait(), 0) << listen.err;
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket_)));
    EXPECT_EQ(listen.err, "");
}

TEST_F(SpotsCli, OnlyWholeBandCodesOfTheFilterPass) {
    // Only 160 m ticked: "6", "16" and "60" are in its text but are no code of it.
    std::string ticks = "b0=1\r\n";
    for (int b = 1; b <= 14; ++b)
        ticks += "b" + std::to_string(b) + "=0\r\n";
    Profile(ticks);
    const std::vector<std::pair<std::string, std::string>> bands{
        {"160", "stored"}, {"6", "filtered"},  {"16", "filtered"}, {"60", "filtered"},
        {"0", "filtered"}, {"160 ", "stored"}, {"20", "filtered"}, {"1600", "filtered"}};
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
    TCli listen = Listen({"--timeout", "0.5"});
    ASSERT_TRUE(AppearsWithin(socket_)) << listen.err;
    EXPECT_EQ(listen.Wait(), 0) << listen.err;
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 450ms);
    EXPECT_LT(took, 4s);
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket_)));
    EXPECT_EQ(listen.out, "");
}

TEST_F(SpotsCli, SignalsEndWithExitZeroAndTakeTheSocketFile) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // At once after binding, and after a datagram while waiting for the next.
        for (const bool afterOne : {false, true}) {
            TCli listen = Listen({});
            ASSERT_TRUE(AppearsWithin(socket_)) << listen.err;
            if (afterOne) {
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
        if (!args.empty() && args[0] == "listen") {
            all.emplace_back("--socket");
            all.emplace_back(socket_.string());
        }
        SCOPED_TRACE(::testing::PrintToString(all));
        TCli cli(home_, all);
        EXPECT_EQ(cli.Wait(), 2);
        EXPECT_TRUE(cli.err.starts_with("tarvo-cli: ")) << cli.err;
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
    fs::permissions(runtime, fs::perms::owner_all);
    const fs::path place = runtime / "tarvo" / "spots.sock";
    ASSERT_LT(place.native().size(), 108u) << place;
    const fs::path fresh = test::TestFolder("fresh-home");
    TCli listen(fresh, {"spots", "listen", "--count", "1"},
                {"XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_TRUE(AppearsWithin(place)) << listen.err;

    struct stat folder {
    }, sock{};
    ASSERT_EQ(lstat(place.parent_path().c_str(), &folder), 0);
    ASSERT_EQ(lstat(place.c_str(), &sock), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_TRUE(S_ISSOCK(sock.st_mode));
    EXPECT_EQ(sock.st_mode & 07777, 0600u);

    const std::array<std::string, 8> f{"VK9X", "2359Z", "50313.0",      "JA1ABC",
                                       "6512", "130",   "Christmas I.", "6"};
    ASSERT_TRUE(TSpotSender().Send(place, Spot(f)));
    EXPECT_EQ(listen.Wait(), 0) << listen.err;
    EXPECT_EQ(listen.out, Line("stored", f));
    EXPECT_EQ(listen.err, "tarvo-cli: ingen aktuell profil; alla band släpps igenom\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(place)));
}

} // namespace
} // namespace tarvo
