// The radio against servers that misbehave in ways a real rigctld does not: each case is
// offline in time with a text saying what failed, and back once the server answers well.
#include "rig/RigctldRadio.h"

#include "support/FakeRigctld.h"
#include "support/RigChanges.h"
#include "support/Rigctld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <thread>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using test::TFakeRigctld;
using test::TRigChanges;

// Poll interval for every radio started through TLink::Start; the sleeps in later tests are
// multiples of it.
constexpr auto Poll = 50ms;

// One fake server, a recorder of state changes and the radio under test. The radio is made only by
// Start, so a test can give the server its bad answers before the first command arrives. Members
// are destroyed in reverse order, so the radio goes first, while the recorder its callback writes
// to and the server it talks to still exist.
struct TLink {
    // The values are what the fake reports when it answers well; an empty set leaves the fake's
    // own defaults.
    explicit TLink(TFakeRigctld::TValues values = {}) : server(std::move(values)) {}
    TRigAddress Address() const { return {"127.0.0.1", server.Port()}; }
    // Replaces any earlier radio. Changes go to the recorder through its callback.
    void Start() { radio = std::make_unique<TRigctldRadio>(Address(), Poll, changes.Callback()); }
    // The commands the radio sent since line `from`.
    std::vector<std::string> SentSince(std::size_t from) const {
        // Copies lines from a snapshot of everything received; a `from` at or past the end gives
        // an empty list.
        std::vector<std::string> lines;
        const auto received = server.Received();
        for (std::size_t i = from; i < received.size(); ++i)
            lines.push_back(received[i].Text);
        return lines;
    }

    TFakeRigctld server;
    TRigChanges changes;
    std::unique_ptr<TRigctldRadio> radio;
};

// What an offline radio reports: nothing but why.
TRigState Offline(std::string status) {
    // Every other field keeps its default, so comparing a whole state against this also demands
    // those defaults.
    TRigState s;
    s.Status = std::move(status);
    return s;
}

// 1 << 20 is 1,048,576 copies of the character, one MiB, far past the 64 KiB the status texts
// name.
std::string Mib(char c) {
    return std::string(1 << 20, c);
}

// Each case gives one command a bad answer, waits for the matching offline status, then restores
// the good answer and waits for the radio to come back online with the fake's values.
TEST(RigctldBadServer, EachFaultTakesTheRadioOfflineAndAnsweringBringsItBack) {
    struct Case {
        std::string Name;
        std::string Command; // what gets the bad answer
        TFakeRigctld::TAnswer Answer;
        // Only the first "PORT" is replaced, because the test's find-and-replace stops after one
        // match.
        std::string Status; // what the radio says, "PORT" standing for the server's port
        // Makes the fake report split on, which the split-frequency case needs so the radio gets
        // as far as asking for the TX frequency.
        bool SplitOn = false;
    };
    const std::vector<Case> cases{
        {"not rigctld",
         "dump_state",
         {"dump_state:\n2\n1\n0\nRPRT 0\n"},
         "Inte rigctld på 127.0.0.1:PORT"},
        {"a web server",
         "dump_state",
         {"HTTP/1.1 400 Bad Request\r\n\r\n", true},
         "Anslutningen till 127.0.0.1:PORT bröts"},
        {"silent greeting", "dump_state", {}, "Inget svar inom 1 s"},
        {"text frequency",
         "get_freq",
         {"get_freq:\nFrequency: fjorton\nRPRT 0\n"},
         "Oläsligt svar på \\get_freq"},
        {"nan", "get_freq", {"get_freq:\nFrequency: nan\nRPRT 0\n"}, "Oläsligt svar på \\get_freq"},
        {"inf", "get_freq", {"get_freq:\nFrequency: inf\nRPRT 0\n"}, "Oläsligt svar på \\get_freq"},
        {"negative",
         "get_freq",
         {"get_freq:\nFrequency: -14025000\nRPRT 0\n"},
         "Oläsligt svar på \\get_freq"},
        {"absurd",
         "get_freq",
         {"get_freq:\nFrequency: 18446744073709551615\nRPRT 0\n"},
         "Oläsligt svar på \\get_freq"},
        {"no frequency line", "get_freq", {"get_freq:\nRPRT 0\n"}, "Oläsligt svar på \\get_freq"},
        {"rig error",
         "get_freq",
         {"get_freq:\nRPRT -5\n"},
         "Fel från rigctld på \\get_freq (RPRT -5: radion svarar inte)"},
        {"no report code",
         "get_freq",
         {"get_freq:\nFrequency: 14025000\nRPRT ok\n"},
         "Oläsligt svar på \\get_freq"},
        {"endless line", "get_freq", {Mib('x')}, "Oläsligt svar på \\get_freq (över 64 KiB)"},
        {"flood of lines",
         "get_mode",
         {"get_mode:\n" + std::string(1 << 20, '\n')},
         "Oläsligt svar på \\get_mode (över 64 KiB)"},
        {"silent poll", "get_freq", {}, "Inget svar inom 1 s"},
        {"closes mid-reply",
         "get_freq",
         {"get_freq:\nFreq", true},
         "Anslutningen till 127.0.0.1:PORT bröts"},
        {"lower-case mode",
         "get_mode",
         {"get_mode:\nMode: usb\nPassband: 2400\nRPRT 0\n"},
         "Oläsligt svar på \\get_mode"},
        {"text offset", "get_rit", {"get_rit:\nRIT: nan\nRPRT 0\n"}, "Oläsligt svar på \\get_rit"},
        {"split neither on nor off",
         "get_split_vfo",
         {"get_split_vfo:\nSplit: 2\nRPRT 0\n"},
         "Oläsligt svar på \\get_split_vfo"},
        {"split frequency",
         "get_split_freq",
         {"get_split_freq:\nTX Frequency: inf\nRPRT 0\n"},
         "Oläsligt svar på \\get_split_freq",
         true},
    };
    // All at once: each radio is on its own, and the slow cases do not add up.
    std::vector<std::unique_ptr<TLink>> links;
    // Every link is made and started before any waiting, so the cases that wait a full second
    // overlap rather than add up.
    for (const Case& c : cases) {
        TFakeRigctld::TValues values;
        if (c.SplitOn)
            values.Split = "1";
        links.push_back(std::make_unique<TLink>(values));
        // The bad answer is set before Start, so even the first dump_state greeting gets it.
        links.back()->server.Answer(c.Command, c.Answer);
        links.back()->Start();
    }
    std::vector<std::size_t> offlineAt(cases.size());
    std::vector<std::chrono::steady_clock::time_point> answeredAt(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        TLink& l = *links[i];
        std::string status = cases[i].Status;
        if (const auto at = status.find("PORT"); at != std::string::npos)
            status.replace(at, 4, std::to_string(l.server.Port()));
        // Searches from change 0 and allows 2.5 s, which covers the cases that go offline only
        // after a 1 s silence.
        const auto offline = l.changes.WaitOffline(0, 2500ms);
        ASSERT_TRUE(offline);
        EXPECT_EQ(offline->State, Offline(status));
        EXPECT_FALSE(l.radio->State().Online);
        // Taken after the offline change, so the online search below cannot match a change from
        // before the fault.
        offlineAt[i] = l.changes.Count();
        // The time is taken after the good answer is restored, so the recovery delay below is
        // measured from that moment.
        l.server.AnswerWell(cases[i].Command);
        answeredAt[i] = std::chrono::steady_clock::now();
    }
    // Every server answers well by now, so these waits also overlap.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        TLink& l = *links[i];
        // Recovery must come within 2 s of the good answer and carry the fake's normal frequency
        // and rig type.
        const auto online = l.changes.WaitOnline(offlineAt[i], 2500ms);
        ASSERT_TRUE(online);
        EXPECT_LT(online->At - answeredAt[i], 2s);
        EXPECT_EQ(online->State.Status, "On-line");
        EXPECT_EQ(online->State.RxHz, 14025000);
        EXPECT_EQ(online->State.RigType, "Test Fake");
    }
}

// Checks that a connection which never gets a greeting goes offline after about a second and keeps
// retrying without reporting again.
TEST(RigctldBadServer, ServerThatAcceptsAndNeverAnswersIsOfflineInTime) {
    TLink l;
    // An empty answer leaves dump_state unanswered while the connection stays accepted.
    l.server.Answer("dump_state", {});
    // Taken before Start, so the measured time includes the connect.
    const auto start = std::chrono::steady_clock::now();
    l.Start();
    const auto offline = l.changes.WaitOffline(0, 3s);
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->State.Status, "Inget svar inom 1 s");
    // The lower bound of 900 ms shows the offline state comes from the 1 s timeout and not from an
    // earlier failure.
    EXPECT_GE(offline->At - start, 900ms);
    EXPECT_LT(offline->At - start, 2s);
    // It tries again each second, and tells nothing new while nothing changes.
    std::this_thread::sleep_for(2500ms);
    // The repeated failures all have the same status, so only the first offline state is recorded.
    EXPECT_EQ(l.changes.Count(), 1u);
    std::size_t greetings = 0;
    for (const std::string& line : l.SentSince(0))
        greetings += line == "+\\dump_state";
    EXPECT_GE(greetings, 3u);
    EXPECT_LE(greetings, 4u);
}

// Each case starts a fake with its own values, refuses some commands, and checks the first state
// the radio reports.
TEST(RigctldBadServer, ReadsWhatTheRigReportsAndWhatItLacks) {
    struct Case {
        std::string Name;
        TFakeRigctld::TValues Values;
        std::vector<std::string> Refused; // commands the rig answers with RPRT -11
        TRigState Expected;
    };
    // The microwave case also needs a decimal frequency past 32 bits to parse. The other cases
    // show that the TX frequency falls back to the RX frequency when split is off, refused or has
    // no frequency. A refused mode or RIT gives an empty mode or zero.
    const std::vector<Case> cases{
        {"microwave split",
         {.Freq = "3400000000.000000",
          .Mode = "PKTUSB",
          .Rit = "-120",
          .Split = "1",
          .TxFreq = "10368000000"},
         {},
         {true, "On-line", "Test Fake", 3'400'000'000, 10'368'000'000, -120, "PKTUSB"}},
        {"split off keeps the receive frequency",
         {.Freq = "7012345", .Mode = "LSB", .Split = "0", .TxFreq = "7099000"},
         {},
         {true, "On-line", "Test Fake", 7012345, 7012345, 0, "LSB"}},
        {"no mode, no RIT, no split",
         {.Freq = "1296200000", .Rit = "5", .Split = "1", .TxFreq = "432000000"},
         {"get_mode", "get_rit", "get_split_vfo"},
         {true, "On-line", "Test Fake", 1296200000, 1296200000, 0, ""}},
        {"split without its frequency",
         {.Freq = "144300000", .Mode = "USB", .Split = "1"},
         {"get_split_freq"},
         {true, "On-line", "Test Fake", 144300000, 144300000, 0, "USB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLink l(c.Values);
        // The refusal echoes the command name as its header line, as a real reply would.
        for (const std::string& command : c.Refused)
            l.server.Answer(command, {command + ":\nRPRT -11\n"});
        l.Start();
        // Accepts the first change of any kind, so a wrong state fails the equality below instead
        // of timing out.
        const auto first = l.changes.WaitFor(
            0, [](const TRigState&) { return true; }, 2s);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->State, c.Expected);
        EXPECT_EQ(l.radio->State(), c.Expected);
    }
}

// Checks the exact lines each write sends and that a get_freq poll comes right after them.
TEST(RigctldBadServer, WritesSendTheirCommandsAndAPollFollowsAtOnce) {
    TLink l;
    // A long interval: the poll after a write can only be the write's own.
    l.radio = std::make_unique<TRigctldRadio>(l.Address(), 1000ms, l.changes.Callback());
    ASSERT_TRUE(l.changes.WaitOnline(0, 2s));

    struct Case {
        // The future yields an empty string on success and an error text otherwise.
        std::function<std::future<std::string>(TRigctldRadio&)> Write;
        std::vector<std::string> Sent;
    };
    // A simplex write turns split off before setting the frequency. The MinTuneHz and MaxTuneHz
    // cases fix the edges of the range as sent: 100000 and 1396000000.
    const std::vector<Case> cases{
        {[](TRigctldRadio& r) { return r.SetSimplexFrequency(3525000); },
         {"+\\set_split_vfo 0 VFOA", "+\\set_freq 3525000"}},
        {[](TRigctldRadio& r) { return r.SetSimplexFrequency(MinTuneHz); },
         {"+\\set_split_vfo 0 VFOA", "+\\set_freq 100000"}},
        {[](TRigctldRadio& r) { return r.SetSimplexFrequency(MaxTuneHz); },
         {"+\\set_split_vfo 0 VFOA", "+\\set_freq 1396000000"}},
        {[](TRigctldRadio& r) { return r.SetMode(RigMode::CwUpper); }, {"+\\set_mode CW 0"}},
        {[](TRigctldRadio& r) { return r.SetMode(RigMode::CwLower); }, {"+\\set_mode CWR 0"}},
        {[](TRigctldRadio& r) { return r.SetMode(RigMode::SsbUpper); }, {"+\\set_mode USB 0"}},
        {[](TRigctldRadio& r) { return r.SetMode(RigMode::SsbLower); }, {"+\\set_mode LSB 0"}},
        {[](TRigctldRadio& r) { return r.SetMode(RigMode::DataUpper); }, {"+\\set_mode PKTUSB 0"}},
        {[](TRigctldRadio& r) { return r.SetMode(RigMode::DataLower); }, {"+\\set_mode PKTLSB 0"}},
        {[](TRigctldRadio& r) { return r.SetMode(RigMode::Am); }, {"+\\set_mode AM 0"}},
        {[](TRigctldRadio& r) { return r.SetMode(RigMode::Fm); }, {"+\\set_mode FM 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sent.back());
        // The index where this case's lines start; earlier writes and polls are skipped.
        const std::size_t from = l.server.Received().size();
        auto done = c.Write(*l.radio);
        ASSERT_EQ(done.wait_for(2s), std::future_status::ready);
        EXPECT_EQ(done.get(), "");
        // Let the poll that follows the write arrive.
        std::this_thread::sleep_for(100ms);
        const auto received = l.server.Received();
        std::vector<std::string> sent;
        for (std::size_t i = from; i < received.size(); ++i)
            sent.push_back(received[i].Text);
        // Searched for rather than taken at `from`, since a regular poll may come between the
        // snapshot and the write.
        const auto write = std::ranges::find(sent, c.Sent.front());
        ASSERT_NE(write, sent.end());
        const std::size_t at = static_cast<std::size_t>(write - sent.begin());
        // There must be at least one line after the written ones, the poll checked below.
        ASSERT_GT(sent.size(), at + c.Sent.size());
        EXPECT_EQ(std::vector(write, write + static_cast<std::ptrdiff_t>(c.Sent.size())), c.Sent);
        EXPECT_EQ(sent[at + c.Sent.size()], "+\\get_freq");
        const auto wrote = received[from + at + c.Sent.size() - 1].At;
        const auto polled = received[from + at + c.Sent.size()].At;
        // Far below the 1000 ms interval, so this poll is the one the write triggers.
        EXPECT_LT(polled - wrote, 100ms);
    }
}

// Checks that out-of-range frequencies are refused at once and never sent to the server.
TEST(RigctldBadServer, FrequenciesOutsideTheRangeAreRefusedUnsent) {
    TLink l;
    l.Start();
    ASSERT_TRUE(l.changes.WaitOnline(0, 2s));
    const std::size_t from = l.server.Received().size();
    // Covers zero, a negative value, one past each edge, a frequency far above the range, and the
    // lowest int64, whose text std::to_string still gives.
    for (const std::int64_t hz :
         {std::int64_t{0}, std::int64_t{-3525000}, MinTuneHz - 1, MaxTuneHz + 1,
          std::int64_t{10'368'000'000}, std::numeric_limits<std::int64_t>::min()}) {
        auto done = l.radio->SetSimplexFrequency(hz);
        // A zero wait shows the refusal is ready before returning, with no trip to the worker.
        ASSERT_EQ(done.wait_for(0ms), std::future_status::ready) << hz;
        const std::string error = done.get();
        // The error must name the value, e.g. "-3525000 Hz".
        EXPECT_NE(error.find(std::to_string(hz) + " Hz"), std::string::npos) << error;
    }
    // Four poll intervals give any stray set_ command time to reach the server.
    std::this_thread::sleep_for(4 * Poll);
    for (const std::string& line : l.SentSince(from))
        EXPECT_FALSE(line.starts_with("+\\set_")) << line;
}

TEST(RigctldBadServer, RefusedWritesTellWhy) {
    TLink l;
    l.Start();
    ASSERT_TRUE(l.changes.WaitOnline(0, 2s));

    // The refusal echoes the command with its argument, then RPRT -1.
    l.server.Answer("set_freq", {"set_freq: 3525000\nRPRT -1\n"});
    EXPECT_EQ(l.radio->SetSimplexFrequency(3525000).get(),
              "Fel från rigctld på \\set_freq 3525000 (RPRT -1: ogiltig parameter)");
    // Restored so the next write's set_freq succeeds.
    l.server.AnswerWell("set_freq");

    // A rig without split still tunes; the refusal is told.
    l.server.Answer("set_split_vfo", {"set_split_vfo: 0 VFOA\nRPRT -11\n"});
    const std::size_t from = l.server.Received().size();
    EXPECT_EQ(l.radio->SetSimplexFrequency(7012000).get(),
              "Fel från rigctld på \\set_split_vfo 0 VFOA (RPRT -11: finns inte i radion)");
    // Read after get() returns, so the write's commands have been received.
    const auto sent = l.SentSince(from);
    EXPECT_NE(std::ranges::find(sent, "+\\set_freq 7012000"), sent.end());

    l.server.Answer("set_mode", {"set_mode: AM 0\nRPRT -9\n"});
    EXPECT_EQ(l.radio->SetMode(RigMode::Am).get(),
              "Fel från rigctld på \\set_mode AM 0 (RPRT -9: vägrat av radion)");
    // A refusal is no fault of the link.
    EXPECT_TRUE(l.radio->State().Online);
}

// Checks that a write does not block its caller while the worker waits for a poll reply that does
// not come.
TEST(RigctldBadServer, WriteReturnsAtOnceWhileTheRadioWaitsForASilentServer) {
    TLink l;
    l.Start();
    ASSERT_TRUE(l.changes.WaitOnline(0, 2s));
    // get_freq now gets no answer at all.
    l.server.Answer("get_freq", {});
    // The worker is now held by the silent poll for up to a second.
    std::this_thread::sleep_for(3 * Poll);
    const auto start = std::chrono::steady_clock::now();
    auto done = l.radio->SetMode(RigMode::SsbUpper);
    // The call must only queue the write: 50 ms is far below the 1 s silence.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);
    // The write ends with an error once the stuck poll is given up.
    ASSERT_EQ(done.wait_for(3s), std::future_status::ready);
    EXPECT_NE(done.get(), "");
}

// Checks that destroying the radio during a stuck read is quick and that a write still queued gets
// an answer.
TEST(RigctldBadServer, DestructionMidReplyIsPromptAndAnswersQueuedWrites) {
    TLink l;
    l.Start();
    ASSERT_TRUE(l.changes.WaitOnline(0, 2s));
    // A reply cut off mid-line, so the worker is left waiting for the rest of it.
    l.server.Answer("get_freq", {"get_freq:\nFreq"});
    std::this_thread::sleep_for(3 * Poll);
    // Queued behind the stuck poll; it is still pending when the radio is destroyed.
    auto pending = l.radio->SetMode(RigMode::Fm);
    const auto start = std::chrono::steady_clock::now();
    // 300 ms is well below the 1 s reply timeout, so the destructor has to cut the wait short.
    l.radio.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
    // Ready right after the reset, with a text saying the link closed before the change was sent.
    ASSERT_EQ(pending.wait_for(0ms), std::future_status::ready);
    EXPECT_EQ(pending.get(), "Radiolänken stängdes innan ändringen skickades");
}

TEST(RigctldBadServer, UnusableAddressesAreOfflineAtOnce) {
    struct Case {
        TRigAddress Address;
        std::string Status;
    };
    // A loopback port used so that the connection attempt fails.
    const int unused = test::FreeLoopbackPort();
    // Ports 0 and 70000 are outside 1 to 65535. Names under .invalid never resolve, and 999 is no
    // valid address octet, so both are unknown hosts.
    const std::vector<Case> cases{
        {{"127.0.0.1", unused}, "Ingen anslutning till 127.0.0.1:" + std::to_string(unused)},
        {{"127.0.0.1", 0}, "Ogiltig port 0 för rigctld"},
        {{"127.0.0.1", 70000}, "Ogiltig port 70000 för rigctld"},
        {{"", 4532}, "Ingen värd angiven för rigctld"},
        {{"ingen-sadan-vard.invalid", 4532}, "Okänd värd ingen-sadan-vard.invalid"},
        {{"999.1.1.1", 4532}, "Okänd värd 999.1.1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        // A new recorder and radio for each case. Both are destroyed at the end of each iteration.
        TRigChanges changes;
        const auto start = std::chrono::steady_clock::now();
        TRigctldRadio radio(c.Address, Poll, changes.Callback());
        const auto first = changes.WaitFor(
            0, [](const TRigState&) { return true; }, 2s);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->State, Offline(c.Status));
        // Within 1.5 s of construction, so none of these waits out a full retry.
        EXPECT_LT(first->At - start, 1500ms);
        auto write = radio.SetMode(RigMode::CwUpper);
        ASSERT_EQ(write.wait_for(500ms), std::future_status::ready);
        // A write is refused with the current offline status after the fixed prefix.
        EXPECT_EQ(write.get(), "Radion är inte ansluten: " + c.Status);
    }
}

} // namespace
} // namespace tarvo
