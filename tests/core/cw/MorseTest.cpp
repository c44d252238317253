/*
 * Checks TMorse, the keyer, through the Keyer harness with its recording lines, side tone, clock
 * and dialog box. The tests cover default settings and range checks, exact line timings for texts
 * and settings, the order of PTT, key and tone events, the lines of each key type, speed markers,
 * stop, the disabled state and keyboard mode. Times are in ms from the start of a send, and the
 * harness keyer's dot is 60 ms. Keyer(true) steps the clock by hand, so a test can act at a chosen
 * sleep.
 */
#include "support/MorseKeyer.h"

#include "cw/Morse.h"
#include "cw/RecordingKeyLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace tarvo::test {
namespace {

TEST(Morse, StartsWithTheDefaultSettings) {
    TestMorseClock clock;
    RecordingKeyLines lines{clock};
    RecordingSideTone tone{clock};
    ScriptedDialogs dialogs;
    const TMorse morse{{lines, tone, clock, dialogs, [] {}}};
    EXPECT_TRUE(morse.Enabled());
    EXPECT_EQ(morse.ComPort(), "COM1");
    EXPECT_TRUE(morse.KeyingEnabled());
    EXPECT_EQ(morse.Key(), TKey::LPT);
    EXPECT_FALSE(morse.ReverseKeying());
    EXPECT_EQ(morse.SToneFreq(), 440);
    EXPECT_TRUE(morse.SToneEnabled());
    EXPECT_EQ(morse.Speed(), 80);
    EXPECT_EQ(morse.LPTBaseAddress(), 890);
    EXPECT_EQ(morse.DeltaSpeed(), 5);
    EXPECT_DOUBLE_EQ(morse.Weight(), 3.0);
    EXPECT_EQ(morse.Burst(), 150);
    EXPECT_EQ(morse.PTT_Threshold(), 100);
    EXPECT_EQ(morse.PTT_Delay(), 100);
    EXPECT_FALSE(morse.PTT_Enabled());
    EXPECT_DOUBLE_EQ(morse.BitPause(), 1.0);
    EXPECT_DOUBLE_EQ(morse.CharPause(), 2.0);
    EXPECT_EQ(morse.WordPause(), 4);
    EXPECT_FALSE(morse.KeyboardMorse());
    EXPECT_TRUE(morse.Ready());
}

// For each setting, a value inside the range is taken, out-of-range values leave the previous
// value unchanged, and both ends of the range are accepted. For example, Burst accepts 1 and 500
// but refuses 0 and 501.
TEST(Morse, IgnoresValuesOutsideTheirRange) {
    const struct {
        const char* property;
        std::function<void(TMorse&, double)> set;
        std::function<double(const TMorse&)> get;
        std::vector<double> values;
        std::vector<double> read;
    } cases[] = {
        {"Burst",
         [](TMorse& m, double v) { m.SetBurst(int(v)); },
         [](const TMorse& m) { return double(m.Burst()); },
         {200, 0, 501, 500, 1},
         {200, 200, 200, 500, 1}},
        {"BitPause",
         [](TMorse& m, double v) { m.SetBitPause(v); },
         [](const TMorse& m) { return m.BitPause(); },
         {2.0, 0.90, 3.1, 3.0, 1.0},
         {2.0, 2.0, 2.0, 3.0, 1.0}},
        {"CharPause",
         [](TMorse& m, double v) { m.SetCharPause(v); },
         [](const TMorse& m) { return m.CharPause(); },
         {5.0, 0.5, 10.5, 10.0, 1.0},
         {5.0, 5.0, 5.0, 10.0, 1.0}},
        {"WordPause",
         [](TMorse& m, double v) { m.SetWordPause(int(v)); },
         [](const TMorse& m) { return double(m.WordPause()); },
         {7, 0, 11, 10, 1},
         {7, 7, 7, 10, 1}},
    };
    for (const auto& c : cases) {
        Keyer k;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            c.set(k.morse, c.values[i]);
            EXPECT_DOUBLE_EQ(c.get(k.morse), c.read[i]) << c.property << " := " << c.values[i];
        }
    }
}

TEST(Morse, KeysTheTextWithTheSettingsTiming) {
    const auto none = [](TMorse&) {};
    const struct {
        const char* name;
        std::function<void(TMorse&)> set;
        const char* text;
        const char* dtr;
    } cases[] = {
        {"defaults: 180 ms between characters, B-C gap 60 + 240 ms", none, "AB CD",
         "DTR1@0 DTR0@60 DTR1@120 DTR0@300 "
         "DTR1@480 DTR0@660 DTR1@720 DTR0@780 DTR1@840 DTR0@900 DTR1@960 DTR0@1020 "
         "DTR1@1320 DTR0@1500 DTR1@1560 DTR0@1620 DTR1@1680 DTR0@1860 DTR1@1920 DTR0@1980 "
         "DTR1@2160 DTR0@2340 DTR1@2400 DTR0@2460 DTR1@2520 DTR0@2580"},
        {"lower-case letters", none, "et", "DTR1@0 DTR0@60 DTR1@240 DTR0@420"},
        {"UTF-8 text", none, "\xC3\x85",
         "DTR1@0 DTR0@60 DTR1@120 DTR0@300 DTR1@360 DTR0@540 DTR1@600 DTR0@660 DTR1@720 "
         "DTR0@900"},
        {"weight 4.0", [](TMorse& m) { m.SetWeight(4.0); }, "T", "DTR1@0 DTR0@240"},
        {"speed 70 truncates the dot to 85 ms", [](TMorse& m) { m.SetSpeed(70); }, "T",
         "DTR1@0 DTR0@255"},
        {"element pause 2.0", [](TMorse& m) { m.SetBitPause(2.0); }, "I",
         "DTR1@0 DTR0@60 DTR1@180 DTR0@240"},
        {"element pause 0.90 is ignored",
         [](TMorse& m) {
             m.SetBitPause(2.0);
             m.SetBitPause(0.90);
         },
         "I", "DTR1@0 DTR0@60 DTR1@180 DTR0@240"},
        // 2.3 * 100 is 229.999... in binary; the percentage is 230.
        {"character pause 2.3", [](TMorse& m) { m.SetCharPause(2.3); }, "EE",
         "DTR1@0 DTR0@60 DTR1@258 DTR0@318"},
        {"word pause 7", [](TMorse& m) { m.SetWordPause(7); }, "E E",
         "DTR1@0 DTR0@60 DTR1@540 DTR0@600"},
        {"half word space", none, "E_E", "DTR1@0 DTR0@60 DTR1@480 DTR0@540"},
        {"a sign without a pattern still pauses", none, "E+E", "DTR1@0 DTR0@60 DTR1@360 DTR0@420"},
    };
    for (const auto& c : cases) {
        Keyer k;
        k.UseSerial(TKey::DTR);
        c.set(k.morse);
        const std::int64_t start = k.Send(c.text);
        EXPECT_EQ(k.Trace(start), c.dtr) << c.name;
    }
}

TEST(Morse, CountsTheCharactersOfCqAtTheWordSpaceTheMarkAndTheEnd) {
    Keyer k;
    // Keyer() uses the default LPT key here, so each counted line change is a byte written to the
    // parallel port.
    const std::int64_t start = k.Send(" CQ");
    // Line changes seen: 8 LPT bytes for the C, 8 more for the Q.
    EXPECT_EQ(k.EventTrace(start, "CharSent", true),
              "CharSent( ,1)@0/0 CharSent( C,2)@240/0 CharSent( CQ,3)@1080/8 "
              "CharSent( CQ,4)@1920/16");
    // The element string begins with the word space, not with an element.
    EXPECT_EQ(k.EventTrace(start, "Morse"), "MorseReady@1920");
}

TEST(Morse, ReportsTheUpperCasedTextSentSoFar) {
    const struct {
        const char* text;
        const char* sent;
    } cases[] = {
        {"cq", "CharSent(C,1) CharSent(CQ,2)"},
        {"P\xC3\x85", "CharSent(P,1) CharSent(P\xC3\x85,2)"},
        {"E+E", "CharSent(E,1) CharSent(E+,2) CharSent(E+E,3)"},
        {"E>E<", "CharSent(E,1) CharSent(EE,2) CharSent(EE,3) CharSent(EE,4)"},
    };
    for (const auto& c : cases) {
        Keyer k;
        k.Send(c.text);
        EXPECT_EQ(Join(k.Names("CharSent")), c.sent) << c.text;
    }
}

// PTT goes up on RTS at 0, and keying waits out the 100 ms PTT delay. The dot runs 100-160 and is
// followed by a 60 ms pause. RTS drops 100 ms after MorseReady, at 320.
TEST(Morse, RaisesTheEventsOfASendWithPttInOrder) {
    Keyer k;
    k.UseSerial(TKey::DTR);
    k.morse.SetPTT_Enabled(true);
    const std::int64_t start = k.Send("E");
    EXPECT_EQ(k.Trace(start), "RTS1@0 DTR1@100 DTR0@160 RTS0@320");
    // PTT and key events come before a line goes on and after it goes off.
    EXPECT_EQ(k.EventTrace(start, "", true),
              "PTTStart@0/0 MorseStart@100/1 KeyDown@100/1 SToneStart@100/2 KeyUp@160/3 "
              "SToneStop@160/3 CharSent(E,1)@220/3 MorseReady@220/3 PTTReady@320/4");
}

// In each case "A" is sent: dot, pause, dash. The LPT cases write whole port bytes rather than
// single lines. K8055 drives no line here, so only PTT shows on RTS and no key event is raised.
// With keying disabled, nothing is written at all, not even PTT.
TEST(Morse, DrivesTheLinesOfEachKeyType) {
    const struct {
        TKey key;
        bool ptt;
        bool keying;
        const char* lines;
        const char* keyEvents;
    } cases[] = {
        {TKey::DTR, true, true, "RTS1@0 DTR1@100 DTR0@160 DTR1@220 DTR0@400 RTS0@560",
         "KeyDown@100 KeyUp@160 KeyDown@220 KeyUp@400"},
        {TKey::Break, true, true, "RTS1@0 BREAK1@100 BREAK0@160 BREAK1@220 BREAK0@400 RTS0@560",
         "KeyDown@100 KeyUp@160 KeyDown@220 KeyUp@400"},
        {TKey::LPT, true, true, "LPT13@0 LPT5@100 LPT13@160 LPT5@220 LPT13@400 LPT8@560",
         "KeyDown@100 KeyUp@160 KeyDown@220 KeyUp@400"},
        {TKey::K8055, true, true, "RTS1@0 RTS0@560", ""},
        {TKey::DTR, false, true, "DTR1@0 DTR0@60 DTR1@120 DTR0@300",
         "KeyDown@0 KeyUp@60 KeyDown@120 KeyUp@300"},
        {TKey::Break, false, true, "BREAK1@0 BREAK0@60 BREAK1@120 BREAK0@300",
         "KeyDown@0 KeyUp@60 KeyDown@120 KeyUp@300"},
        {TKey::LPT, false, true, "LPT1@0 LPT8@60 LPT1@120 LPT8@300",
         "KeyDown@0 KeyUp@60 KeyDown@120 KeyUp@300"},
        {TKey::K8055, false, true, "", ""},
        {TKey::DTR, true, false, "", ""},
        {TKey::LPT, true, false, "", ""},
    };
    for (const auto& c : cases) {
        Keyer k;
        k.UseSerial(c.key);
        k.morse.SetPTT_Enabled(c.ptt);
        k.morse.SetKeyingEnabled(c.keying);
        const std::int64_t start = k.Send("A");
        const auto label = ::testing::Message()
                           << "key " << int(c.key) << " ptt " << c.ptt << " keying " << c.keying;
        EXPECT_EQ(k.Trace(start), c.lines) << label;
        EXPECT_EQ(k.EventTrace(start, "Key"), c.keyEvents) << label;
    }
}

TEST(Morse, ReverseKeyingSwapsTheKeyStatesAndTheirEvents) {
    const struct {
        bool reverse;
        const char* dtr;
        const char* keyEvents;
    } cases[] = {
        {false, "DTR1@0 DTR0@60 DTR1@120 DTR0@300",
         "KeyDown@0/0 KeyUp@60/2 KeyDown@120/2 KeyUp@300/4"},
        // Mark between the elements, space during them; OnKeyUp still follows its line
        // change and OnKeyDown precedes it.
        {true, "DTR0@0 DTR1@60 DTR0@120 DTR1@300",
         "KeyUp@0/1 KeyDown@60/1 KeyUp@120/3 KeyDown@300/3"},
    };
    for (const auto& c : cases) {
        Keyer k;
        k.UseSerial(TKey::DTR);
        k.morse.SetReverseKeying(c.reverse);
        const std::int64_t start = k.Send("A");
        EXPECT_EQ(k.Trace(start), c.dtr) << c.reverse;
        EXPECT_EQ(k.EventTrace(start, "Key", true), c.keyEvents) << c.reverse;
    }
}

// The tone sounds only from 40 to 5000 Hz inclusive, and only when enabled. Keying is the same in
// every case.
TEST(Morse, SoundsTheSideToneOnlyInItsRange) {
    const struct {
        int hz;
        bool enabled;
        bool sounds;
    } cases[] = {{440, true, true}, {40, true, true},    {5000, true, true},
                 {30, true, false}, {6000, true, false}, {440, false, false}};
    for (const auto& c : cases) {
        Keyer k;
        k.morse.SetSToneFreq(c.hz);
        k.morse.SetSToneEnabled(c.enabled);
        const std::size_t before = k.tone.Calls().size();
        const std::int64_t start = k.Send("E");
        const auto label = ::testing::Message() << c.hz << " Hz, enabled " << c.enabled;
        EXPECT_EQ(k.Trace(start), "LPT1@0 LPT8@60") << label;
        const std::string tone = k.ToneTrace(start, before);
        const std::string on = "on" + std::to_string(c.hz) + "@0 off@60";
        if (c.sounds)
            EXPECT_TRUE(tone.starts_with(on)) << label << ": " << tone;
        else
            EXPECT_EQ(tone.find("on"), std::string::npos) << label << ": " << tone;
    }
}

// Both switching the tone on and switching it off write an "off" at once.
TEST(Morse, SwitchingTheSideToneSilencesTheSpeakerAtOnce) {
    Keyer k;
    for (const bool on : {false, true}) {
        const std::size_t before = k.tone.Calls().size();
        k.morse.SetSToneEnabled(on);
        EXPECT_EQ(k.ToneTrace(0, before), "off@0") << on;
    }
}

TEST(Morse, SpeedMarkersChangeTheSpeedFromTheirPlaceOn) {
    Keyer k;
    k.UseSerial(TKey::DTR);
    // The mark after ">" already pauses at 250 characters a minute: 2 x 24 ms.
    std::int64_t start = k.Send("E>E");
    EXPECT_EQ(k.Trace(start), "DTR1@0 DTR0@60 DTR1@288 DTR0@312");
    EXPECT_EQ(Join(k.Names("SpeedChanged")), "SpeedChanged(1,250)");
    // Speed markers change only the running speed; Speed() still reports the set value.
    EXPECT_EQ(k.morse.Speed(), 100);

    // Without a "<" the next text keeps the raised speed.
    k.lines.Clear();
    start = k.Send("E");
    EXPECT_EQ(k.Trace(start), "DTR1@0 DTR0@24");

    k.lines.Clear();
    // "<" restores 100 before its mark, so the 120 ms mark puts the dot at 120.
    start = k.Send("<E");
    EXPECT_EQ(k.Trace(start), "DTR1@120 DTR0@180");
    EXPECT_EQ(k.Names("SpeedChanged").back(), "SpeedChanged(-1,100)");

    // Setting the speed again ends a raise that was never lowered.
    k.Send("E>");
    k.morse.SetSpeed(100);
    k.lines.Clear();
    start = k.Send("E");
    EXPECT_EQ(k.Trace(start), "DTR1@0 DTR0@60");
}

TEST(Morse, SpeedMarkersStepByBurstAndNeverGoBelowTen) {
    const struct {
        int speed;
        int burst;
        const char* text;
        const char* changes;
        const char* dot;
    } cases[] = {
        {100, 150, "<<E", "SpeedChanged(-1,10) SpeedChanged(-1,10)", "DTR1@2400 DTR0@3000"},
        {20, 5, "<<<E", "SpeedChanged(-1,15) SpeedChanged(-1,10) SpeedChanged(-1,10)",
         "DTR1@3200 DTR0@3800"},
        {100, 150, ">>E", "SpeedChanged(1,250) SpeedChanged(1,400)", "DTR1@78 DTR0@93"},
    };
    for (const auto& c : cases) {
        Keyer k;
        k.UseSerial(TKey::DTR);
        k.morse.SetSpeed(c.speed);
        k.morse.SetBurst(c.burst);
        const std::int64_t start = k.Send(c.text);
        EXPECT_EQ(Join(k.Names("SpeedChanged")), c.changes) << c.text;
        EXPECT_EQ(k.Trace(start), c.dot) << c.text;
        EXPECT_EQ(k.morse.Speed(), c.speed) << c.text;
    }
}

TEST(Morse, ARunningTextTakesANewSpeedBeforeItsNextSymbol) {
    Keyer k(true);
    k.UseSerial(TKey::DTR);
    k.morse.SendMorse("EE");
    // The test stops while the first dot's end is pending, changes the speed, and then runs on.
    ASSERT_TRUE(k.StepToSleepUntil(60 * Ms)); // in the first dot
    k.morse.SetSpeed(200);
    ASSERT_TRUE(k.Finish());
    // The first element pause still has the old dot; the mark and the second E the new.
    EXPECT_EQ(k.Trace(0), "DTR1@0 DTR0@60 DTR1@180 DTR0@210");
}

TEST(Morse, ATextWaitsForThePreviousOneToEnd) {
    Keyer k(true);
    k.UseSerial(TKey::DTR);
    k.morse.SendMorse("E");
    EXPECT_GE(k.messagesProcessed, 1); // even an idle engine waits once
    ASSERT_TRUE(k.StepToSleepUntil(60 * Ms));
    std::optional<std::string> whileWaiting;
    // The hook records the lines on the first wait of the second SendMorse, then lets the clock
    // run. Only the E's key-down is seen, which shows that the T had not started.
    k.onProcessMessages = [&] {
        if (!whileWaiting)
            whileWaiting = k.Trace(0);
        k.clock.RunFree();
    };
    k.morse.SendMorse("T");
    ASSERT_TRUE(k.WaitReady());
    EXPECT_EQ(whileWaiting, "DTR1@0");
    // The T starts only after the E's dot and its 60 ms pause, at 120.
    EXPECT_EQ(k.Trace(0), "DTR1@0 DTR0@60 DTR1@120 DTR0@300");
}

TEST(Morse, AStopEndsTheTextAfterTheElementOrPauseInProgress) {
    const char* withPtt = "RTS1@0 DTR1@100 DTR0@280 RTS0@440";
    const struct {
        bool ptt;
        std::int64_t stopWhileSleepingUntil;
        const char* lines;
        // Everything raised after the stop, where the order is certain.
        std::optional<std::string> afterStop;
    } cases[] = {
        {true, 280 * Ms, withPtt, std::nullopt}, // in the dash of the T
        {true, 340 * Ms, withPtt, "MorseReady PTTReady SToneStop"},
        {false, 180 * Ms, "DTR1@0 DTR0@180", std::nullopt},
        // Without PTT no event follows a stop.
        {false, 240 * Ms, "DTR1@0 DTR0@180", ""},
    };
    for (const auto& c : cases) {
        Keyer k(true);
        k.UseSerial(TKey::DTR);
        k.morse.SetPTT_Enabled(c.ptt);
        k.morse.SendMorse("TE");
        const auto label = ::testing::Message()
                           << "ptt " << c.ptt << ", stop before " << c.stopWhileSleepingUntil;
        ASSERT_TRUE(k.StepToSleepUntil(c.stopWhileSleepingUntil)) << label;
        const std::size_t stopAt = k.EventCount();
        k.morse.StopMorse();
        ASSERT_TRUE(k.Finish()) << label;
        EXPECT_EQ(k.Trace(0), c.lines) << label;
        const std::vector<std::string> after = k.Names("", stopAt);
        if (c.afterStop) {
            EXPECT_EQ(Join(after), *c.afterStop) << label;
        }
        // After a stop, no element starts and no CharSent is reported.
        for (const char* never : {"MorseStart", "KeyDown", "SToneStart", "CharSent"})
            EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                                     [&](const std::string& e) { return e.starts_with(never); }))
                << label << ": " << never;
        if (c.ptt) {
            // OnMorseReady once, then OnPTTReady once, after the tail.
            const auto ready = std::find(after.begin(), after.end(), "MorseReady");
            EXPECT_EQ(std::count(after.begin(), after.end(), "MorseReady"), 1) << label;
            EXPECT_NE(std::find(ready, after.end(), "PTTReady"), after.end()) << label;
            EXPECT_EQ(k.Times("PTTReady"), std::vector<double>{440}) << label;
        }
    }
}

TEST(Morse, StopWritesEightToTheParallelPortAtOnce) {
    const struct {
        TKey key;
        const char* lines;
    } cases[] = {{TKey::LPT, "LPT8@0"}, {TKey::DTR, ""}};
    for (const auto& c : cases) {
        Keyer k;
        k.UseSerial(c.key);
        // Stop writes the idle byte to the LPT port even on an idle keyer. On a serial key it
        // writes nothing.
        k.morse.StopMorse();
        EXPECT_EQ(k.Trace(0), c.lines) << int(c.key);
        EXPECT_TRUE(k.morse.Ready());
    }
}

TEST(Morse, RefusesEverythingWhenDisabled) {
    const struct {
        const char* operation;
        std::function<void(TMorse&)> call;
    } cases[] = {
        {"SendMorse", [](TMorse& m) { m.SendMorse("E"); }},
        {"AddKeyboardChar",
         [](TMorse& m) {
             m.SetKeyboardMorse(true);
             m.AddKeyboardChar("E");
         }},
        {"OpenPort", [](TMorse& m) { m.OpenPort(); }},
        {"ClosePort", [](TMorse& m) { m.ClosePort(); }},
        {"ClearPTTLine", [](TMorse& m) { m.ClearPTTLine(); }},
        {"ClearPortLines", [](TMorse& m) { m.ClearPortLines(); }},
    };
    // Each of the six operations, on a disabled keyer, shows one Information box, writes no line,
    // leaves the serial port open and leaves the keyer ready.
    for (const auto& c : cases) {
        Keyer k;
        k.UseSerial(TKey::DTR);
        k.morse.SetEnabled(false);
        c.call(k.morse);
        ASSERT_EQ(k.dialogs.asked.size(), 1U) << c.operation;
        EXPECT_EQ(k.dialogs.asked[0].text, "Morse is not enabled !") << c.operation;
        EXPECT_EQ(k.dialogs.asked[0].kind, DlgKind::Information) << c.operation;
        EXPECT_EQ(k.Trace(0), "") << c.operation;
        EXPECT_TRUE(k.lines.SerialOpen()) << c.operation;
        EXPECT_TRUE(k.morse.Ready()) << c.operation;
    }
}

// A box on every key would eat what the operator types: the box comes once while the
// keyer stays disabled, and again only after it was enabled and disabled anew.
TEST(Morse, TellsThatItIsDisabledOncePerCause) {
    Keyer k;
    k.UseSerial(TKey::DTR);
    k.morse.SetEnabled(false);
    // Three sends and an OpenPort give only one box. Setting disabled again while already disabled
    // does not re-arm the box.
    for (int i = 0; i < 3; ++i)
        k.morse.SendMorse("E");
    k.morse.OpenPort();
    EXPECT_EQ(k.dialogs.asked.size(), 1U);
    k.morse.SetEnabled(false);
    k.morse.SendMorse("E");
    EXPECT_EQ(k.dialogs.asked.size(), 1U);

    // Only going through enabled re-arms the box. The send made while enabled shows no box at all.
    k.morse.SetEnabled(true);
    k.morse.SendMorse("E");
    EXPECT_EQ(k.dialogs.asked.size(), 1U);
    k.morse.SetEnabled(false);
    k.morse.SendMorse("E");
    k.morse.SendMorse("E");
    ASSERT_EQ(k.dialogs.asked.size(), 2U);
    EXPECT_EQ(k.dialogs.asked[1].text, "Morse is not enabled !");
}

TEST(Morse, KeyboardCharactersNeedKeyboardMode) {
    Keyer k;
    k.UseSerial(TKey::DTR);
    k.morse.AddKeyboardChar("E");
    ASSERT_EQ(k.dialogs.asked.size(), 1U);
    // A send in the wrong mode shows a Warning, which is a different kind from the Information box
    // shown when disabled.
    EXPECT_EQ(k.dialogs.asked[0].text, "KeyboardMorse must be set to true before sending !");
    EXPECT_EQ(k.dialogs.asked[0].kind, DlgKind::Warning);
    EXPECT_TRUE(k.morse.Ready());
    EXPECT_EQ(k.Trace(0), "");
}

TEST(Morse, OpensTheSerialPortWithItsLinesCleared) {
    Keyer k;
    k.morse.SetKey(TKey::DTR);
    // Opening the port clears DTR and then RTS. ClearPTTLine clears only RTS, and ClearPortLines
    // clears RTS and then DTR.
    EXPECT_TRUE(k.morse.OpenPort());
    EXPECT_EQ(k.Trace(0), "DTR0@0 RTS0@0");
    k.lines.Clear();
    k.morse.ClearPTTLine();
    EXPECT_EQ(k.Trace(0), "RTS0@0");
    k.lines.Clear();
    k.morse.ClearPortLines();
    EXPECT_EQ(k.Trace(0), "RTS0@0 DTR0@0");
    k.morse.ClosePort();
    EXPECT_FALSE(k.lines.SerialOpen());
    EXPECT_TRUE(k.dialogs.asked.empty());
}

TEST(Morse, APortThatCannotBeOpenedKeysNothing) {
    Keyer k;
    k.morse.SetKey(TKey::DTR);
    k.morse.SetComPort("COM7");
    // A port that cannot be opened shows no box. A send still completes, raising MorseReady once
    // without writing any line.
    EXPECT_FALSE(k.morse.OpenPort());
    k.Send("E");
    EXPECT_EQ(k.Trace(0), "");
    EXPECT_EQ(k.Names("MorseReady").size(), 1U);
    EXPECT_TRUE(k.dialogs.asked.empty());
}

// Keyboard mode: the keying thread polls its queue every 1 ms, so it only runs under
// the stepped clock.
struct KeyboardKeyer : Keyer {
    // Each KeyboardKeyer starts with a stepped clock, a DTR key and keyboard mode on, before any
    // character is added.
    KeyboardKeyer() : Keyer(true) {
        UseSerial(TKey::DTR);
        morse.SetKeyboardMorse(true);
    }

    bool StepTo(double ms) {
        // StepTo steps the clock until it reaches the given time in ms.
        return StepUntil([&] { return ToMs(clock.NowMicros()) >= ms; });
    }
    std::size_t Dots() const { return LineTimes("DTR", 1).size(); }
};

TEST(Morse, SwitchingKeyboardModeStopsWhateverRuns) {
    enum class From { Idle, Sending, Keyboard };
    const struct {
        From from;
        bool to;
    } cases[] = {{From::Idle, false},   {From::Idle, true},      {From::Sending, false},
                 {From::Sending, true}, {From::Keyboard, false}, {From::Keyboard, true}};
    for (const auto& c : cases) {
        Keyer k(true);
        k.UseSerial(TKey::DTR);
        const auto label = ::testing::Message() << "from " << int(c.from) << " to " << c.to;
        if (c.from == From::Sending) {
            k.morse.SendMorse("TTT");
            ASSERT_TRUE(k.StepToSleepUntil(180 * Ms)) << label; // in the first dash
        } else if (c.from == From::Keyboard) {
            k.morse.SetKeyboardMorse(true);
            k.morse.AddKeyboardChar("T");
            k.morse.AddKeyboardChar("T");
            // This is 181 rather than 180 because the keyboard thread's 1 ms poll delays its dash.
            ASSERT_TRUE(k.StepToSleepUntil(181 * Ms)) << label; // in the first dash
        }
        k.morse.SetKeyboardMorse(c.to);
        EXPECT_EQ(k.morse.KeyboardMorse(), c.to) << label;
        // Only the dash in progress is finished; a keyboard thread ends too.
        ASSERT_TRUE(k.Finish()) << label;
        EXPECT_EQ(k.LineTimes("DTR", 1).size(), c.from == From::Idle ? 0U : 1U) << label;

        // The new mode starts from a count of nothing sent.
        const std::size_t before = k.EventCount();
        // After the switch, a send in the new mode reports a count of 1, and one more key-down is
        // recorded.
        if (c.to)
            k.morse.AddKeyboardChar("E");
        else
            k.morse.SendMorse("E");
        EXPECT_TRUE(k.WaitFor([&] { return k.Names("CharSent", before).size() == 1; })) << label;
        EXPECT_EQ(k.Names("CharSent", before), std::vector<std::string>{"CharSent(E,1)"}) << label;
        EXPECT_EQ(k.LineTimes("DTR", 1).size(), c.from == From::Idle ? 1U : 2U) << label;
        k.morse.StopMorse();
        EXPECT_TRUE(k.WaitReady()) << label;
    }
}

TEST(Morse, KeyboardBackspaceTakesBackACharacterNotYetKeyed) {
    const struct {
        std::vector<const char*> typed; // while the E is keyed
        std::size_t keyDowns;
        const char* sent;
    } cases[] = {
        {{"A"}, 3, "CharSent(E,1) CharSent(EA,2)"},
        {{"A", "\b"}, 1, "CharSent(E,1)"},
        {{"A", "B", "\b"}, 3, "CharSent(E,1) CharSent(EA,2)"},
        {{"\xC3\xA4"}, 5, "CharSent(E,1) CharSent(E\xC3\x84,2)"},
    };
    for (const auto& c : cases) {
        KeyboardKeyer k;
        k.morse.AddKeyboardChar("E");
        ASSERT_TRUE(k.StepUntil([&] { return k.Dots() == 1; }));
        for (const char* ch : c.typed)
            k.morse.AddKeyboardChar(ch);
        ASSERT_TRUE(k.StepTo(2000));
        EXPECT_EQ(k.Dots(), c.keyDowns) << c.sent;
        EXPECT_EQ(Join(k.Names("CharSent")), c.sent);
        EXPECT_FALSE(k.morse.Ready());
        k.morse.StopMorse();
        EXPECT_TRUE(k.Finish());
    }
}

TEST(Morse, KeyboardWordSpaceCountsTheMarkAlreadyKeyed) {
    KeyboardKeyer k;
    for (const char* ch : {"E", " ", "E"})
        k.morse.AddKeyboardChar(ch);
    ASSERT_TRUE(k.StepUntil([&] { return k.Dots() == 2; }));
    const double firstUp = k.LineTimes("DTR", 0).at(0);
    const double secondDown = k.LineTimes("DTR", 1).at(1);
    // Element pause, mark and keyboard word space (4 x 60 - 120), each after a 1 ms poll.
    EXPECT_EQ(secondDown - firstUp, 60 + 1 + 120 + 1 + 120 + 1);
    ASSERT_TRUE(k.StepTo(secondDown + 500));
    EXPECT_EQ(Join(k.Names("CharSent")), "CharSent(E,1) CharSent(E ,2) CharSent(E E,3)");
}

TEST(Morse, KeyboardReleasesPttWhenIdleAndTakesItAgainForTheNextCharacter) {
    KeyboardKeyer k;
    k.morse.SetPTT_Enabled(true);
    k.morse.SetPTT_Delay(10);
    k.morse.SetPTT_Threshold(5);
    k.morse.AddKeyboardChar("E");
    // The test steps until the idle thread has raised PTTReady three times.
    ASSERT_TRUE(k.StepUntil([&] { return k.Times("PTTReady").size() == 3; }));

    // Lead 10 ms, then the dot after one poll; released after the mark, then every 5 polls.
    EXPECT_EQ(k.Trace(0, "DTR"), "DTR1@11 DTR0@71");
    const std::vector<double> released = k.Times("PTTReady");
    EXPECT_GT(released[0], 71 + 60 + 1 + 120);
    EXPECT_EQ(released[1] - released[0], 5);
    EXPECT_EQ(released[2] - released[1], 5);
    // PTTReady repeats every 5 ms while idle, but RTS went up only once and dropped only at the
    // first release.
    EXPECT_EQ(k.LineTimes("RTS", 1), std::vector<double>{0});
    EXPECT_EQ(k.LineTimes("RTS", 0).at(0), released[0]);
    EXPECT_EQ(Join(k.Names("CharSent")), "CharSent(E,1)");

    k.morse.AddKeyboardChar("T");
    ASSERT_TRUE(k.StepUntil([&] { return k.Dots() == 2; }));
    EXPECT_EQ(k.Names("PTTStart").size(), 2U);
    const std::vector<double> pttOn = k.LineTimes("RTS", 1);
    ASSERT_EQ(pttOn.size(), 2U);
    // The second character also waits out the 10 ms lead, measured from the second time RTS went
    // up.
    EXPECT_EQ(k.LineTimes("DTR", 1).back() - pttOn.back(), 10);

    k.morse.StopMorse();
    ASSERT_TRUE(k.Finish());
    // PTT drops after its tail, as the last thing the thread does.
    const std::string lines = k.Trace(0);
    EXPECT_TRUE(lines.ends_with(At("RTS0", ToMs(k.clock.NowMicros())))) << lines;
}

} // namespace
} // namespace tarvo::test
