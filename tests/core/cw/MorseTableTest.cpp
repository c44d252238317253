/*
 * Checks the Morse table: MorsePattern is tested for every byte code against a reference map, and
 * BuildElementString on short texts. In an element string a dot is '1', a dash '0', '#' separates
 * two characters, WordSpace stands for a space, and '<', '>' and '_' stand for themselves.
 */
#include "cw/MorseTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tarvo::test {
namespace {

// International Morse Code (ITU-R M.1677) and the keyer's own signs, written as
// dots and dashes so that the table reads like the standard.
const std::map<unsigned char, std::string> Morse = {
    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},     {'E', "."},
    {'F', "..-."},   {'G', "--."},    {'H', "...."},   {'I', ".."},      {'J', ".---"},
    {'K', "-.-"},    {'L', ".-.."},   {'M', "--"},     {'N', "-."},      {'O', "---"},
    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},    {'S', "..."},     {'T', "-"},
    {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},    {'Y', "-.--"},
    {'Z', "--.."},   {'0', "-----"},  {'1', ".----"},  {'2', "..---"},   {'3', "...--"},
    {'4', "....-"},  {'5', "....."},  {'6', "-...."},  {'7', "--..."},   {'8', "---.."},
    {'9', "----."},  {'!', ".-.-."},  {'(', "---..."}, {')', "..--..."}, {'*', "...-."},
    {',', "--..--"}, {'-', "-....-"}, {'.', ".-.-.-"}, {'/', "-..-."},   {'=', "-...-"},
    {'?', "..--.."}, {'@', "...-.-"}, {0xC0, "---."},  {0xD6, "---."},   {0xF6, "---."},
    {0xC4, ".-.-"},  {0xDE, ".-.-"},  {0xE4, ".-.-"},  {0xC5, ".--.-"},  {0xDD, ".--.-"},
    {0xE5, ".--.-"},
};

// Codes whose entry is a symbol of the element string itself.
const std::map<unsigned char, std::string> Symbols = {
    {' ', std::string(1, WordSpace)}, {'<', "<"}, {'>', ">"}, {'_', "_"}, {0xE2, "<"}};

// Symbol codes are looked up first and returned as they are. Lower-case ASCII is folded to upper
// case, and any other code absent from Morse gives "". For example, 'a' becomes 'A', whose ".-"
// turns into "10".
std::string Expected(unsigned char code) {
    if (const auto symbol = Symbols.find(code); symbol != Symbols.end())
        return symbol->second;
    const unsigned char key = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    const auto sign = Morse.find(key);
    if (sign == Morse.end())
        return {};
    std::string pattern = sign->second;
    for (char& element : pattern)
        element = element == '.' ? '1' : '0';
    return pattern;
}

TEST(MorseTable, EveryCodeHasTheStandardPatternOrNone) {
    // All 256 codes are checked, so any code missing from both maps must have an empty pattern.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(MorsePattern(static_cast<unsigned char>(code)),
                  Expected(static_cast<unsigned char>(code)))
            << "code " << code;
}

TEST(MorseTable, BuildsTheElementStringOfAText) {
    const std::string ws(1, WordSpace);
    const struct {
        const char* text;
        std::string elements;
    } cases[] = {
        {" CQ", ws + "0101#0010"},
        {"AB CD", "10#0111" + ws + "0101#011"},
        {"cq", "0101#0010"},
        {"E", "1"},
        {"", ""},
        {"CQ ", "0101#0010" + ws},
        {"A  B", "10" + ws + ws + "0111"},
        // A sign without a pattern still ends a character.
        {"A+B", "10##0111"},
        {"E>E<", "1#>#1#<"},
        {"E_E", "1#_#1"},
        {"\xE5\xC4", "10010#1010"},
        {"\xE2T", "<#0"},
    };
    // The cases show where '#' goes. It never follows the last character and never touches a
    // WordSpace, so " CQ" begins with a bare WordSpace. It still follows a sign that has no
    // pattern, as in "A+B", which gives "10##0111".
    for (const auto& c : cases)
        EXPECT_EQ(BuildElementString(c.text), c.elements) << '"' << c.text << '"';
}

} // namespace
} // namespace tarvo::test
