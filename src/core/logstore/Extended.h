#pragma once

#include <array>
#include <cstdint>

namespace tarvo {

// The x87 80-bit extended format of the log file, converted bit by bit so that nothing
// depends on the layout of `long double`: sign, 15-bit exponent (bias 16383) and a
// 64-bit significand with an explicit integer bit, little-endian.
using TExtended = std::array<std::uint8_t, 10>;

TExtended EncodeExtended(double value);
// Values beyond the range of a double become infinite; tiny ones lose precision or
// become zero, as the conversion to double must.
double DecodeExtended(const TExtended& bytes);

} // namespace tarvo
