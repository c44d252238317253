#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo {

// The contest's default frequency (Hz) of an HF band in CW or phone; none where the
// contest has no table for the band (MT and NRAU: 80 and 40; SAC: 80 to 10).
std::optional<std::int64_t> DefaultFrequency(bool sac, std::string_view band, bool phone);
// The NAC default by lower-case mode and band code ("fm2"); none for a key not in the table.
std::optional<std::int64_t> NacDefaultFrequency(std::string_view key);
// A transverter IF as the settings store it ("-0028.000.000"): the first character is the
// sign place ("-" negative), the points are dropped and the digits read as Hz; nothing for
// other text.
std::optional<std::int64_t> ParseTransverterIf(std::string_view text);

} // namespace tarvo
