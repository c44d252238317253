/*
 * Maps single-byte characters to element patterns through a 256-entry table built at compile time
 * from the pattern list. BuildElementString joins the patterns of a send text into one element
 * string. Bytes not listed map to an empty pattern.
 */
#include "cw/MorseTable.h"

#include <array>
#include <utility>

namespace tarvo {

namespace {

// ITU letters and digits, and the program's own signs; upper and lower case alike.
constexpr std::pair<unsigned char, std::string_view> Patterns[] = {
    {'A', "10"},    {'B', "0111"},   {'C', "0101"},   {'D', "011"},    {'E', "1"},
    {'F', "1101"},  {'G', "001"},    {'H', "1111"},   {'I', "11"},     {'J', "1000"},
    {'K', "010"},   {'L', "1011"},   {'M', "00"},     {'N', "01"},     {'O', "000"},
    {'P', "1001"},  {'Q', "0010"},   {'R', "101"},    {'S', "111"},    {'T', "0"},
    {'U', "110"},   {'V', "1110"},   {'W', "100"},    {'X', "0110"},   {'Y', "0100"},
    {'Z', "0011"},  {'0', "00000"},  {'1', "10000"},  {'2', "11000"},  {'3', "11100"},
    {'4', "11110"}, {'5', "11111"},  {'6', "01111"},  {'7', "00111"},  {'8', "00011"},
    {'9', "00001"}, {' ', "\xA4"},   {'!', "10101"},  {'(', "000111"}, {')', "1100111"},
    {'*', "11101"}, {',', "001100"}, {'-', "011110"}, {'.', "101010"}, {'/', "01101"},
    {'<', "<"},     {'=', "01110"},  {'>', ">"},      {'?', "110011"}, {'@', "111010"},
    {'_', "_"},     {0xC0, "0001"},  {0xD6, "0001"},  {0xF6, "0001"},  {0xC4, "1010"},
    {0xDE, "1010"}, {0xE4, "1010"},  {0xC5, "10010"}, {0xDD, "10010"}, {0xE5, "10010"},
    {0xE2, "<"},
};

constexpr std::array<std::string_view, 256> BuildTable() {
    std::array<std::string_view, 256> table{};
    for (const auto& [code, pattern] : Patterns) {
        table[code] = pattern;
        // Each lower-case ASCII letter gets the pattern of its capital.
        if (code >= 'A' && code <= 'Z')
            table[code - 'A' + 'a'] = pattern;
    }
    return table;
}

constexpr std::array<std::string_view, 256> Table = BuildTable();

} // namespace

std::string_view MorsePattern(unsigned char code) {
    return Table[code];
}

std::string BuildElementString(std::string_view text) {
    std::string elements;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A character with no pattern adds nothing.
        elements += MorsePattern(c);
        const bool last = i + 1 == text.size();
        // '#' goes only between two characters of a word: "SOS A" gives "111#000#111", then
        // WordSpace, then "10".
        if (c != ' ' && !last && text[i + 1] != ' ')
            elements += '#';
    }
    return elements;
}

} // namespace tarvo
