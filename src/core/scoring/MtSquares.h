#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tarvo {

// A square of the MT multiplier table with its place in the worked-squares grid.
struct TMtSquare {
    std::string_view Square;
    int Row;
    int Column;
};

extern const std::array<TMtSquare, 63> MtSquares;

// True when some square of the table begins with the text (so "" and "JO" match).
bool IsInMtSquares(std::string_view text);
std::optional<TMtSquare> FindMtSquare(std::string_view square);

} // namespace tarvo
