/*
 * Formats the fixed-width fields of the summary sheets: right alignment and ten-character callsign
 * columns measured in UTF-8 code points rather than bytes, one-decimal numbers with the comma, and
 * quotients that give 0,0 for a zero divisor.
 */
#include "summary/SheetText.h"

#include "text/Cp1252.h"
#include "text/Text.h"

namespace tarvo {

std::string Right(std::string_view value, std::size_t width) {
    const std::size_t length = Utf8Length(value);
    // Width is counted in characters, so "Å" pads like one letter; a value of width or more
    // characters gets no blanks.
    std::string out(length < width ? width - length : 0, ' ');
    out += value;
    return out;
}

std::string Right(long long value, std::size_t width) {
    return Right(std::to_string(value), width);
}

std::string OneDecimal(double value) {
    return FormatDecimal(value, 1);
}

std::string GuardedQuotient(double dividend, double divisor) {
    return OneDecimal(divisor == 0 ? 0.0 : dividend / divisor);
}

std::string GuardedPercent(double part, double whole) {
    return OneDecimal(whole == 0 ? 0.0 : part / whole * 100);
}

std::string Call10(std::string_view call) {
    std::string out = Utf8Left(Trim(call), 10);
    // Utf8Left has already cut to at most ten characters, so the subtraction cannot wrap; "SM5ABC"
    // gets four blanks.
    out.append(10 - Utf8Length(out), ' ');
    return out;
}

bool IsBlank(std::string_view text) {
    return TrimView(text).empty();
}

} // namespace tarvo
