/*
 * Connects the keyboard CW window to the keyer. Typed characters are filtered and queued, and Esc
 * stops sending. The keyer is in keyboard mode from activation to close, and the main window's
 * Space action is off from show to close. KeyboardEcho picks the character that each OnCharSent
 * reports.
 */
#include "cw/KeyboardCw.h"

#include "text/Cp1252.h"

#include <algorithm>

namespace tarvo {

namespace {

constexpr std::string_view Punctuation = "/?=-.,";
constexpr std::string_view SwedishLetters[] = {"å", "ä", "ö", "Å", "Ä", "Ö"};

bool IsAsciiAccepted(char c) {
    return c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           Punctuation.find(c) != std::string_view::npos;
}

} // namespace

// Accepts space, ASCII letters and digits, "/?=-.," and å ä ö in either case; "!" or "é" is not
// sent.
bool IsKeyboardChar(std::string_view ch) {
    if (ch.size() == 1)
        return IsAsciiAccepted(ch[0]);
    return std::find(std::begin(SwedishLetters), std::end(SwedishLetters), ch) !=
           std::end(SwedishLetters);
}

std::string KeyboardEcho(std::string_view charSent, int count) {
    if (count < 1 || Utf8Length(charSent) < static_cast<std::size_t>(count))
        return {};
    const std::string upTo = Utf8Left(charSent, static_cast<std::size_t>(count));
    // Count is in characters: for "HÅL" and 2, the first two characters are "HÅ" and the first one
    // is "H", so the echo is "Å".
    return upTo.substr(Utf8Left(charSent, static_cast<std::size_t>(count - 1)).size());
}

TKeyboardCw::TKeyboardCw(TMorse& morse, std::function<void(bool)> enableClearEntry)
    : morse_(morse), enableClearEntry_(std::move(enableClearEntry)) {}

void TKeyboardCw::FormShow() {
    enableClearEntry_(false);
}

void TKeyboardCw::FormActivate() {
    morse_.SetKeyboardMorse(true);
}

// Backspace is not a keyboard character, so only the field handles it. Characters are queued only
// while the keyer is in keyboard mode.
void TKeyboardCw::Edit1KeyPress(std::string_view key) {
    if (key == KeyEscape)
        morse_.StopMorse();
    else if (IsKeyboardChar(key) && morse_.KeyboardMorse())
        morse_.AddKeyboardChar(key);
}

// Also switches the keyer on; FormClose then clears keyboard mode and enables the Space action
// again.
void TKeyboardCw::StangClick() {
    morse_.SetKeyboardMorse(false);
    morse_.SetEnabled(true);
    enableClearEntry_(true);
}

void TKeyboardCw::FormClose() {
    morse_.SetKeyboardMorse(false);
    // Whichever way the window goes, Space clears the entry line again.
    enableClearEntry_(true);
}

} // namespace tarvo
