/*
 * Replaces each TMorse event callback with one that posts the matching TCwKeys handler to
 * context's thread through PostToUi. keys and morse are captured by reference, so they must
 * outlive every posted call.
 */
#include "cw/MorseBridge.h"

#include "platform/UiThread.h"

namespace tarvo {

void BridgeMorseEvents(TMorse& morse, QObject* context, TCwKeys& keys,
                       std::function<void(const std::string&, int)> charSent) {
    // Turns a TCwKeys member pointer into an event callback; the handler runs only when the post
    // is delivered.
    const auto post = [context, &keys](void (TCwKeys::*handler)()) {
        return [context, &keys, handler] {
            PostToUi(context, [&keys, handler] { (keys.*handler)(); });
        };
    };
    TMorseEvents& e = morse.Events;
    e.OnPTTStart = post(&TCwKeys::PTTStart);
    e.OnPTTReady = post(&TCwKeys::PTTReady);
    e.OnMorseStart = post(&TCwKeys::MorseStart);
    e.OnMorseReady = post(&TCwKeys::MorseReady);
    e.OnKeyDown = post(&TCwKeys::KeyDown);
    e.OnKeyUp = post(&TCwKeys::KeyUp);
    // The two speed arguments are dropped.
    e.OnSpeedChanged = [context, &keys](int, int) {
        PostToUi(context, [&keys] { keys.SpeedChanged(); });
    };
    e.OnCharSent = [context, &morse, charSent = std::move(charSent)](const std::string& text,
                                                                     int count) {
        // The text is copied into the post. KeyboardMorse is checked on delivery, not when the
        // character was sent, and charSent is skipped when it is false.
        PostToUi(context, [&morse, charSent, text, count] {
            if (morse.KeyboardMorse())
                charSent(text, count);
        });
    };
}

} // namespace tarvo
