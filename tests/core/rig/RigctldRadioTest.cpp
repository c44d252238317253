// The radio against a real rigctld with Hamlib's dummy rig, turned from outside with
// rigctl as an operator turns the knobs.
#include "rig/RigctldRadio.h"

#include "support/RigChanges.h"
#include "support/Rigctld.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using test::Rigctl;
using test::TRigChanges;
using test::TRigctldProcess;

// Poll interval for OnlineRig unless a test gives another.
constexpr auto Poll = 50ms;

class RigctldRadioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skips every test of the fixture where the Hamlib tools are absent.
        if (!test::RigctldInstalled())
            GTEST_SKIP() << "rigctld and rigctl (Debian package libhamlib-utils) are not installed";
    }

    // A dummy rig of its own and a radio polling it, online.
    struct TRig {
        // Each TRig runs its own rigctld with its own port. The radio is declared last, so it is
        // destroyed before the process it polls.
        TRigctldProcess server;
        TRigChanges changes;
        std::unique_ptr<TRigctldRadio> radio;

        TRigAddress Address() const { return {"127.0.0.1", server.Port()}; }
        // Runs rigctl against this rig's port; an empty optional means rigctl failed.
        std::optional<std::string> Ctl(const std::string& command) const {
            return Rigctl(server.Port(), command);
        }
        // The first line rigctl printed.
        std::string First(const std::string& command) const {
            // A failed call becomes an empty string; output without a newline is kept whole.
            const std::string out = Ctl(command).value_or("");
            return out.substr(0, out.find('\n'));
        }
    };
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void. The rig is returned even when it never came online.
    std::unique_ptr<TRig> OnlineRig(std::chrono::milliseconds poll = Poll) {
        auto rig = std::make_unique<TRig>();
        EXPECT_TRUE(rig->server.Running()) << "rigctld did not start";
        rig->radio = std::make_unique<TRigctldRadio>(rig->Address(), poll, rig->changes.Callback());
        EXPECT_TRUE(rig->changes.WaitOnline(0, 2s)) << "the dummy rig never came online";
        return rig;
    }
};

// The dummy rig starts on 145 MHz in FM with no RIT or split.
TEST_F(RigctldRadioTest, StartsOnlineWithTheDummyRigsState) {
    auto rig = OnlineRig();
    const std::vector<TRigChanges::TChange> changes = rig->changes.Since(0);
    ASSERT_EQ(changes.size(), 1u) << "the start is told once";
    const TRigState& s = changes[0].State;
    EXPECT_EQ(s.Status, "On-line");
    EXPECT_EQ(s.RigType, "Hamlib Dummy");
    EXPECT_EQ(s.RxHz, 145'000'000);
    EXPECT_EQ(s.TxHz, 145'000'000);
    EXPECT_EQ(s.RitHz, 0);
    EXPECT_EQ(s.Mode, "FM");
    EXPECT_EQ(rig->radio->State(), s);
}

// Each rigctl command must give exactly one reported change, and quiet polls none.
TEST_F(RigctldRadioTest, OneChangeIsToldPerChangeAtTheRigAndNoneWithout) {
    auto rig = OnlineRig();
    struct Case {
        std::string Command;
        std::function<bool(const TRigState&)> Shows;
    };
    const std::vector<Case> cases{
        {"F 14025000", [](const TRigState& s) { return s.RxHz == 14025000 && s.TxHz == 14025000; }},
        {"M USB 0", [](const TRigState& s) { return s.Mode == "USB"; }},
        {"M PKTLSB 0", [](const TRigState& s) { return s.Mode == "PKTLSB"; }},
        {"J 120", [](const TRigState& s) { return s.RitHz == 120; }},
        {"J -250", [](const TRigState& s) { return s.RitHz == -250; }},
        {"S 1 VFOB", [](const TRigState& s) { return s.RxHz == 14025000 && s.TxHz != 14025000; }},
        {"I 14030000", [](const TRigState& s) { return s.RxHz == 14025000 && s.TxHz == 14030000; }},
        {"S 0 VFOA", [](const TRigState& s) { return s.TxHz == 14025000; }},
        // Past 32 bits: a rig on 3 cm must not wrap.
        {"F 10368000000", [](const TRigState& s) { return s.RxHz == 10'368'000'000; }},
        {"F 3525000", [](const TRigState& s) { return s.RxHz == 3525000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        const std::size_t before = rig->changes.Count();
        ASSERT_TRUE(rig->Ctl(c.Command)) << "rigctl failed";
        // Waits only for changes after `before`, for one that shows this command's effect.
        const auto told = rig->changes.WaitFor(before, c.Shows, 1s);
        ASSERT_TRUE(told);
        EXPECT_TRUE(told->State.Online);
        // A few polls of quiet: nothing more is told.
        std::this_thread::sleep_for(4 * Poll);
        // Exactly one new change over four quiet polls.
        EXPECT_EQ(rig->changes.Count(), before + 1);
        EXPECT_EQ(rig->radio->State(), told->State);
    }
    // Setting what the rig already has changes nothing.
    const std::size_t before = rig->changes.Count();
    // Repeats the values the last cases set, so the rig reports nothing new.
    rig->Ctl("F 3525000");
    rig->Ctl("M PKTLSB 0");
    std::this_thread::sleep_for(6 * Poll);
    EXPECT_EQ(rig->changes.Count(), before);
}

TEST_F(RigctldRadioTest, WritesReadBackAtTheRig) {
    auto rig = OnlineRig();
    for (const RigMode mode :
         {RigMode::CwUpper, RigMode::CwLower, RigMode::SsbUpper, RigMode::SsbLower,
          RigMode::DataUpper, RigMode::DataLower, RigMode::Am, RigMode::Fm}) {
        // The token the radio sends for the mode, compared below with what the rig reads back.
        const std::string token(RigctldModeToken(mode));
        SCOPED_TRACE(token);
        const std::size_t before = rig->changes.Count();
        auto done = rig->radio->SetMode(mode);
        ASSERT_EQ(done.wait_for(2s), std::future_status::ready);
        EXPECT_EQ(done.get(), "");
        // rigctl's "m" prints the mode and then the passband; only the first line is compared.
        EXPECT_EQ(rig->First("m"), token);
        // The poll after the write tells it (the dummy starts in FM: no change there).
        if (mode != RigMode::Fm) {
            EXPECT_TRUE(rig->changes.WaitFor(
                before, [&](const TRigState& s) { return s.Mode == token; }, 1s));
            EXPECT_EQ(rig->radio->State().Mode, token);
        }
    }

    // Simplex: split goes off, and the receive frequency is set.
    ASSERT_TRUE(rig->Ctl("S 1 VFOB"));
    // Searches from change 0 for any state with TX apart from RX, so split is known to be seen
    // before the write.
    ASSERT_TRUE(rig->changes.WaitFor(
        0, [](const TRigState& s) { return s.TxHz != s.RxHz; }, 1s));
    const std::size_t before = rig->changes.Count();
    auto done = rig->radio->SetSimplexFrequency(3525000);
    ASSERT_EQ(done.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(done.get(), "");
    // rigctl prints the frequency and then the split state with its VFO, each followed by a
    // newline.
    EXPECT_EQ(rig->Ctl("f"), "3525000\n");
    EXPECT_EQ(rig->Ctl("s"), "0\nVFOA\n");
    const auto told = rig->changes.WaitFor(
        before, [](const TRigState& s) { return s.RxHz == 3525000 && s.TxHz == 3525000; }, 1s);
    ASSERT_TRUE(told);
}

// Writes outside the tuning range must fail at once and leave the rig on its frequency.
TEST_F(RigctldRadioTest, OutOfRangeFrequencyLeavesTheRigAlone) {
    auto rig = OnlineRig();
    // Sets a known frequency at the rig so the check at the end has something to compare.
    ASSERT_TRUE(rig->Ctl("F 7012000"));
    for (const std::int64_t hz : {MinTuneHz - 1, MaxTuneHz + 1, std::int64_t{0}}) {
        auto done = rig->radio->SetSimplexFrequency(hz);
        ASSERT_EQ(done.wait_for(0ms), std::future_status::ready);
        EXPECT_NE(done.get(), "");
    }
    std::this_thread::sleep_for(4 * Poll);
    EXPECT_EQ(rig->Ctl("f"), "7012000\n");
}

TEST_F(RigctldRadioTest, ServerStoppedAndRestartedIsOfflineThenBack) {
    auto rig = OnlineRig();
    const std::size_t before = rig->changes.Count();
    const auto stopped = std::chrono::steady_clock::now();
    // The radio learns of this only through its polling.
    rig->server.Stop();
    const auto offline = rig->changes.WaitOffline(before, 2s);
    ASSERT_TRUE(offline);
    EXPECT_LT(offline->At - stopped, 2s);
    EXPECT_FALSE(rig->radio->State().Online);
    // While it is away the radio says so, and a write is refused at once.
    const auto away = rig->changes.WaitFor(
        before, [](const TRigState& s) { return s.Status.starts_with("Ingen anslutning"); }, 2s);
    ASSERT_TRUE(away);
    // The status names the address, with the port the stopped server had.
    EXPECT_EQ(away->State.Status,
              "Ingen anslutning till 127.0.0.1:" + std::to_string(rig->server.Port()));
    auto write = rig->radio->SetMode(RigMode::SsbLower);
    // Refused within 200 ms with the current status, not after a connect attempt.
    ASSERT_EQ(write.wait_for(200ms), std::future_status::ready);
    EXPECT_EQ(write.get(), "Radion är inte ansluten: " + away->State.Status);

    const std::size_t restartAt = rig->changes.Count();
    // The radio keeps its address, so coming back needs the restarted server on the same port.
    ASSERT_TRUE(rig->server.Start());
    const auto restarted = std::chrono::steady_clock::now();
    const auto back = rig->changes.WaitOnline(restartAt, 2s);
    ASSERT_TRUE(back);
    EXPECT_LT(back->At - restarted, 2s);
    EXPECT_EQ(back->State.RigType, "Hamlib Dummy");
}

TEST_F(RigctldRadioTest, FrozenServerIsOfflineWhileTheOtherRadioGoesOnUndelayed) {
    // The program's own interval: the other radio must show its changes as fast as ever.
    auto frozen = OnlineRig();
    // The second rig polls every 300 ms, while the frozen one uses the short test interval.
    auto other = OnlineRig(300ms);
    const std::size_t before = frozen->changes.Count();
    const auto froze = std::chrono::steady_clock::now();
    frozen->server.Freeze();

    // Changes at the other rig while the first one is frozen, timed from the command.
    std::vector<std::chrono::steady_clock::duration> delays;
    // The frequencies are changed one by one, and each must be reported before the next.
    for (const std::string hz : {"7001000", "7002000", "7003000", "7004000"}) {
        const std::size_t from = other->changes.Count();
        const auto changed = std::chrono::steady_clock::now();
        ASSERT_TRUE(other->Ctl("F " + hz));
        const auto told = other->changes.WaitFor(
            from, [&](const TRigState& s) { return s.RxHz == std::stoll(hz); }, 1s);
        ASSERT_TRUE(told) << hz;
        delays.push_back(told->At - changed);
    }
    for (const auto delay : delays)
        EXPECT_LT(delay, 600ms);

    // Checked after the other rig's changes, so its offline state may already be recorded.
    const auto offline = frozen->changes.WaitOffline(before, 2s);
    ASSERT_TRUE(offline);
    EXPECT_LT(offline->At - froze, 2s);
    EXPECT_EQ(offline->State.Status, "Inget svar inom 1 s");

    const std::size_t thawAt = frozen->changes.Count();
    frozen->server.Thaw();
    const auto thawed = std::chrono::steady_clock::now();
    // Allows 2.5 s, which covers a retry that may still be waiting out its second.
    const auto back = frozen->changes.WaitOnline(thawAt, 2500ms);
    ASSERT_TRUE(back);
    EXPECT_LT(back->At - thawed, 2s);
}

TEST_F(RigctldRadioTest, DestroyedPromptlyWhileItsServerIsFrozen) {
    auto frozen = OnlineRig();
    auto other = OnlineRig();
    frozen->server.Freeze();
    // Mid-poll: the worker waits for a reply that does not come.
    std::this_thread::sleep_for(3 * Poll);
    // Queued while the worker waits on the frozen server.
    auto pending = frozen->radio->SetSimplexFrequency(7010000);
    auto start = std::chrono::steady_clock::now();
    frozen->radio.reset();
    // Destruction must not wait out the reply timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
    ASSERT_EQ(pending.wait_for(0ms), std::future_status::ready);
    // Any error will do here; the exact text is not checked.
    EXPECT_NE(pending.get(), "");

    // The other radio still works, and goes as promptly.
    auto done = other->radio->SetMode(RigMode::CwUpper);
    ASSERT_EQ(done.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(done.get(), "");
    start = std::chrono::steady_clock::now();
    other->radio.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
    frozen->server.Thaw();
}

} // namespace
} // namespace tarvo
