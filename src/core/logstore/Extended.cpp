#include "logstore/Extended.h"

#include <bit>
#include <cmath>
#include <limits>

namespace tarvo {

namespace {

constexpr int ExtendedBias = 16383;
constexpr int DoubleBias = 1023;

} // namespace

TExtended EncodeExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);

    std::uint16_t top = negative ? 0x8000 : 0;
    std::uint64_t significand = 0;
    if (exponent == 0x7FF) { // infinity or NaN
        top |= 0x7FFF;
        significand = (std::uint64_t{1} << 63) | (fraction << 11);
    } else if (exponent != 0) {
        top |= static_cast<std::uint16_t>(exponent - DoubleBias + ExtendedBias);
        significand = (std::uint64_t{1} << 63) | (fraction << 11);
    } else if (fraction != 0) { // a subnormal double is a normal extended
        const int shift = std::countl_zero(fraction);
        significand = fraction << shift;
        top |= static_cast<std::uint16_t>(1 - DoubleBias + ExtendedBias - (shift - 11));
    }

    TExtended out{};
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(significand >> (8 * i));
    out[8] = static_cast<std::uint8_t>(top);
    out[9] = static_cast<std::uint8_t>(top >> 8);
    return out;
}

double DecodeExtended(const TExtended& bytes) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[static_cast<std::size_t>(i)];
    const int top = bytes[8] | (bytes[9] << 8);
    const bool negative = (top & 0x8000) != 0;
    const int exponent = top & 0x7FFF;

    double magnitude;
    if (exponent == 0x7FFF) {
        const bool nan = (significand << 1) != 0;
        magnitude = nan ? std::numeric_limits<double>::quiet_NaN()
                        : std::numeric_limits<double>::infinity();
    } else {
        // Denormals have the exponent of the smallest normal; ldexp rounds once.
        const int e = (exponent == 0 ? 1 : exponent) - ExtendedBias - 63;
        magnitude = std::ldexp(static_cast<double>(significand), e);
    }
    return negative ? -magnitude : magnitude;
}

} // namespace tarvo
