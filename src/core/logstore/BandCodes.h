#pragma once

#include <array>
#include <string_view>

namespace tarvo {

struct TBandCode {
    std::string_view Code;
    // Written when a row's frequency does not fit the band; empty for "02".
    std::string_view Frequency;
    std::array<std::string_view, 3> Prefixes;
};

// The valid band codes of a log row, in their order.
inline constexpr std::array<TBandCode, 9> BandCodes{{
    {"80", "3500000", {"3"}},
    {"40", "7000000", {"7"}},
    {"20", "14000000", {"14"}},
    {"15", "21000000", {"21"}},
    {"10", "28000000", {"28", "29"}},
    {"6", "50000000", {"5"}},
    {"2", "144000000", {"144", "145"}},
    {"07", "432000000", {"432", "433", "434"}},
    {"02", "", {}},
}};

inline constexpr std::array<std::string_view, 6> ModeCodes{"CW", "PH", "SSB", "FM", "AM", "DIG"};

const TBandCode* FindBandCode(std::string_view code);

} // namespace tarvo
