/*
 * Checks the order in which overlapping keyer requests take effect, using the Keyer harness with a
 * serial DTR key. Its onProcessMessages hook runs while a send waits, so a test can issue a second
 * send or a stop at that moment. Further tests check a send refused in keyboard mode, and keyboard
 * threads that must end after a stop.
 */
#include "support/MorseKeyer.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// A key pressed while an earlier text waits for the keyer takes its place; a stop in that
// time cancels it. Keys are keyed in the order pressed.
TEST(MorseOrder, ASendMadeWhileAnotherWaitsTakesItsPlaceAndAStopCancelsIt) {
    struct Case {
        const char* name;
        std::function<void(TMorse&)> meanwhile;
        std::vector<double> keyDowns; // ms
    };
    // Expected key-downs, in ms from the start of the send. For the nested send, the E is never
    // keyed: the M's dashes start at 0 and at 240, which is a 180 ms dash plus a 60 ms element
    // pause. A stop keys nothing, and with no interference only the E's dot at 0 is keyed.
    const Case cases[] = {
        {"nested send", [](TMorse& m) { m.SendMorse("M"); }, {0, 240}},
        {"stop", [](TMorse& m) { m.StopMorse(); }, {}},
        {"nothing", [](TMorse&) {}, {0}},
    };
    for (const Case& c : cases) {
        Keyer k;
        k.UseSerial(TKey::DTR);
        bool once = true;
        // std::exchange makes the interfering action run only on the first wait for messages, not
        // on later ones.
        k.onProcessMessages = [&] {
            if (std::exchange(once, false))
                c.meanwhile(k.morse);
        };
        const std::int64_t start = k.Send("E");
        std::vector<double> downs;
        for (double t : k.LineTimes("DTR", 1))
            downs.push_back(t - ToMs(start));
        EXPECT_EQ(downs, c.keyDowns) << c.name;
    }
}

TEST(MorseOrder, AMessageWhileKeyboardCwIsOnIsRefusedWithTheWarning) {
    Keyer k;
    k.UseSerial(TKey::DTR);
    k.morse.SetKeyboardMorse(true);
    k.morse.SendMorse("CQ");
    ASSERT_FALSE(k.dialogs.asked.empty());
    EXPECT_EQ(k.dialogs.asked.back().text,
              "You must set KeyboardMorse to false before trying SendMorse !");
    // The refused send leaves the keyer ready and touches no line.
    EXPECT_TRUE(k.morse.Ready());
    EXPECT_TRUE(k.lines.Changes().empty());
}

TEST(MorseOrder, AKeyboardThreadWithNoPttTailStillEndsOnAStop) {
    TestMorseClock clock;
    RecordingKeyLines lines{clock};
    struct : SideTone {
        void Start(int) override {}
        void Stop() override {}
    } tone;
    ScriptedDialogs dialogs;
    // A real clock is used here, so the wait below is bounded in wall time, at up to five seconds.
    TMorse morse{{lines, tone, clock, dialogs, {}}};
    morse.SetKey(TKey::DTR); // no port open: the idle polls record nothing
    morse.SetPTT_Threshold(0);
    morse.SetKeyboardMorse(true);
    morse.AddKeyboardChar("E");
    // Adding a keyboard character starts the keyboard thread, so the keyer stops being ready until
    // that thread ends.
    EXPECT_FALSE(morse.Ready());
    morse.StopMorse();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!morse.Ready() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(morse.Ready());
}

TEST(MorseOrder, ACharacterTypedWhileAStoppedKeyboardThreadEndsIsKeyed) {
    // Keyer(true) steps the clock by hand. The test can therefore stop at the moment the first
    // key-down of the T is recorded.
    Keyer k(true);
    k.UseSerial(TKey::DTR);
    k.morse.SetKeyboardMorse(true);
    k.morse.AddKeyboardChar("T");
    ASSERT_TRUE(k.StepUntil([&] { return k.LineTimes("DTR", 1).size() == 1; }));
    k.morse.StopMorse(); // in the middle of the dash
    k.morse.AddKeyboardChar("E");
    EXPECT_FALSE(k.morse.Ready());
    // The clock must run freely for the E to be keyed after the stop. Clearing keyboard mode then
    // ends the thread, so the keyer becomes ready again.
    k.clock.RunFree();
    EXPECT_TRUE(k.WaitFor([&] { return k.LineTimes("DTR", 1).size() == 2; }));
    k.morse.SetKeyboardMorse(false);
    EXPECT_TRUE(k.WaitReady());
}

} // namespace
} // namespace tarvo::test
