#pragma once

#include "cw/Morse.h"

#include <mutex>
#include <string>

namespace tarvo {

enum class Note {
    PTTStart,
    PTTReady,
    MorseStart,
    MorseReady,
    SToneStart,
    SToneStop,
    KeyDown,
    KeyUp
};
inline constexpr int NoteCount = 8;

// What the user-interface thread and the keying thread share; every field only under `cs`.
class TGlobale {
public:
    std::mutex cs;
    bool Changed = false;
    bool Stop = false;
    bool Ready = true;
    int SentCount = 0;
    std::string Elements;
    // Counts the times a stop emptied the element string, so the keying thread does not
    // take a symbol off a string queued after it.
    int Emptied = 0;
    TMorseParams P;
    bool Keyboard = false;
    int SpeedDir = 0;
    bool Pending[NoteCount] = {};
    // The source of OnCharSent: the text being sent, or the keyboard echo text.
    std::string SentText;
    std::string EchoText;
    int Reported = 0;

    void Mark(Note n) { Pending[static_cast<int>(n)] = true; }
};

} // namespace tarvo
