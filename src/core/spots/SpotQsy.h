#pragma once

// Tuning radio 1 to a spot: the spot's frequency text, the band plan that gives its mode,
// and the writes to the radio.
#include "radio/RadioLink.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo {

struct TBandPlanRange {
    std::int64_t FromHz; // included
    std::int64_t ToHz;   // excluded
    std::string_view Mode;
};
extern const std::array<TBandPlanRange, 27> SpotBandPlan;

// The mode of the band plan's last range holding hz; none outside every range.
std::optional<std::string_view> SpotMode(std::int64_t hz);
// The radio's mode for a band-plan mode: "CW" upper, "LSB", "USB", "FM".
std::optional<RigMode> SpotRigMode(std::string_view mode);

// The spot's frequency text as a decimal number of kHz, in Hz; none without a number.
std::optional<std::int64_t> SpotFrequencyHz(std::string_view text);

// Sets radio 1's mode from the band plan (unchanged without one), then its simplex
// frequency, when radio 1 is online and radio control is on.
void QsyToSpot(std::string_view freqText, RadioLink* radio, const TRigCtrl& rig);

} // namespace tarvo
