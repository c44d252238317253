#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// The pieces the summary sheets are laid out with.

// R(n): the value right-aligned in n characters; a longer value is kept whole.
std::string Right(std::string_view value, std::size_t width);
std::string Right(long long value, std::size_t width);
// One decimal with the decimal comma ("0,0").
std::string OneDecimal(double value);
// The quotient with one decimal, or 0 when the divisor is zero.
std::string GuardedQuotient(double dividend, double divisor);
// The share in per cent, (part / whole) × 100, with one decimal; 0 when whole is zero.
std::string GuardedPercent(double part, double whole);
// A callsign trimmed, then padded with blanks or cut to exactly ten characters.
std::string Call10(std::string_view call);
// Empty once leading and trailing blanks are gone.
bool IsBlank(std::string_view text);

} // namespace tarvo
