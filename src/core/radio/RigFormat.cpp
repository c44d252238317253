#include "radio/RigFormat.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace tarvo {

namespace {

struct TBandRange {
    std::string_view Code;
    std::int64_t Low;
    std::int64_t High;
};

// Inclusive ranges, in the order of the band button's tags. 40 m, 15 m, 70 cm and 23 cm
// follow today's band plans.
constexpr std::array<TBandRange, 9> BandRanges{{
    {"80", 3'500'000, 3'800'000},
    {"40", 7'000'000, 7'200'000},
    {"20", 14'000'000, 14'400'000},
    {"15", 21'000'000, 21'450'000},
    {"10", 28'000'000, 29'700'000},
    {"6", 50'000'000, 52'000'000},
    {"2", 144'000'000, 146'000'000},
    {"07", 430'000'000, 440'000'000},
    {"02", 1'240'000'000, 1'396'000'000},
}};

} // namespace

std::string FormatFreq(std::int64_t hz) {
    const bool negative = hz < 0;
    const std::uint64_t tens =
        (negative ? 0 - static_cast<std::uint64_t>(hz) : static_cast<std::uint64_t>(hz)) / 10;
    const auto mhz = static_cast<unsigned long long>(tens / 100'000);
    const auto khz = static_cast<unsigned>(tens / 100 % 1000);
    const auto rest = static_cast<unsigned>(tens % 100);
    char text[48];
    if (mhz > 0)
        std::snprintf(text, sizeof text, "%s%llu.%03u.%02u", negative ? "-" : "", mhz, khz, rest);
    else
        std::snprintf(text, sizeof text, "%s%u.%02u", negative ? "-" : "", khz, rest);
    return text;
}

TRigBand RigBandOf(std::int64_t hz) {
    if (hz < MinTuneHz || hz > MaxTuneHz)
        return {};
    for (std::size_t i = 0; i < BandRanges.size(); ++i)
        if (hz >= BandRanges[i].Low && hz <= BandRanges[i].High)
            return {std::string(BandRanges[i].Code), static_cast<int>(i)};
    return {"---", -1};
}

std::string FreqToBand(std::int64_t hz) {
    return RigBandOf(hz).Code;
}

} // namespace tarvo
