#pragma once

// The modes a radio is set to, their names on both sides, and the frequencies the program
// ever sends: what band and mode switching needs of a radio, without its connection.
#include <cstdint>
#include <string_view>

namespace tarvo {

enum class RigMode { CwUpper, CwLower, SsbUpper, SsbLower, DataUpper, DataLower, Am, Fm };

// The frequencies the program ever sends to a radio, in Hz; others are refused unsent.
inline constexpr std::int64_t MinTuneHz = 100'000;
inline constexpr std::int64_t MaxTuneHz = 1'396'000'000;

// rigctld's mode token for a mode, and the logger's mode text ("CW", "USB", "LSB", "DIG",
// "AM", "FM", "UKN") for a token.
std::string_view RigctldModeToken(RigMode mode);
std::string_view RigModeText(std::string_view token);

} // namespace tarvo
