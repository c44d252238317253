#include "platform/Crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tarvo::test {
namespace {

// The checksum bit by bit, straight from the polynomial: the oracle for the table-driven one.
std::uint32_t BitwiseCrc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char b : bytes) {
        c ^= static_cast<unsigned char>(b);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFU;
}

TEST(Crc32, GivesTheStandardCheckValues) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("a"), 0xE8B7BE43u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// Every length and start around the eight-byte steps, with bytes above 0x7F, as a log file
// holds them.
TEST(Crc32, AgreesWithTheBitwiseSumAtEveryLengthAndStart) {
    std::string bytes;
    std::uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245U + 12345U;
        bytes += static_cast<char>(x >> 24);
    }
    const std::string_view all(bytes);
    for (std::size_t start = 0; start < 9; ++start)
        for (std::size_t length = 0; length < 40; ++length)
            ASSERT_EQ(Crc32(all.substr(start, length)), BitwiseCrc32(all.substr(start, length)))
                << "start " << start << ", length " << length;
    EXPECT_EQ(Crc32(all), BitwiseCrc32(all));
}

} // namespace
} // namespace tarvo::test
