#pragma once

#include <string_view>

namespace tarvo {

// What the entry line sends. The keyer subsystem expands a CW message's macros and keys
// it; the voice keyer plays the phone messages. The entry line decides when to send.
class QsoSender {
public:
    virtual ~QsoSender() = default;
    // A CW message as the station settings hold it, macros not yet expanded.
    virtual void SendCw(std::string_view message) = 0;
    virtual void ClearCwBuffer() = 0;
    // The CW message of function key n (F1 is the CQ).
    virtual void RunCwKey(int n) = 0;
    // The voice message of function key n.
    virtual void RunVoiceKey(int n) = 0;
    // The Esc action: stops the CW, the auto-CQ and the voice keyer.
    virtual void StopSending() = 0;
    // The auto-CQ is sending or counting down its pause.
    virtual bool AutoCqOn() const = 0;
};

} // namespace tarvo
