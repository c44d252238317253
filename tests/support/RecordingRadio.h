#pragma once

#include "radio/RadioLink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::test {

// Radio 1 as a recording fake: what it was told, and the frequency it reports back.
struct RecordingRadio final : RadioLink {
    bool online = true;
    std::int64_t reached = -1; // -1: it reaches every frequency it is sent
    std::int64_t frequency = 0;
    std::vector<std::string> calls;

    bool Rig1Online() const override { return online; }
    void SetMode(RigMode mode) override {
        static const char* names[] = {"CW upper",   "CW lower",   "SSB upper", "SSB lower",
                                      "data upper", "data lower", "AM",        "FM"};
        calls.push_back(std::string("mode ") + names[static_cast<int>(mode)]);
    }
    void SetSimplexFrequency(std::int64_t hz) override {
        frequency = hz;
        calls.push_back("tune " + std::to_string(hz));
    }
    std::int64_t ReceiveFrequency() override { return reached < 0 ? frequency : reached; }
    void DisableRigControl() override { calls.push_back("control off"); }
};

} // namespace tarvo::test
