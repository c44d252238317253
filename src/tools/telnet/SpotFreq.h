#pragma once

// A spot's frequency: kHz to one decimal, rounded on the decimal text, and its band.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::telnet {

// kHz in tenths, rounded half to even; none for text that is not digits with an optional
// point and more digits, or for a number far beyond the highest band.
std::optional<std::uint64_t> KhzTenths(std::string_view khz);
// "18100.1".
std::string KhzText(std::uint64_t tenths);

struct TSpotBandRange {
    std::string_view Code; // as the band filter names it
    std::uint64_t LowKhz;
    std::uint64_t HighKhz; // both edges belong to the band
};
extern const std::array<TSpotBandRange, 15> SpotBandRanges;

// The band's code; empty outside every band.
std::string_view SpotBand(std::uint64_t tenths);

} // namespace tarvo::telnet
