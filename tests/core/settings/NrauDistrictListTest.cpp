#include "settings/NrauDistrictList.h"
#include "text/Cp1252.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace tarvo::test {
namespace {

// The district codes of the multiplier table, per country, in its order.
const struct {
    const char* header;
    const char* codes;
} Expected[] = {
    {"  ESTONIA - ES", "HM HR IV JG JR LN LV PL PU RP SR TA TL VC VO VP"},
    {"  NORWAY - LA", "AA AK BU FI HE HO JA MR NO NT OF OP OS RL SF ST SV TE TR VF VG"},
    {"  LITHUANIA - LY", "AT KD KI KM KN MM PA PN SI SU TG TI UT VU VV"},
    {"  FINLAND - OH", "AL EK EP ES IU KE KL KP KT KU LA PH PK PM PO PP PS SA UU VA"},
    {"  DENMARK - OZ", "AH BH FA FB FY GR KH NJ RI RK RO SJ SS VI VJ VS"},
    {"  SWEDEN - SM", "BL DA GA GO HA JL JO KA KR NB OG OR SE SL SO UP VB VD VL VM VN"},
    {"  ICELAND - TF", "IS"},
    {"  LATVIA - YL",
     "AI AU BA BV CE DG DO GU JE JP KG KV LI LM LU MD OE PR RE RR SD TS TU VE VK VR"},
};

TEST(NrauDistrictList, CountriesInOrderWithTheirDistrictsAndBlankRowsBetween) {
    const auto rows = NrauDistrictListRows();
    ASSERT_EQ(rows.size(), 151u);

    std::size_t at = 0;
    for (std::size_t c = 0; c < std::size(Expected); ++c) {
        SCOPED_TRACE(Expected[c].header);
        if (c > 0) {
            ASSERT_LT(at, rows.size());
            EXPECT_EQ(rows[at++], "");
        }
        ASSERT_LT(at, rows.size());
        EXPECT_EQ(rows[at++], Expected[c].header);
        std::istringstream codes(Expected[c].codes);
        for (std::string code; codes >> code;) {
            ASSERT_LT(at, rows.size());
            const std::string& row = rows[at++];
            // "UP Uppsala": the code, one space, a name that is really there.
            EXPECT_EQ(row.substr(0, 3), code + " ") << row;
            ASSERT_GT(row.size(), 3u) << row;
            EXPECT_NE(row[3], ' ') << row;
        }
    }
    EXPECT_EQ(at, rows.size()) << "rows after the last country";
}

TEST(NrauDistrictList, EveryRowIsUtf8AndNoNameRepeatsWithinACountry) {
    // Names are shown as they are; a stray Latin-1 byte would show as garbage.
    std::map<std::string, int> seen;
    std::string country;
    for (const auto& row : NrauDistrictListRows()) {
        EXPECT_TRUE(IsValidUtf8(row)) << row;
        if (row.starts_with("  ")) {
            country = row;
        } else if (!row.empty()) {
            EXPECT_EQ(++seen[country + row.substr(3)], 1) << "repeated name: " << row;
        }
    }
}

TEST(NrauDistrictList, LookupFindsTheFirstRowBeginningWithTheText) {
    const auto rows = NrauDistrictListRows();
    const struct {
        const char* text;
        const char* row; // what the found row begins with; nullptr for not found
    } cases[] = {
        {"UP", "UP "},
        {"up", "UP "},
        {"sL", "SL "},
        // "U" alone stops at Lithuania's UT, well before Finland's UU and Sweden's UP.
        {"U", "UT "},
        // Country headers begin with spaces, so a code equal to a prefix finds the district.
        {"ES", "ES "},
        {"LA", "LA "},
        {"  sweden", "  SWEDEN - SM"},
        {"IS", "IS "},
        {"VR", "VR "},
        {"QQ", nullptr},
        {"UPP", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int found = FindNrauDistrictRow(rows, c.text);
        if (c.row == nullptr) {
            EXPECT_EQ(found, -1);
            continue;
        }
        ASSERT_GE(found, 0);
        EXPECT_TRUE(rows[found].starts_with(c.row)) << rows[found];
    }
}

TEST(NrauDistrictList, LookupInARowListOfTheCallersOwn) {
    const std::vector<std::string> rows = {"", "AB one", "ab two", "A"};
    EXPECT_EQ(FindNrauDistrictRow(rows, "ab"), 1);
    EXPECT_EQ(FindNrauDistrictRow(rows, "a"), 1);
    EXPECT_EQ(FindNrauDistrictRow(rows, "AB TWO"), 2);
    EXPECT_EQ(FindNrauDistrictRow(rows, "AB one and more"), -1);
    EXPECT_EQ(FindNrauDistrictRow({}, "A"), -1);
}

} // namespace
} // namespace tarvo::test
