#include "callsigns/CallParser.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// A small prefix list: three header lines, then kind and level, position × 180, texts and
// masks in column 13.
constexpr std::string_view List = "header 1\n"
                                  "header 2\n"
                                  "header 3\n"
                                  "0100|3240|10620|Sweden|SM|a|b|EU|c|284|d|x|y|SM#,S[A-M]#,7S#\n"
                                  "0201|3600|10800|Stockholm area|SM0|||EU||||x|y|SM0\n"
                                  "0301|||Portable note|SM/P|||||||x|y|SM#/P\n"
                                  // whole-call masks: these calls only, as written
                                  "0100|-27000|11700|Alaska|KL7|||NA||6||x|y|=W1AW,=KL7/W1ABC/LH\n"
                                  // the more specific prefix first: file order decides
                                  "0100|-28260|3780|Hawaii|KH6|||OC||110||x|y|KH6\n"
                                  "0100|-1080|3600|United States|K|||NA||291||x|y|K,W,N,K#\n"
                                  "0100|4500|10800|Finland|OH|||EU||224||x|y|OH\n"
                                  "0100|1800|7200|Second Sweden|SM|||EU||999||x|y|SM#\n"
                                  "0700|0|0|Kind seven skipped|ZZ|||EU||1||x|y|ZZ\n"
                                  "0100|0|0|Too few columns|XX\n"
                                  "0100|2700|9000|Germany|DL|||EU||230||x|y|D[A-R]#\n";

// Each test gets its own parser, loaded through LoadList, so every lookup sees the same nine kept
// entries.
struct CallParserTest : ::testing::Test {
    CallParserTest() { parser.LoadList(List); }
    TCallParser parser;
};

// A digit behind the slash replaces the area digit ("SM5ABC/7" gives "SM7"). A lone letter behind
// gets area 0 ("SM5ABC/K" gives "K0"). QRP, AM and A are dropped, while P is kept, and a foreign
// prefix in front or behind becomes the key.
TEST(CallKey, NormalisesPortableAndForeignParts) {
    const struct {
        const char* call;
        const char* key;
    } cases[] = {{"SM5ABC/P", "SM5ABC/P"}, {"sm5abc/qrp", "SM5ABC"}, {"SM5ABC/AM", "SM5ABC"},
                 {"SM5ABC/A", "SM5ABC"},   {"SM5ABC/7", "SM7"},      {"K1ABC/4", "K4"},
                 {"W1ABC/KH6", "KH6"},     {"KH6/W1ABC", "KH6"},     {"OH/SM5ABC", "OH"},
                 {"SM5ABC/K", "K0"},       {"F/G3ABC/P", "F0/P"},    {"HK0ABC/0M", "HK0ABC/0M"},
                 {"SM5ABC/", "SM5ABC"}};
    for (const auto& c : cases)
        EXPECT_EQ(TCallParser::NormalizeCall(c.call), std::optional<std::string>(c.key)) << c.call;
    // Rejected are a call of one character, a leading or doubled slash, a hyphen, five parts, two
    // digit suffixes and a second part after an unknown one.
    for (const char* bad :
         {"S", "/SM5ABC", "SM5//ABC", "SM5-ABC", "A/B/C/D/E", "SM5ABC/1/2", "SM5ABC/X/YZ"})
        EXPECT_EQ(TCallParser::NormalizeCall(bad), std::nullopt) << bad;
}

TEST(CallMask, MatchesElementsAndSuffixes) {
    // The results read as follows: 2 for a full match, 1 when the call ends with only "#" left in
    // the mask, 0 otherwise. The part after a slash is not compared.
    EXPECT_EQ(TCallParser::MaskMatch("SM5ABC", "SM#"), 2);
    EXPECT_EQ(TCallParser::MaskMatch("SM", "SM#"), 1);
    EXPECT_EQ(TCallParser::MaskMatch("SK5ABC", "SM#"), 0);
    EXPECT_EQ(TCallParser::MaskMatch("SM5ABC/P", "SM#"), 2);
    EXPECT_EQ(TCallParser::MaskMatch("SM5", "SM#."), 2);
    EXPECT_EQ(TCallParser::MaskMatch("SM", "SM#."), 0);
    EXPECT_EQ(TCallParser::MaskMatch("DK5", "D[A-R]#"), 2);
    EXPECT_EQ(TCallParser::MaskMatch("DS5", "D[A-R]#"), 0);
    // 3 when the call's suffix fits the mask: P or M for a plain mask, the mask's own suffix, or
    // no suffix on either. 1 for another suffix, 2 when the mask needs a suffix that the call
    // lacks.
    EXPECT_EQ(TCallParser::SuffixKind("SM5ABC/P", "SM#"), 3);
    EXPECT_EQ(TCallParser::SuffixKind("SM5ABC/M", "SM#"), 3);
    EXPECT_EQ(TCallParser::SuffixKind("SM5ABC/X", "SM#"), 1);
    EXPECT_EQ(TCallParser::SuffixKind("SM5ABC/X", "SM#/X"), 3);
    EXPECT_EQ(TCallParser::SuffixKind("SM5ABC", "SM#/P"), 2);
    EXPECT_EQ(TCallParser::SuffixKind("SM5ABC", "SM#"), 3);
    // ExpandClass takes the view by reference and leaves it after the closing bracket. "A-C"
    // becomes ABC, while a hyphen at either edge stays literal.
    std::string_view mask = "[-A-C-]X";
    EXPECT_EQ(TCallParser::ExpandClass(mask), "-ABC-");
    EXPECT_EQ(mask, "X");
}

TEST_F(CallParserTest, LoadsKeptKindsWithEnoughColumns) {
    // Eleven data lines: the kind 0700 line and the line of five columns are not loaded, and the
    // three header lines are not entries.
    EXPECT_EQ(parser.EntryCount(), 9u); // kind 7 and the short line are left out
}

TEST_F(CallParserTest, LooksUpTheCountry) {
    const struct {
        const char* call;
        const char* name;
        const char* dxcc;
        const char* continent;
        double lat;
    } cases[] = {{"SM5ABC", "Sweden", "284", "EU", 10620 / 180.0},
                 {"SM5ABC/P", "Sweden", "284", "EU", 10620 / 180.0},
                 {"SA5ABC", "Sweden", "284", "EU", 10620 / 180.0},
                 {"W1ABC", "United States", "291", "NA", 3600 / 180.0},
                 {"W1ABC/KH6", "Hawaii", "110", "OC", 3780 / 180.0},
                 {"OH/SM5ABC", "Finland", "224", "EU", 10800 / 180.0},
                 {"DL1ABC", "Germany", "230", "EU", 9000 / 180.0},
                 {"ADIF224", "Finland", "224", "EU", 10800 / 180.0}};
    for (const auto& c : cases) {
        TDxc dxc;
        parser.LookupCountry(dxc, c.call);
        EXPECT_EQ(dxc.DxName, c.name) << c.call;
        EXPECT_EQ(dxc.DxccNr, c.dxcc) << c.call;
        EXPECT_EQ(dxc.DxContinent, c.continent) << c.call;
        EXPECT_DOUBLE_EQ(dxc.DxLat, c.lat) << c.call;
    }
}

TEST_F(CallParserTest, WholeCallMasksAcceptOnlyTheirCall) {
    const struct {
        const char* call;
        const char* name;
    } cases[] = {{"W1AW", "Alaska"},
                 {" w1aw ", "Alaska"},
                 {"W1AW/", "Alaska"},
                 {"KL7/W1ABC/LH", "Alaska"}, // found although it does not normalise
                 {"W1AW/P", "United States"},
                 {"W1AWX", "United States"},
                 {"W1A", "United States"},
                 {"W1ABC/1", "United States"}, // the key W1 is no whole call
                 {"KL7/W1ABC", "United States"} /* KL7 is K's: no prefix of Alaska */};
    for (const auto& c : cases) {
        TDxc dxc;
        parser.LookupCountry(dxc, c.call);
        EXPECT_EQ(dxc.DxName, c.name) << c.call;
    }
}

TEST_F(CallParserTest, SubEntriesNameAndPlaceTheResult) {
    TDxc dxc;
    // The main Sweden entry names the result, and the kind 02 sub-entry adds its name, its own
    // position and its prefix SM0.
    parser.LookupCountry(dxc, "SM0ABC");
    EXPECT_EQ(dxc.DxName, "Sweden");
    EXPECT_EQ(dxc.DxSubNames, "Stockholm area");
    EXPECT_DOUBLE_EQ(dxc.DxLat, 10800 / 180.0); // the sub-entry's own position
    EXPECT_EQ(dxc.DxPrefix, "SM0");
    // A sub-entry without position gives a note, never a result of its own.
    const auto& results = parser.ParseCall("SM5ABC/P");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back().Notes, std::vector<std::string>{"Portable note"});
    for (const TPrefixData& r : results)
        EXPECT_NE(r.Name, "Portable note");
}

TEST_F(CallParserTest, TheFirstEntryInTheFileWins) {
    // Both the first Sweden and Second Sweden accept SM#; the entry earlier in the list ends up
    // last and so decides.
    const auto& results = parser.ParseCall("SM5ABC");
    ASSERT_GE(results.size(), 2u); // Sweden and Second Sweden both accept it
    EXPECT_EQ(results.back().Name, "Sweden");
}

TEST_F(CallParserTest, UnknownCallsGiveTheUnknownCountry) {
    for (const char* call : {"ZZ1ABC", "SM5-ABC", "", "ADIF0"}) {
        TDxc dxc;
        dxc.DxLat = 12;
        parser.LookupCountry(dxc, call);
        EXPECT_EQ(dxc.DxName, "?????") << call;
        EXPECT_EQ(dxc.DxPrefix, "?????") << call;
        EXPECT_EQ(dxc.DxccNr, "999") << call;
    }
    TCallParser empty;
    // A prefix file that does not exist leaves no entries, so every lookup gives DXCC 999 and no
    // exception is thrown.
    empty.SetPrefixFile("no-such-prefix.lst", "/nonexistent");
    TDxc dxc;
    empty.LookupCountry(dxc, "SM5ABC");
    EXPECT_EQ(dxc.DxccNr, "999");
    // ClearCountry empties the texts and zeroes the position.
    TCallParser::ClearCountry(dxc);
    EXPECT_TRUE(dxc.DxName.empty());
    EXPECT_EQ(dxc.DxLat, 0);
}

} // namespace
} // namespace tarvo::test
