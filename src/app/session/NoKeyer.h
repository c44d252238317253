#pragma once

#include "session/QsoSender.h"

namespace tarvo {

// The keyer and the voice keyer before they are connected: nothing is keyed or played and
// the auto-CQ never runs.
class TNoKeyer final : public QsoSender {
public:
    void SendCw(std::string_view) override {}
    void ClearCwBuffer() override {}
    void RunCwKey(int) override {}
    void RunVoiceKey(int) override {}
    void StopSending() override {}
    bool AutoCqOn() const override { return false; }
};

} // namespace tarvo
