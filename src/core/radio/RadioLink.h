#pragma once

#include "rig/RigModes.h"

#include <cstdint>
#include <string>

namespace tarvo {

// What band and mode switching asks of radio 1. The radio link implements it; a station
// without one has no radio online.
class RadioLink {
public:
    virtual ~RadioLink() = default;
    virtual bool Rig1Online() const = 0;
    virtual void SetMode(RigMode mode) = 0;
    virtual void SetSimplexFrequency(std::int64_t hz) = 0;
    virtual std::int64_t ReceiveFrequency() = 0;
    virtual void DisableRigControl() = 0;
};

// The radio-link record of the session: the switch and what each radio last reported.
struct TRigCtrl {
    bool RigCtrlOn = false;
    std::string Rig1ModeText;
    std::string Rig2ModeText;
    std::string Rig1BandText;
    std::string Rig2BandText;
    std::int64_t Rig1Freq = 0; // receive frequency at the radio's last change, Hz
    std::int64_t Rig2Freq = 0;
    bool Rig1Online = false;
    bool Rig2Online = false;
    std::int64_t TransverterIf = 0; // Hz between the radio's dial and the band, by band
};

} // namespace tarvo
