#include "callsigns/CallParser.h"
#include "callsigns/PrefixListWriter.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace tarvo::test {
namespace {

const std::filesystem::path CtyCsv = "/usr/share/hamradio-files/cty.csv";

TEST(PrefixList, WritesEntitiesMostSpecificFirst) {
    const auto entities =
        ReadCtyCsv("K,United States,291,NA,5,8,37.53,91.67,5.0,AA K N W;\n"
                   "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,KH6 KH7 =KH6/W1AW =K1HI(31)[61];\n"
                   "*4U1V,Vienna Intl Ctr,206,EU,15,28,48.20,-16.30,-1.0,"
                   "4U1V(15)[28] =4U2U;\n"
                   "OH,Finland,224,EU,15,18,61.38,-24.82,-2.0,OH;\n"
                   "OH0,Aland Islands,5,EU,15,18,60.13,-20.37,-2.0,OH0;\n");
    ASSERT_EQ(entities.size(), 5u);
    EXPECT_EQ(entities[1].Prefixes, (std::vector<std::string>{"KH6", "KH7"}));
    EXPECT_EQ(entities[1].ExactCalls, (std::vector<std::string>{"KH6/W1AW", "K1HI"}));
    EXPECT_FALSE(entities[2].IsDxcc);
    EXPECT_EQ(entities[2].Prefixes, std::vector<std::string>{"4U1V"});
    EXPECT_DOUBLE_EQ(entities[0].Lon, -91.67); // east positive
    const std::string list = MakePrefixList(entities);
    EXPECT_LT(list.find("|Hawaii|"), list.find("|United States|"));
    EXPECT_NE(list.find("0600|2934|8676|Vienna Intl Ctr|4U1V|||EU||206||||4U1V\r\n"),
              std::string::npos);
    EXPECT_NE(list.find("|Hawaii|KH6|||OC||110||||=KH6/W1AW,=K1HI\r\n"), std::string::npos);
    EXPECT_NE(list.find("|Finland|OH|||EU||224||||OH.\r\n"), std::string::npos);
    TCallParser parser;
    parser.LoadList(list);
    const struct {
        const char* call;
        const char* name;
    } cases[] = {{"KH6ABC", "Hawaii"},        {"K1ABC", "United States"},
                 {"K1HI", "Hawaii"},          {"K1HI/P", "United States"},
                 {"KH6/W1AW", "Hawaii"},      {"OH/SM5ABC", "Finland"},
                 {"OH0ABC", "Aland Islands"}, {"SM5ABC/OH0", "Aland Islands"}};
    for (const auto& c : cases) {
        TDxc dxc;
        parser.LookupCountry(dxc, c.call);
        EXPECT_EQ(dxc.DxName, c.name) << c.call;
    }
    TDxc dxc;
    parser.LookupCountry(dxc, "K1ABC");
    EXPECT_NEAR(dxc.DxLon, -91.67, 0.01);
}

// Every plain prefix of the country file: a call with it finds the entity the country file
// gives it (the one of that exact call, else the one with the longest matching prefix).
TEST(PrefixList, ResolvesEveryPrefixOfTheCountryFileAsItDoes) {
    const std::string cty = FileBytes(CtyCsv);
    ASSERT_FALSE(cty.empty()) << CtyCsv;
    const auto entities = ReadCtyCsv(cty);
    std::map<std::string, std::string> owner;
    std::map<std::string, std::string> exactOwner;
    for (const TCtyEntity& e : entities) {
        for (const std::string& p : e.Prefixes)
            owner.emplace(p, e.Name);
        for (const std::string& call : e.ExactCalls)
            exactOwner.emplace(call, e.Name);
    }
    TCallParser parser;
    parser.LoadList(MakePrefixList(entities));
    int checked = 0;
    for (const TCtyEntity& e : entities)
        for (const std::string& p : e.Prefixes) {
            const std::string call = p + (p.back() >= '0' && p.back() <= '9' ? "ZZ" : "1ZZ");
            const auto exact = exactOwner.find(call);
            std::string expected = exact == exactOwner.end() ? "" : exact->second;
            for (std::size_t n = call.size(); n > 0 && expected.empty(); --n)
                if (const auto it = owner.find(call.substr(0, n)); it != owner.end())
                    expected = it->second;
            TDxc dxc;
            parser.LookupCountry(dxc, call);
            EXPECT_EQ(dxc.DxName, expected) << call;
            ++checked;
        }
    EXPECT_GT(checked, 1000);
}

TEST(PrefixList, TheShippedListIsTheCountryFilesList) {
    const std::string shipped = FileBytes(std::filesystem::path(TARVO_DATA_DIR) / "prefix.lst");
    EXPECT_EQ(shipped, MakePrefixList(ReadCtyCsv(FileBytes(CtyCsv))))
        << "regenerate data/prefix.lst with tarvo-cli make-prefix-list";
}

} // namespace
} // namespace tarvo::test
