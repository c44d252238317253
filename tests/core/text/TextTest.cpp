#include "text/Text.h"
#include "text/TimeText.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

TEST(FormatDecimal, WritesTheDecimalComma) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{2.5, 1, "2,5"},        {0.0, 1, "0,0"}, {1.234, 2, "1,23"},
                 {-3.14159, 2, "-3,14"}, {7.0, 0, "7"},   {2.5, 2, "2,50"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatDecimal(c.value, c.decimals), c.text);
    const std::string huge = FormatDecimal(1e300, 2); // every digit of it
    EXPECT_EQ(huge.size(), 304u);
    EXPECT_EQ(huge.substr(0, 4), "1000");
    EXPECT_EQ(huge.substr(huge.size() - 3), ",00");
}

TEST(ParseDecimal, TakesPlainNumbersWithTheGivenSeparators) {
    EXPECT_EQ(ParseDecimal(" 2,5 ", ","), 2.5);
    EXPECT_EQ(ParseDecimal("-17.875", ".,"), -17.875);
    for (const char* bad : {"2.5", "nan", "inf", "1e1", "", "x", "2,5,5"})
        EXPECT_EQ(ParseDecimal(bad, ","), std::nullopt) << bad;
}

TEST(AsciiUpper, UpperCasesOnlyAToZ) {
    EXPECT_EQ(AsciiUpper("sm5abc/p åä?"), "SM5ABC/P åä?");
}

// Ordered as the texts are, a shorter text before a longer one it begins; texts that differ
// only past their eighth byte are one number.
TEST(LeadingBytes, OrdersAsTheTextsBeginnings) {
    const struct {
        const char* lower;
        const char* higher;
    } pairs[] = {{"SM5A", "SM5B"}, {"SM5", "SM5A"},          {"", "0"},    {"AB", "B"},
                 {"JO89", "JO99"}, {"OH2ABC/P", "OH2ABC/Q"}, {"Z", "\xC5"}};
    for (const auto& p : pairs)
        EXPECT_LT(LeadingBytes(p.lower), LeadingBytes(p.higher)) << p.lower << " " << p.higher;
    EXPECT_EQ(LeadingBytes("SM5ABC/MM"), LeadingBytes("SM5ABC/MX"));
}

TEST(Trim, RemovesSpaceAtBothEnds) {
    EXPECT_EQ(Trim("  JO89WK \t"), "JO89WK");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("AB"), "AB");
}

TEST(TimeText, GivesUtcDateAndTime) {
    using namespace std::chrono;
    const auto t =
        sys_days{year{2027} / 1 / 2} + hours{3} + minutes{4} + seconds{5} + milliseconds{999};
    EXPECT_EQ(UtcDateText(t), "2027-01-02");
    EXPECT_EQ(UtcTimeText(t), "03:04:05");
}

} // namespace
} // namespace tarvo::test
