/*
 * Text helpers the program formats and parses with: trimming, ASCII upper-casing, leading bytes
 * packed into one number, and decimal and whole numbers. Numbers go through to_chars and
 * from_chars, with '.' swapped for ',' on output and the given separators mapped to '.' on input,
 * so neither direction depends on the process locale.
 */
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tarvo {

std::string_view TrimView(std::string_view s) {
    // Every byte up to 0x20 counts as blank (controls, tab, CR, LF, space); UTF-8 bytes, read as
    // unsigned, never do.
    const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(s.begin(), s.end(), isSpace);
    // The backward search stops at first, so an all-blank text gives last == first and an empty
    // view.
    const auto last =
        std::find_if_not(s.rbegin(), std::string_view::reverse_iterator(first), isSpace).base();
    return s.substr(static_cast<std::size_t>(first - s.begin()),
                    static_cast<std::size_t>(last - first));
}

std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

std::uint64_t LeadingBytes(std::string_view text) {
    std::uint64_t number = 0;
    for (std::size_t i = 0; i < sizeof number; ++i)
        number = number << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0U);
    return number;
}

std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

// nearbyint rounds half to even in the default rounding mode.
std::string WholeText(double value) {
    // nearbyint follows the current rounding mode, which by default rounds half to even.
    return std::to_string(static_cast<long>(std::nearbyint(value)));
}

std::string FormatDecimal(double value, int decimals) {
    // to_chars ignores the process locale, so the comma is always ours to place. The
    // buffer holds the largest double written out in full.
    std::array<char, 400> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::fixed, std::clamp(decimals, 0, 60));
    // If the text does not fit the buffer, the result is empty.
    if (res.ec != std::errc())
        return {};
    std::string text(buf.data(), res.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string FormatShortestDecimal(double value) {
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    std::string text(buf.data(), res.ptr);
    // The same comma swap as FormatDecimal.
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::optional<double> ParseDecimal(std::string_view text, std::string_view separators) {
    std::string t = Trim(text);
    // Every separator becomes '.', and any character other than a digit or '-' rejects the text,
    // so "1e5", "+1" and "nan" give none.
    for (char& c : t) {
        if (separators.find(c) != std::string_view::npos)
            c = '.';
        else if ((c < '0' || c > '9') && c != '-')
            return std::nullopt;
    }
    double value = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be read: "1,2,3" becomes "1.2.3", which stops at the second point, and
    // "1-2" stops at the minus sign; both give none.
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
        return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text) {
    const std::string t = Trim(text);
    int value = 0;
    // from_chars rejects a leading '+' and values outside int's range; " -7 " gives -7.
    const auto res = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
        return std::nullopt;
    return value;
}

} // namespace tarvo
