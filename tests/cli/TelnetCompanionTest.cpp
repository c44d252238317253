// The real tarvo-telnet against a fake cluster node on a loopback port, handing spots to a
// real spot socket in the test's folder.
#include "platform/SpotSocket.h"
#include "spots/SpotRecord.h"
#include "support/CliProcess.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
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
namespace fs = std::filesystem;

// Rounds the time left up to whole milliseconds and clamps it at 0. A past deadline then gives
// poll a zero timeout instead of a negative one, which poll would treat as waiting forever.
int Millis(Clock::time_point until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// tarvo-telnet with the environment given (on top of this one's, without its TARVO_ and
// XDG_ variables), its outputs gathered as they come.
struct TCompanion : test::TCliProcess {
    // Inherited TARVO_ and XDG_ variables are dropped, so only the variables given here can point
    // the companion at folders or sockets.
    TCompanion(const std::vector<std::string>& env, const std::vector<std::string>& args)
        : TCliProcess(TARVO_TELNET, args, env, {"TARVO_", "XDG_"}) {}
};

// A cluster node on a loopback port of its own: one connection at a time.
class TFakeNode {
public:
    // A zeroed address has port 0, which lets the kernel pick a free loopback port. getsockname
    // then reads that port back.
    TFakeNode() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, 4);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
    }
    ~TFakeNode() {
        Drop();
        close(listener_);
    }
    std::string Port() const { return std::to_string(port_); }

    // Any earlier connection is closed first. received is cleared only after a new connection is
    // accepted.
    bool Accept(Clock::duration timeout = 5s) {
        Drop();
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, Millis(Clock::now() + timeout)) != 1)
            return false;
        connection_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        received.clear();
        return connection_ >= 0;
    }
    void Drop() {
        if (connection_ >= 0)
            close(connection_);
        connection_ = -1;
    }
    void Send(std::string_view bytes) const {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
            // Send then stops quietly, as it does on any failed send.
            const ssize_t n = send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // Gathers what the companion sends until it ends with `end` or the time is up.
    bool ReceiveUntil(const std::string& end, Clock::duration timeout = 5s) {
        const auto until = Clock::now() + timeout;
        // Stops when the text ends with end, or when Gather fails because of a timeout, a closed
        // connection or an error.
        while (!received.ends_with(end) && Gather(Millis(until)))
            ;
        return received.ends_with(end);
    }
    // Whatever comes within the time.
    const std::string& ReceiveFor(Clock::duration time) {
        const auto until = Clock::now() + time;
        // Keeps gathering for the whole time, whatever each Gather returns, and returns everything
        // received on this connection so far.
        while (Clock::now() < until)
            Gather(Millis(until));
        return received;
    }

    // Holds every byte from the companion since the last Accept. The tests compare the whole
    // history, not only the latest bytes.
    std::string received; // on this connection

private:
    // Waits up to millis for data and appends one recv of at most 1024 bytes. It returns false on
    // timeout, end of stream or error.
    bool Gather(int millis) {
        pollfd p{connection_, POLLIN, 0};
        if (poll(&p, 1, millis) != 1)
            return false;
        char chunk[1024];
        const ssize_t n = recv(connection_, chunk, sizeof chunk, 0);
        if (n > 0)
            received.append(chunk, static_cast<std::size_t>(n));
        return n > 0;
    }

    int listener_ = -1;
    int connection_ = -1;
    int port_ = 0;
};

// The spots that come to the receiver within the time, up to `count`; a datagram that is
// not a spot record fails the test.
std::vector<TSpotRecord> Spots(TSpotReceiver& receiver, std::size_t count,
                               Clock::duration timeout = 5s) {
    std::vector<TSpotRecord> spots;
    const auto until = Clock::now() + timeout;
    // After each poll, every datagram waiting is drained. The result can therefore hold more than
    // count, which lets a caller ask for one more spot than expected and see that none comes.
    while (spots.size() < count) {
        pollfd p{receiver.Fd(), POLLIN, 0};
        if (poll(&p, 1, Millis(until)) != 1)
            break;
        while (const auto datagram = receiver.Receive()) {
            const TSpotDatagram read = ReadSpotDatagram(*datagram);
            EXPECT_TRUE(read.Record) << read.Ignored;
            // Every datagram must be one kind byte plus exactly one record.
            EXPECT_EQ(datagram->size(), SpotRecordSize + 1);
            if (read.Record)
                spots.push_back(*read.Record);
        }
    }
    return spots;
}

// Socket paths are short (about 100 bytes), too short for the test's own folder.
class TSocketFolder {
public:
    TSocketFolder() {
        // mkdtemp replaces the X's with a unique name. If it fails, path_ stays empty.
        char name[] = "/tmp/tarvo-telnet-XXXXXX";
        if (mkdtemp(name) != nullptr)
            path_ = name;
    }
    ~TSocketFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const std::string Refusals = "\xff\xfc\x18\xff\xfe\x01"; // WONT TTYPE, DONT ECHO

class TelnetCompanion : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = test::TestFolder();
        fs::remove_all(folder_);
        // home_ and folder_ come from TestFolder. The remove_all above clears the whole test
        // folder before home is created again.
        fs::create_directories(home_);
        receiver_.emplace();
        // The test process itself plays the logger. Its receiver is bound before any companion
        // starts, so spots have somewhere to go.
        ASSERT_EQ(receiver_->Bind(socket_), TSpotReceiver::Bound::Yes) << receiver_->Error();
    }

    // The current profile, as the program writes it.
    void Profile(const std::string& call, const std::string& locator) {
        fs::create_directories(home_ / "Profiles");
        fs::create_directories(home_ / "IniFiles");
        std::ofstream(home_ / "Profiles" / "station.pro")
            << "[User]\r\nCall=" << call << "\r\nLocator=" << locator << "\r\n";
        std::ofstream(home_ / "IniFiles" / "mt_main.ini")
            << "[User]\r\nProfil=Profiles\\station.pro\r\n";
    }
    TCompanion Run(std::vector<std::string> args) {
        return TCompanion({"TARVO_HOME=" + home_.string(), "TARVO_DATA_DIR=" TARVO_DATA_DIR}, args);
    }
    // Connected and logged in as SM5XYZ.
    TCompanion LoggedIn() {
        // The call is given in lowercase, and the node is expected to receive it in uppercase.
        TCompanion companion =
            Run({"--call", "sm5xyz", "--socket", socket_, "127.0.0.1", node_.Port()});
        EXPECT_TRUE(node_.Accept());
        node_.Send("login: ");
        EXPECT_TRUE(node_.ReceiveUntil("SM5XYZ\r\n")) << node_.received;
        return companion;
    }

    fs::path folder_;
    fs::path home_ = test::TestFolder("home");
    TSocketFolder sockets_;
    // Declared after sockets_ because its initializer reads sockets_.Path(). Members are built in
    // declaration order.
    std::string socket_ = (sockets_.Path() / "spots.sock").string();
    // Optional, so a test can take the logger away and bind a new one on the same path.
    std::optional<TSpotReceiver> receiver_;
    TFakeNode node_;
};

TEST_F(TelnetCompanion, LogsInWithTheProfilesCallAndHandsEachSpotInOrder) {
    Profile("SM5XYZ", "JO89WK");
    // No --call is given, so the call comes from the profile. The profile's locator is what lets
    // the companion fill in distance and bearing.
    TCompanion companion = Run({"--socket", socket_, "127.0.0.1", node_.Port()});
    ASSERT_TRUE(node_.Accept());

    // Options are refused at once; the call waits for the prompt.
    node_.Send("\xff\xfd\x18\xff\xfb\x01\xff\xfa\x18\x01\xff\xf0Welcome to the node\r\n");
    // Only the refusals arrive within 500 ms. The call is not sent on the welcome line, only after
    // a prompt.
    EXPECT_EQ(node_.ReceiveFor(500ms), Refusals);
    node_.Send("Please enter your call: ");
    ASSERT_TRUE(node_.ReceiveUntil("SM5XYZ\r\n")) << node_.received;
    // Nothing else was sent before the call.
    EXPECT_EQ(node_.received, Refusals + "SM5XYZ\r\n");

    const std::vector<std::string> pieces{
        "Hello SM5XYZ\r\nDX de SM5AB",
        "C-#:  14025.07  dl1abc  cq test",
        "  1234Z\r\n",
        "WWV de VE7CC <18>:   SFI=150, A=5, K=1\r\nTo ALL de SM5XYZ: hi\r\n",
        "DX de : 14025.0 DL1ABC\r\nDX de SM5ABC: 14025,0 DL1ABC\r\n",
        "DX de SM5ABC: 7005.0 JA1XYZ " + std::string(5000, 'x') + "\r\n",
        "DX de SM5ABC: 14400.0 JA1XYZ 1200Z\r\n",
        "DX de OH2BH: 7005.0\xff\xfd\x03 ja1xyz \x07"
        "0900Z\n",
        "login: \r\n",
        "DX de W3LPL: 1840 kh6abc\r",
    };
    for (const std::string& piece : pieces) {
        node_.Send(piece);
        // The 50 ms pauses make the companion see each piece in a read of its own. The DL1ABC spot
        // is split over three pieces, so it has to be put back together across reads.
        std::this_thread::sleep_for(50ms); // each piece a read of its own
    }
    const auto start = std::chrono::system_clock::now();
    // Four spots are asked for and three are expected. The wait uses the full 1.5 s, which shows
    // that none of the other lines gave a spot.
    const std::vector<TSpotRecord> spots = Spots(*receiver_, 4, 1500ms);
    ASSERT_EQ(spots.size(), 3u);

    TSpotRecord first;
    // The frequency 14025.07 is expected as "14025.1", and the spotter keeps its "-#" suffix. The
    // distance, bearing, country and band are all expected to be filled in by the companion.
    first.Fields = {"DL1ABC", "1234", "14025.1", "SM5ABC-#", "1062", "211", "Fed. Rep. of Germany",
                    "20"};
    EXPECT_EQ(spots[0], first);
    EXPECT_EQ(spots[1][SpotField::Call], "JA1XYZ");
    // The OH2BH line still yields a spot, although an option sequence and a BEL sit inside it. Its
    // time "0900Z" is stored without the Z.
    EXPECT_EQ(spots[1][SpotField::Time], "0900");
    EXPECT_EQ(spots[1][SpotField::Freq], "7005.0");
    EXPECT_EQ(spots[1][SpotField::Country], "Japan");
    // This line ends with a bare CR and has no time of its own.
    EXPECT_EQ(spots[2][SpotField::Call], "KH6ABC");
    EXPECT_EQ(spots[2][SpotField::Band], "160");
    EXPECT_EQ(spots[2][SpotField::Country], "Hawaii");
    for (const TSpotRecord& spot : {spots[1], spots[2]})
        EXPECT_FALSE(spot[SpotField::Dist].empty() || spot[SpotField::Bearing].empty());
    // Without a time in the line, the companion's own clock in UTC.
    const auto hhmm = [](std::chrono::system_clock::time_point t) {
        // Minutes since midnight UTC, split into hours and minutes and formatted as HHMM.
        const auto minutes =
            std::chrono::floor<std::chrono::minutes>(t) - std::chrono::floor<std::chrono::days>(t);
        const std::chrono::hh_mm_ss time(minutes);
        char text[8];
        std::snprintf(text, sizeof text, "%02d%02d", static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()));
        return std::string(text);
    };
    // Both the start time and now are accepted, in case the minute changes while the spots are
    // collected.
    EXPECT_TRUE(spots[2][SpotField::Time] == hhmm(start) ||
                spots[2][SpotField::Time] == hhmm(std::chrono::system_clock::now()))
        << spots[2][SpotField::Time];

    // The option in the middle of a line is refused too; the second prompt is not answered.
    EXPECT_EQ(node_.ReceiveFor(300ms), Refusals + "SM5XYZ\r\n\xff\xfc\x03");
    EXPECT_TRUE(companion.Running());
}

TEST_F(TelnetCompanion, TriesAgainTwoSecondsAfterTheNodeDrops) {
    TCompanion companion = LoggedIn();
    node_.Drop();
    const auto dropped = Clock::now();
    // The companion is expected to come back after about 2 s. The 1.9 to 3.5 s window allows for
    // timing.
    ASSERT_TRUE(node_.Accept(6s));
    const auto waited = Clock::now() - dropped;
    EXPECT_GE(waited, 1900ms);
    EXPECT_LT(waited, 3500ms);
    EXPECT_TRUE(companion.ErrorSays("nytt försök om 2 s")) << companion.err;

    // A new connection: the prompt is answered again, and spots flow.
    EXPECT_EQ(node_.ReceiveFor(300ms), "");
    node_.Send("Welcome\r\ncallsign: ");
    ASSERT_TRUE(node_.ReceiveUntil("SM5XYZ\r\n"));
    // received was cleared on Accept, so this holds only what was sent on the second connection.
    EXPECT_EQ(node_.received, "SM5XYZ\r\n");
    node_.Send("DX de OH2BH: 21010.0 JA1XYZ 1200Z\r\n");
    const std::vector<TSpotRecord> spots = Spots(*receiver_, 1);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0][SpotField::Band], "15");
}

TEST_F(TelnetCompanion, KeepsItsMemoryThroughAnEndlessLineAndKeepsUpWithAFlood) {
    TCompanion companion = LoggedIn();
    // Sixteen megabytes without a line end, then a line end and a spot.
    const long before = companion.Resident();
    const std::string block(65536, 'x');
    // 256 blocks of 65536 bytes make 16777216 bytes with no line end.
    for (int i = 0; i < 256; ++i)
        node_.Send(block);
    node_.Send("\r\nDX de OH2BH: 7005.0 JA1XYZ 1200Z\r\n");
    ASSERT_EQ(Spots(*receiver_, 1).size(), 1u);
    // Resident is in kB. The companion may grow by less than 4096 kB, so it cannot have buffered
    // the 16 MB line.
    EXPECT_LT(companion.Resident() - before, 4096) << "kB grown";

    // Spots as fast as the node can send them, each handed on, in order.
    constexpr int Flood = 20000;
    // The node sends from a thread of its own while this thread drains the receiver. Sending all
    // 20000 lines here first could block once the socket buffers fill, with nobody reading.
    std::thread node([this] {
        std::string lines;
        for (int i = 0; i < Flood; ++i)
            lines += "DX de SM5ABC: 14025.0 DL" + std::to_string(i) + "A 1234Z\r\n";
        node_.Send(lines);
    });
    const std::vector<TSpotRecord> spots = Spots(*receiver_, Flood, 60s);
    node.join();
    ASSERT_EQ(spots.size(), static_cast<std::size_t>(Flood));
    // Each spot's call carries its index, so this checks both that every spot arrived and that
    // they arrived in order.
    for (int i = 0; i < Flood; ++i)
        ASSERT_EQ(spots[static_cast<std::size_t>(i)][SpotField::Call],
                  "DL" + std::to_string(i) + "A");
    EXPECT_TRUE(companion.Running());
}

TEST_F(TelnetCompanion, DropsSpotsWhileNoLoggerListens) {
    TCompanion companion = LoggedIn();
    // With the logger gone, the first spot has nowhere to go and is only reported on stderr.
    receiver_.reset();
    node_.Send("DX de OH2BH: 7005.0 JA1XYZ 1200Z\r\n");
    EXPECT_TRUE(companion.ErrorSays("inget loggprogram tar emot spottar")) << companion.err;
    receiver_.emplace();
    ASSERT_EQ(receiver_->Bind(socket_), TSpotReceiver::Bound::Yes);
    node_.Send("DX de OH2BH: 7006.0 JA1XYZ 1200Z\r\n");
    // Two spots are asked for within 1 s, but only the 7006.0 spot sent after the new bind is
    // expected. The dropped one is not sent again.
    const std::vector<TSpotRecord> spots = Spots(*receiver_, 2, 1s);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0][SpotField::Freq], "7006.0");
    EXPECT_TRUE(companion.ErrorSays("loggprogrammet tar emot spottar")) << companion.err;
    EXPECT_TRUE(companion.Running());
}

TEST_F(TelnetCompanion, EndsWithZeroOnSigintOrSigtermInEveryState) {
    // The temporary node closes its listener when the statement ends, so connections to this port
    // are refused.
    const std::string refused = TFakeNode().Port(); // closed again: nobody listens there
    struct State {
        std::string Name;
        std::function<void(TFakeNode&, TCompanion&)> Reach;
        bool Listening = true;
    };
    // Listening false points the companion at the refused port, where it stays waiting to try
    // again. The other states each move the fake node one step further along.
    const std::vector<State> states{
        {"waiting to try again",
         [](TFakeNode&, TCompanion& c) { EXPECT_TRUE(c.ErrorSays("nytt försök om 2 s")); }, false},
        {"connected before the prompt",
         [](TFakeNode& n, TCompanion& c) {
             EXPECT_TRUE(n.Accept());
             EXPECT_TRUE(c.ErrorSays("ansluten till"));
         }},
        {"logged in",
         [](TFakeNode& n, TCompanion&) {
             EXPECT_TRUE(n.Accept());
             n.Send("login: ");
             EXPECT_TRUE(n.ReceiveUntil("SM5XYZ\r\n"));
         }},
        {"after the node dropped",
         [](TFakeNode& n, TCompanion& c) {
             EXPECT_TRUE(n.Accept());
             n.Drop();
             EXPECT_TRUE(c.ErrorSays("nytt försök om 2 s"));
         }},
    };
    // Eight runs in all: each of the four states with each of the two signals.
    for (const State& state : states)
        for (const int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(state.Name + ", signal " + std::to_string(signal));
            TCompanion companion = Run({"--call", "SM5XYZ", "--socket", socket_, "127.0.0.1",
                                        state.Listening ? node_.Port() : refused});
            state.Reach(node_, companion);
            companion.Signal(signal);
            EXPECT_EQ(companion.Wait(2s), 0) << companion.err;
            // The connection is closed after every run, so the next state's Accept starts clean.
            node_.Drop();
        }
}

TEST_F(TelnetCompanion, BadArgumentsExitTwoWithTheUsage) {
    const std::string port = node_.Port();
    // Each case is rejected before connecting. Port 0, port 65536, a non-numeric port, an empty
    // host, an unknown --port option, and an empty call or a call with a blank are all refused.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"127.0.0.1"},
        {"127.0.0.1", port, "extra"},
        {"127.0.0.1", "0"},
        {"127.0.0.1", "65536"},
        {"127.0.0.1", "telnet"},
        {"", port},
        {"--call"},
        {"127.0.0.1", port, "--call"},
        {"--port", "7300", "127.0.0.1", port},
        {"--call", "", "127.0.0.1", port},
        {"--call", "SM5 XYZ", "127.0.0.1", port},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        TCompanion companion = Run(args);
        EXPECT_EQ(companion.Wait(), 2);
        EXPECT_NE(companion.err.find("Användning: tarvo-telnet"), std::string::npos)
            << companion.err;
    }
    // Without --call, a call from the profile: none without a profile, nor from an empty one.
    for (const bool profile : {false, true}) {
        if (profile)
            Profile("", "JO89WK");
        TCompanion noCall = Run({"127.0.0.1", port});
        EXPECT_EQ(noCall.Wait(), 2);
        EXPECT_NE(noCall.err.find("tarvo-telnet: ingen anropssignal att logga in med"),
                  std::string::npos)
            << noCall.err;
    }
    // A zero timeout only finds a connection that is already waiting, so this shows that none of
    // the refused starts reached the node.
    EXPECT_FALSE(node_.Accept(0s)) << "a refused start reached the node";
    TCompanion help = Run({"--help"});
    // --help writes the usage to stdout and exits 0, unlike a bad call.
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_TRUE(help.out.starts_with("Användning: tarvo-telnet")) << help.out;
}

// As a new user meets it: a fresh account without a program folder or settings, the data
// found beside the build, the logger's socket at its default place, only the call given.
TEST_F(TelnetCompanion, NewUserGivesTheCallAndTheLoggerGetsTheSpots) {
    const fs::path data = folder_ / "xdg-data";
    const fs::path runtime = sockets_.Path() / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = saved != nullptr ? saved : "";
    // XDG_RUNTIME_DIR is set in this process only long enough for SpotSocketPlace to work out the
    // default path. It is then restored or removed, so later tests see the environment as it was.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const TSpotSocketPlace place = SpotSocketPlace(std::nullopt);
    if (saved != nullptr)
        setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(place.Error, "");
    TSpotReceiver logger;
    ASSERT_EQ(logger.Bind(place.Path), TSpotReceiver::Bound::Yes) << logger.Error();

    // Only the data and runtime folders are given, with no home and no --socket. The companion
    // must find the logger's socket at the default place computed above.
    TCompanion companion({"XDG_DATA_HOME=" + data.string(), "XDG_RUNTIME_DIR=" + runtime.string()},
                         {"--call", "sm5new", "127.0.0.1", node_.Port()});
    ASSERT_TRUE(node_.Accept());
    node_.Send("\xff\xfb\x01\xff\xfb\x03Welcome to the cluster\r\n\r\nlogin: ");
    ASSERT_TRUE(node_.ReceiveUntil("SM5NEW\r\n")) << node_.received;
    // The node's two option offers are each refused before the call is sent.
    EXPECT_EQ(node_.received, "\xff\xfe\x01\xff\xfe\x03SM5NEW\r\n");
    // The "599" between the call and the time must not stop the time from being read as 1200.
    node_.Send("Hello SM5NEW, this is GB7DJK\r\nDX de OH2BH:  21010.0  JA1XYZ  599  1200Z\r\n");
    const std::vector<TSpotRecord> spots = Spots(logger, 1);
    ASSERT_EQ(spots.size(), 1u);
    TSpotRecord expected;
    // Distance and bearing are empty, and the run logs that there is no valid locator. The country
    // and band are still filled in.
    expected.Fields = {"JA1XYZ", "1200", "21010.0", "OH2BH", "", "", "Japan", "15"};
    EXPECT_EQ(spots[0], expected);
    // The companion is expected to create prefix.lst under XDG_DATA_HOME in a tarvo folder.
    EXPECT_TRUE(fs::exists(data / "tarvo" / "prefix.lst"));
    EXPECT_TRUE(companion.ErrorSays("ingen giltig lokator")) << companion.err;
}

} // namespace
} // namespace tarvo
