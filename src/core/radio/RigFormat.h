#pragma once

#include "rig/RigModes.h"

#include <cstdint>
#include <string>

namespace tarvo {

// A radio's frequency as the QRG button and the rig panel show it: MHz without leading
// zeros, the three kHz digits, then hundreds and tens of Hz ("14.025.00"); below 1 MHz
// only "kHz.hz" ("500.00").
std::string FormatFreq(std::int64_t hz);

// The band of a radio's frequency: its code and its place in the band table (the tag of
// the band button), "---" without a place for a frequency between the bands, and an empty
// code outside 100 kHz .. 1 396 MHz.
struct TRigBand {
    std::string Code;
    int Index = -1;
};
TRigBand RigBandOf(std::int64_t hz);
std::string FreqToBand(std::int64_t hz);

} // namespace tarvo
