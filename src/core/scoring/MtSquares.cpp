#include "scoring/MtSquares.h"

#include "text/Text.h"

#include <algorithm>
#include <cstdint>

namespace tarvo {

// The 63 Swedish squares of the MT, by grid row and column.
const std::array<TMtSquare, 63> MtSquares{{
    {"KP09", 1, 6},  {"JP88", 2, 4},  {"JP98", 2, 5},  {"KP08", 2, 6},  {"KP18", 2, 7},
    {"JP87", 3, 4},  {"JP97", 3, 5},  {"KP07", 3, 6},  {"KP17", 3, 7},  {"JP76", 4, 3},
    {"JP86", 4, 4},  {"JP96", 4, 5},  {"KP06", 4, 6},  {"KP16", 4, 7},  {"KP26", 4, 8},
    {"JP75", 5, 3},  {"JP85", 5, 4},  {"JP95", 5, 5},  {"KP05", 5, 6},  {"KP15", 5, 7},
    {"KP25", 5, 8},  {"JP64", 6, 2},  {"JP74", 6, 3},  {"JP84", 6, 4},  {"JP94", 6, 5},
    {"KP04", 6, 6},  {"JP63", 7, 2},  {"JP73", 7, 3},  {"JP83", 7, 4},  {"JP93", 7, 5},
    {"KP03", 7, 6},  {"JP62", 8, 2},  {"JP72", 8, 3},  {"JP82", 8, 4},  {"JP92", 8, 5},
    {"JP61", 9, 2},  {"JP71", 9, 3},  {"JP81", 9, 4},  {"JP60", 10, 2}, {"JP70", 10, 3},
    {"JP80", 10, 4}, {"JP90", 10, 5}, {"JO59", 11, 1}, {"JO69", 11, 2}, {"JO79", 11, 3},
    {"JO89", 11, 4}, {"JO99", 11, 5}, {"JO58", 12, 1}, {"JO68", 12, 2}, {"JO78", 12, 3},
    {"JO88", 12, 4}, {"JO98", 12, 5}, {"JO57", 13, 1}, {"JO67", 13, 2}, {"JO77", 13, 3},
    {"JO87", 13, 4}, {"JO97", 13, 5}, {"JO66", 14, 2}, {"JO76", 14, 3}, {"JO86", 14, 4},
    {"JO96", 14, 5}, {"JO65", 15, 2}, {"JO75", 15, 3},
}};

// A binary search of the squares in text order, without an upper-cased copy of the text:
// a Cabrillo import asks once a QSO.
bool IsInMtSquares(std::string_view text) {
    static const std::array<std::string_view, MtSquares.size()> sorted = [] {
        std::array<std::string_view, MtSquares.size()> squares;
        std::ranges::transform(MtSquares, squares.begin(), &TMtSquare::Square);
        std::ranges::sort(squares);
        return squares;
    }();
    std::array<char, 4> upper{};
    if (text.size() > upper.size())
        return false;
    std::ranges::transform(text, upper.begin(), [](char c) { return AsciiUpper(c); });
    // A whole square, as nearly every message holds, is one number among the squares'.
    static const std::array<std::uint64_t, MtSquares.size()> numbers = [] {
        std::array<std::uint64_t, MtSquares.size()> packed{};
        std::ranges::transform(sorted, packed.begin(), LeadingBytes);
        return packed;
    }();
    if (text.size() == upper.size())
        return std::ranges::binary_search(numbers, LeadingBytes({upper.data(), upper.size()}));
    const std::string_view wanted(upper.data(), text.size());
    const auto at = std::ranges::lower_bound(sorted, wanted);
    return at != sorted.end() && at->starts_with(wanted);
}

std::optional<TMtSquare> FindMtSquare(std::string_view square) {
    for (const TMtSquare& s : MtSquares)
        if (s.Square == square)
            return s;
    return std::nullopt;
}

} // namespace tarvo
