#include "logstore/Extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvo::test {
namespace {

TEST(Extended, EncodesKnownValues) {
    const struct {
        double value;
        TExtended bytes;
    } cases[] = {
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
        {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-2.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        {0.5, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
        {46380.0, {0, 0, 0, 0, 0, 0, 0x2C, 0xB5, 0x0E, 0x40}}, // a log date
        {std::numeric_limits<double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeExtended(c.value), c.bytes) << c.value;
        EXPECT_EQ(DecodeExtended(c.bytes), c.value) << c.value;
    }
}

TEST(Extended, RoundTripsEveryKindOfDouble) {
    const double values[] = {123.45,
                             -0.1,
                             1e300,
                             -1e-300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             4.9406564584124654e-320,
                             -std::numeric_limits<double>::infinity()};
    for (double v : values)
        EXPECT_EQ(DecodeExtended(EncodeExtended(v)), v) << v;
    EXPECT_TRUE(std::signbit(DecodeExtended(EncodeExtended(-0.0))));
    EXPECT_TRUE(std::isnan(DecodeExtended(EncodeExtended(std::nan("")))));
}

TEST(Extended, DecodesWhatADoubleCannotHold) {
    // 2^16000 overflows a double; 2^-16000 and an extended denormal underflow to zero.
    const TExtended huge{0, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0x7E};
    const TExtended tiny{0, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0x01};
    const TExtended denormal{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::isinf(DecodeExtended(huge)));
    EXPECT_EQ(DecodeExtended(tiny), 0.0);
    EXPECT_EQ(DecodeExtended(denormal), 0.0);
    // 1 + 2^-63 keeps only what 53 bits hold.
    const TExtended fine{1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(DecodeExtended(fine), 1.0);
}

} // namespace
} // namespace tarvo::test
