#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

std::string Trim(std::string_view s);
// The same without a copy: a view into s.
std::string_view TrimView(std::string_view s);
// a-z upper-cased; everything else as it is (callsigns, codes, patterns).
std::string AsciiUpper(std::string_view s);
constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first eight bytes of a text, missing ones as zero, as a number that orders as the
// texts do wherever their first eight bytes differ: short keys compared as one number.
std::uint64_t LeadingBytes(std::string_view text);

constexpr bool Contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

// Decimal text with the program's decimal comma ("2,50"), independent of the locale.
std::string FormatDecimal(double value, int decimals);
// A plain decimal number: digits, a minus sign and one of `separators` as the decimal
// point, nothing else (no exponent, no "nan"); surrounding blanks are ignored.
std::optional<double> ParseDecimal(std::string_view text, std::string_view separators);

// A whole number with nothing else but surrounding blanks ("42", " -7 "); none otherwise.
std::optional<int> ParseInteger(std::string_view text);

// A whole number's text, rounded half to even as the program rounds distances, bearings
// and scores ("2" for 2.5, "4" for 3.5).
std::string WholeText(double value);

// The shortest decimal text that reads back as the same value, with the comma ("2,5").
std::string FormatShortestDecimal(double value);

} // namespace tarvo
