#include "tools/telnet/SpotFreq.h"

#include <algorithm>

namespace tarvo::telnet {

namespace {

// More whole digits than this lie beyond every band, and would not fit the sum.
constexpr std::size_t MaxWholeDigits = 9;

bool AllDigits(std::string_view s) {
    return !s.empty() && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the digits after the kept one round it up: above half, or exactly half and the
// kept digit odd.
bool RoundsUp(std::string_view rest, bool odd) {
    if (rest.empty() || rest[0] < '5')
        return false;
    if (rest[0] > '5')
        return true;
    return rest.find_first_not_of('0', 1) != std::string_view::npos || odd;
}

} // namespace

const std::array<TSpotBandRange, 15> SpotBandRanges{{
    {"160", 1800, 2000},
    {"80", 3500, 4000},
    {"60", 5250, 5450},
    {"40", 7000, 7300},
    {"30", 10100, 10150},
    {"20", 14000, 14350},
    {"17", 18068, 18168},
    {"15", 21000, 21450},
    {"12", 24890, 24990},
    {"10", 28000, 29700},
    {"6", 50000, 54000},
    {"4", 70000, 71000},
    {"2", 144000, 148000},
    {"07", 420000, 450000},
    {"02", 1240000, 1300000},
}};

std::optional<std::uint64_t> KhzTenths(std::string_view khz) {
    const std::size_t point = khz.find('.');
    std::string_view whole = khz.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : khz.substr(point + 1);
    if (!AllDigits(whole) || (point != std::string_view::npos && !AllDigits(fraction)))
        return std::nullopt;
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.size() > MaxWholeDigits)
        return std::nullopt;
    std::uint64_t tenths = 0;
    for (const char c : whole)
        tenths = tenths * 10 + static_cast<std::uint64_t>(c - '0');
    tenths = tenths * 10 + (fraction.empty() ? 0 : static_cast<std::uint64_t>(fraction[0] - '0'));
    if (RoundsUp(fraction.substr(std::min<std::size_t>(1, fraction.size())), tenths % 2 == 1))
        ++tenths;
    return tenths;
}

std::string KhzText(std::uint64_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string_view SpotBand(std::uint64_t tenths) {
    const auto band = std::ranges::find_if(SpotBandRanges, [tenths](const TSpotBandRange& b) {
        return tenths >= b.LowKhz * 10 && tenths <= b.HighKhz * 10;
    });
    return band != SpotBandRanges.end() ? band->Code : std::string_view();
}

} // namespace tarvo::telnet
