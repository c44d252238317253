#include "text/Cp1252.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

TEST(Cp1252, ConvertsBothWays) {
    const struct {
        const char* utf8;
        const char* cp1252;
    } cases[] = {{"SM5ABC", "SM5ABC"},
                 {"ÅÄÖåäö", "\xC5\xC4\xD6\xE5\xE4\xF6"},
                 {"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ", "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C"
                                                 "\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A"
                                                 "\x9B\x9C\x9E\x9F"},
                 {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},
                 // ASCII runs between the others, and a byte Windows-1252 leaves undefined
                 {"SM7 Växjö \xC2\x81 73", "SM7 V\xE4xj\xF6 \x81 73"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, MarksWhatItCannotHold) {
    EXPECT_EQ(Utf8ToCp1252("Ω日\xF0\x9F\x93\xBB"), "???");
    EXPECT_EQ(Utf8ToCp1252("A\xFF"
                           "B\xC3"),
              "A?B?"); // broken UTF-8
}

TEST(Cp1252, UpperCasesTheLettersItHolds) {
    EXPECT_EQ(Utf8UpperCase("sm5xyz växjö ærø šœžÿ ß÷"), "SM5XYZ VÄXJÖ ÆRØ ŠŒŽŸ ß÷");
    EXPECT_EQ(Utf8UpperCase("a\xFF"
                            "b"),
              "A\xFF"
              "B"); // what is not UTF-8 stays
}

TEST(Cp1252, ReadsUtf16AndCountsCharacters) {
    EXPECT_EQ(Utf16LeToUtf8(std::string("S\0\xC5\0\xAC\x20", 6)), "SÅ€");
    EXPECT_EQ(Utf16LeToUtf8(std::string("\x3D\xD8\xFB\xDC\x00\xD8", 6)), "📻\xEF\xBF\xBD");
    EXPECT_EQ(Utf8Length("SM7ÅÖ"), 5u);
    EXPECT_EQ(Utf8Left("SM7ÅÖK", 5), "SM7ÅÖ");
    EXPECT_TRUE(IsValidUtf8("Åäö \xEF\xBF\xBD"));
    EXPECT_FALSE(IsValidUtf8("\xC5\xC4"));
}

} // namespace
} // namespace tarvo::test
