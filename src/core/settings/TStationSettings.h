#pragma once

#include <string>

namespace tarvo {

// The station settings read by the session, named as their controls.
struct TStationSettings {
    std::string edOwnCall;
    std::string edLocator;
    std::string edLaen; // own district
    bool CCCB = false;
    bool cbxVKEnabled = false; // the voice keyer's tick box
};

} // namespace tarvo
