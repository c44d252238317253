#include "text/Text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tarvo {

std::string Trim(std::string_view s) {
    const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(s.begin(), s.end(), isSpace);
    const auto last =
        std::find_if_not(s.rbegin(), std::string_view::reverse_iterator(first), isSpace).base();
    return std::string(first, last);
}

std::string FormatDecimal(double value, int decimals) {
    // to_chars ignores the process locale, so the comma is always ours to place.
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::fixed, std::max(decimals, 0));
    std::string text(buf.data(), res.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

} // namespace tarvo
