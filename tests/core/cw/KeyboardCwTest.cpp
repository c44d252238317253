/*
 * Checks TKeyboardCw, the keyboard window's rules, on a real TMorse that drives recording key
 * lines with a silent side tone. Two free functions are tested on their own: one decides which
 * typed characters are accepted, the other picks the echoed character from the sent text. The
 * fixture tests then check how each window command changes the keyer's KeyboardMorse and Enabled
 * flags and the clear-entry callback, and which key presses reach the keyer.
 */
#include "support/ScriptedDialogs.h"
#include "support/TestMorseClock.h"

#include "cw/KeyboardCw.h"
#include "cw/RecordingKeyLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

// Both overrides do nothing, so these tests observe only line changes and dialog boxes, never the
// tone.
struct SilentTone final : SideTone {
    void Start(int) override {}
    void Stop() override {}
};

// A real keyer on recording lines, and the keyboard window's rules on it.
struct KeyboardCw : ::testing::Test {
    TestMorseClock clock;
    RecordingKeyLines lines{clock};
    SilentTone tone;
    ScriptedDialogs dialogs;
    // The clock, lines, tone and dialogs are declared before morse, so they exist when morse is
    // constructed with them. keyboard and clearEntry come after morse, so the callback's target
    // exists too.
    TMorse morse{{lines, tone, clock, dialogs, [] {}}};
    std::vector<bool> clearEntry; // each switch of actRensaInmatningar
    TKeyboardCw keyboard{morse, [this](bool on) { clearEntry.push_back(on); }};
};

// Multi-byte letters such as "å" count as a single accepted character, while "AB" is refused
// because it is two characters.
TEST(KeyboardCwChars, AcceptsLettersDigitsSwedishLettersAndSomePunctuation) {
    for (const char* ch : {" ", "a", "m", "z", "A", "M", "Z", "0", "5", "9", "å",
                           "ä", "ö", "Å", "Ä", "Ö", "/", "?", "=", "-", ".", ","}) {
        SCOPED_TRACE(ch);
        EXPECT_TRUE(IsKeyboardChar(ch));
    }
    for (const char* ch : {"",  "\b", "\x1b", "\r", "\t", "+", "!", "@",  ":", ";",
                           "'", "(",  "é",    "ü",  "Æ",  "ø", "ß", "AB", "`", "{"}) {
        SCOPED_TRACE(ch);
        EXPECT_FALSE(IsKeyboardChar(ch));
    }
}

// count is one-based and counts characters, not bytes: for "SMÅ" and 3 the echo is the whole
// multi-byte "Å". A count of 0, or one past the end, gives "".
TEST(KeyboardCwChars, EchoIsTheCountthCharacterOfWhatWasSent) {
    const struct {
        const char* charSent;
        int count;
        const char* echo;
    } cases[] = {
        {"C", 1, "C"}, {"CQ", 2, "Q"},  {"CQ", 1, "C"},  {"CQ", 3, ""},   {"", 1, ""},
        {"CQ", 0, ""}, {"SMÅ", 3, "Å"}, {"ÅÄÖ", 2, "Ä"}, {"A B", 2, " "}, {"TEST ÖL", 7, "L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.charSent) + " " + std::to_string(c.count));
        EXPECT_EQ(KeyboardEcho(c.charSent, c.count), c.echo);
    }
}

// Every command of the window from every state of the keyer it can meet.
TEST_F(KeyboardCw, ActivationAndClosingFromEveryKeyerState) {
    // Summary of the table: Show leaves KeyboardMorse alone and calls back with false. Activate
    // sets KeyboardMorse with no callback. Stang clears it, enables a disabled keyer and calls
    // back with true. Close clears it and calls back with true, but leaves Enabled as it was.
    enum Command { Show, Activate, Stang, Close };
    const struct {
        Command command;
        std::optional<bool> keyboardMorse; // afterwards; none: as before
        bool enabledAfterDisabled;
        std::vector<bool> clearEntry;
    } cases[] = {
        {Show, std::nullopt, false, {false}},
        {Activate, true, false, {}},
        {Stang, false, true, {true}},
        {Close, false, false, {true}},
    };
    // Each command runs from all four combinations of the two flags. Both flags and the recorded
    // callbacks are reset at the start of every pass.
    for (const auto& c : cases)
        for (const bool keyboardBefore : {false, true})
            for (const bool enabledBefore : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "command " << c.command << " keyboard " << keyboardBefore
                             << " enabled " << enabledBefore);
                morse.SetKeyboardMorse(keyboardBefore);
                morse.SetEnabled(enabledBefore);
                clearEntry.clear();
                if (c.command == Show)
                    keyboard.FormShow();
                else if (c.command == Activate)
                    keyboard.FormActivate();
                else if (c.command == Stang)
                    keyboard.StangClick();
                else
                    keyboard.FormClose();
                EXPECT_EQ(morse.KeyboardMorse(), c.keyboardMorse.value_or(keyboardBefore));
                // No command turns an enabled keyer off.
                EXPECT_EQ(morse.Enabled(), enabledBefore || c.enabledAfterDisabled);
                EXPECT_EQ(clearEntry, c.clearEntry);
            }
}

// With the keyer switched off anew before each key, every character it is given answers
// with a box, so the boxes count what reached it.
TEST_F(KeyboardCw, OnlyAcceptedCharactersReachTheKeyerAndOnlyInKeyboardMode) {
    morse.SetKeyboardMorse(true);
    // Turning the keyer on and then off again before each key makes the next refused send show its
    // box once more. Of the eight keys, only c, Q, å and the space are accepted, which is why
    // exactly four boxes are expected.
    for (const char* key : {"c", "\b", "+", "Q", "\r", "å", "!", " "}) {
        morse.SetEnabled(true);
        morse.SetEnabled(false);
        keyboard.Edit1KeyPress(key);
    }
    ASSERT_EQ(dialogs.asked.size(), 4u);
    for (const auto& box : dialogs.asked)
        EXPECT_EQ(box.text, "Morse is not enabled !");

    dialogs.asked.clear();
    // With keyboard mode off, no box appears even though the keyer is disabled, which shows that
    // the key never reached it.
    morse.SetKeyboardMorse(false);
    morse.SetEnabled(false);
    keyboard.Edit1KeyPress("C");
    EXPECT_TRUE(dialogs.asked.empty());
}

// Stopping writes the idle byte to the parallel port at once; nothing else does when the
// keyer is idle.
TEST_F(KeyboardCw, EscapeStopsTheKeyer) {
    // FormActivate turns keyboard mode on. The recorded lines are then cleared, so the single
    // change counted below is the one made by Escape.
    keyboard.FormActivate();
    lines.Clear();
    keyboard.Edit1KeyPress(KeyEscape);
    const auto changes = lines.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Line, "LPT");
    EXPECT_EQ(changes[0].Value, 8);
    EXPECT_TRUE(morse.KeyboardMorse());
    EXPECT_TRUE(dialogs.asked.empty());
}

} // namespace
} // namespace tarvo::test
