#pragma once

// The parts of a cluster's spot line ("DX de SPOTTER: KHZ CALL COMMENT 1234Z"), read
// around the first colon rather than by columns, since nodes pad them differently.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo::telnet {

// Views into the line.
struct TSpotLineParts {
    std::string_view Spotter;
    std::uint64_t KhzTenths = 0; // rounded half to even
    std::string_view Call;
    std::string_view Time; // "1234"; empty when the line has none
};

// None for a line that is no spot.
std::optional<TSpotLineParts> SplitSpotLine(std::string_view line);

} // namespace tarvo::telnet
