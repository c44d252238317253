#pragma once

#include "cw/Morse.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

// Keys of the typing field that are not characters, as the field reports them.
inline constexpr std::string_view KeyEscape = "\x1b";
inline constexpr std::string_view KeyBackspace = "\b";

// Whether one typed character (UTF-8) is sent in keyboard CW.
bool IsKeyboardChar(std::string_view ch);

// What the echo box gets for one OnCharSent: the Count-th character of CharSent, or
// nothing when CharSent is shorter.
std::string KeyboardEcho(std::string_view charSent, int count);

// What the keyboard CW window does with the keyer. The engine is in keyboard mode from
// activation until the window closes.
class TKeyboardCw {
public:
    // `enableClearEntry` switches the main window's Space action (actRensaInmatningar),
    // which must not take the spaces meant for the typing field.
    TKeyboardCw(TMorse& morse, std::function<void(bool enabled)> enableClearEntry);

    void FormShow();
    // The view empties and focuses the typing field.
    void FormActivate();
    // One key of the typing field: a character, KeyEscape or KeyBackspace. The field
    // itself does the editing.
    void Edit1KeyPress(std::string_view key);
    // "&Stäng", before the window closes.
    void StangClick();
    // Every close, "&Stäng" included.
    void FormClose();

private:
    TMorse& morse_;
    std::function<void(bool)> enableClearEntry_;
};

} // namespace tarvo
