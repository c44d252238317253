// The shipped prefix list against the country file it is made from, read here by a reader of
// its own: every prefix and exact call of cty.csv, every call of MASTER.SCP and their
// portable forms find the entity that cty.csv's rules give.
#include "callsigns/CallParser.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>

namespace tarvo::test {
namespace {

const std::filesystem::path CtyCsv = "/usr/share/hamradio-files/cty.csv";
const std::filesystem::path MasterScp = "/usr/share/hamradio-files/MASTER.SCP";

// cty.csv: one entity a line, "primary prefix,name,DXCC,continent,CQ,ITU,lat,lon,UTC
// offset,aliases;". An alias is a prefix, or an exact call after "="; either may carry
// overrides in brackets ("(CQ)", "[ITU]", "<lat/lon>", "{continent}", "~offset~").
class CountryFile {
public:
    explicit CountryFile(std::string_view csv) {
        std::istringstream in{std::string(csv)};
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> cols;
            std::istringstream fields(line);
            for (std::string col; std::getline(fields, col, ',');)
                cols.push_back(col);
            if (cols.size() < 10)
                continue;
            const std::string entity = cols[1] + " " + cols[2];
            std::istringstream aliases(cols[9].substr(0, cols[9].find(';')));
            for (std::string alias; aliases >> alias;) {
                alias = alias.substr(0, alias.find_first_of("([<{~"));
                if (alias.starts_with('='))
                    exact_.emplace(alias.substr(1), entity); // the first listing counts
                else
                    prefixes_.emplace(alias, entity);
            }
        }
    }

    // The entity of a call: its exact call, else the longest prefix that begins the part of
    // the call that carries its prefix; "????? 999" when none does.
    std::string Entity(const std::string& call, std::string_view prefixPart) const {
        if (const auto it = exact_.find(call); it != exact_.end())
            return it->second;
        for (std::size_t n = prefixPart.size(); n > 0; --n)
            if (const auto it = prefixes_.find(std::string(prefixPart.substr(0, n)));
                it != prefixes_.end())
                return it->second;
        return "????? 999";
    }

    std::set<std::string> Prefixes() const { return Keys(prefixes_); }
    std::set<std::string> ExactCalls() const { return Keys(exact_); }

private:
    static std::set<std::string> Keys(const std::unordered_map<std::string, std::string>& m) {
        std::set<std::string> keys;
        for (const auto& [k, v] : m)
            keys.insert(k);
        return keys;
    }

    std::unordered_map<std::string, std::string> exact_;
    std::unordered_map<std::string, std::string> prefixes_;
};

std::vector<std::string> MasterCalls() {
    std::vector<std::string> calls;
    std::istringstream in(FileBytes(MasterScp));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            calls.push_back(line);
    }
    return calls;
}

struct CountryFileTest : ::testing::Test {
    // Read once for all tests: both are large.
    static void SetUpTestSuite() {
        cty = std::make_unique<CountryFile>(FileBytes(CtyCsv));
        parser = std::make_unique<TCallParser>();
        parser->SetPrefixFile(std::filesystem::path(TARVO_DATA_DIR) / "prefix.lst", {});
    }
    static void TearDownTestSuite() {
        cty.reset();
        parser.reset();
    }

    std::string Found(std::string_view call) {
        TDxc dxc;
        parser->LookupCountry(dxc, call);
        return dxc.DxName + " " + dxc.DxccNr;
    }

    // The part of a call that carries its prefix is its key: the call itself, a foreign
    // prefix in front or behind, or the call area a digit behind gives. A one-letter
    // suffix other than P and M is a kind of station that no prefix of the list names.
    static std::string_view PrefixPart(std::string_view key) {
        const auto slash = key.find('/');
        if (slash == std::string_view::npos)
            return key;
        const std::string_view suffix = key.substr(slash + 1);
        return suffix == "P" || suffix == "M" ? key.substr(0, slash) : std::string_view();
    }

    void Check(const std::string& call) {
        const std::string found = Found(call);
        const std::string expected = cty->Entity(call, PrefixPart(parser->Key()));
        ++checked;
        if (found != expected && mismatches.size() < 20)
            mismatches.push_back(call + ": " + found + ", cty.csv " + expected);
        else if (found != expected)
            ++moreMismatches;
    }

    void ExpectNoMismatch() {
        RecordProperty("calls_checked", checked);
        std::string text;
        for (const std::string& m : mismatches)
            text += m + "\n";
        EXPECT_TRUE(mismatches.empty()) << text << "and " << moreMismatches << " more";
    }

    static inline std::unique_ptr<CountryFile> cty;
    static inline std::unique_ptr<TCallParser> parser;
    int checked = 0;
    std::vector<std::string> mismatches;
    int moreMismatches = 0;
};

TEST_F(CountryFileTest, EveryPrefixAndExactCallFindsItsEntity) {
    ASSERT_GT(parser->EntryCount(), 0u);
    for (const std::string& p : cty->Prefixes()) {
        if (p.size() >= 2)
            Check(p);
        Check(p + "/SM5ABC");
        if (p.size() >= 2)
            Check("SM5ABC/" + p);
    }
    const auto exact = cty->ExactCalls();
    for (const std::string& call : exact)
        Check(call);
    ExpectNoMismatch();
    EXPECT_GT(exact.size(), 18000u);
    EXPECT_GT(checked, 20000);
}

TEST_F(CountryFileTest, EveryMasterCallAndItsPortableFormsFindItsEntity) {
    const auto calls = MasterCalls();
    ASSERT_GT(calls.size(), 80000u) << MasterScp;
    std::set<std::string> areaPrefixes;
    std::set<std::string> areaKeys;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string& call = calls[i];
        Check(call);
        if (call.find('/') != std::string::npos)
            continue;
        // The designators leave the prefix as it is: a share of the calls is enough.
        if (i % 16 == 0)
            for (const char* designator : {"/P", "/M", "/MM", "/QRP"})
                Check(call + designator);
        // A digit behind replaces the call's area digit: the prefix it gives depends on
        // the first three characters and whether a digit follows. One call for each.
        const bool fourthIsDigit = call.size() > 3 && call[3] >= '0' && call[3] <= '9';
        if (areaPrefixes.insert(call.substr(0, 3) + (fourthIsDigit ? "#" : "")).second)
            for (char digit = '0'; digit <= '9'; ++digit) {
                const std::string portable = call + "/" + digit;
                if (areaKeys.insert(TCallParser::NormalizeCall(portable).value_or("")).second)
                    Check(portable);
            }
    }
    ExpectNoMismatch();
    EXPECT_GT(checked, 100000);
}

// How a portable form is read: the country of the foreign prefix or call area it carries.
TEST_F(CountryFileTest, PortableFormsFindTheCountryTheyName) {
    const struct {
        const char* call;
        const char* entity;
    } cases[] = {
        {"OH/SM5ABC", "Finland 224"},
        {"SM5ABC/OH", "Finland 224"},
        {"OH0/SM5ABC", "Aland Islands 5"},
        {"SM5ABC/OH0", "Aland Islands 5"},
        {"OH0ABC", "Aland Islands 5"},
        {"HB/DL1ABC", "Switzerland 287"},
        {"HB0/DL1ABC", "Liechtenstein 251"},
        {"EA/DL1ABC", "Spain 281"},
        {"CT/DL1ABC", "Portugal 272"},
        {"SV/DL1ABC", "Greece 236"},
        {"VK/DL1ABC", "Australia 150"},
        {"W1ABC/KH6", "Hawaii 110"},
        {"UA9ABC/8", "Asiatic Russia 15"}, // UA8 is Asiatic Russia's
        {"UA9ABC/3", "European Russia 54"},
        {"SM5ABC/7", "Sweden 284"},
        {"SM5ABC/P", "Sweden 284"},
        {"SM5ABC/M", "Sweden 284"},
        {"SM5ABC/MM", "Sweden 284"}, // the designators are dropped, maritime or not
        {"SM5ABC/QRP", "Sweden 284"},
        {"3D2AG/P", "Rotuma Island 460"}, // an exact call, its /P included
        {"3D2AG", "Fiji 176"},
        // A lone letter in front is read as its call area 0: R0 is Asiatic Russia, though
        // cty.csv has R for European Russia.
        {"R/SM5ABC", "Asiatic Russia 15"},
        {"F/G3ABC", "France 227"},
        {"AY8A/1", "Argentina 100"}, // AY1, not Antarctica's AY1Z
        {"VP2/AA7V", "????? 999"},   // VP2E, VP2M and VP2V are three entities
        // A one-letter suffix other than P and M finds no prefix, though cty.csv has no
        // such rule.
        {"OH1CJO/X", "????? 999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.call), c.entity) << c.call;
}

// An import asks only for the country's number, continent and position: the lean lookup
// finds what the whole lookup does, for every call of the master file, their portable
// forms, country numbers and calls of no country.
TEST_F(CountryFileTest, TheCountryOfACallIsWhatTheWholeLookupFinds) {
    std::vector<std::string> calls = MasterCalls();
    ASSERT_GT(calls.size(), 80000u) << MasterScp;
    for (std::size_t i = 0; i < 80000; i += 40)
        for (const char* form : {"/P", "/7", "/MM", "/OH0", "/KH6"})
            calls.push_back(calls[i] + form);
    for (const char* other : {"OH/SM5ABC", "R/SM5ABC", "VP2/AA7V", "OH1CJO/X", "ADIF284", "ADIF0",
                              "ADIF99999", "ADIFX", "", "1", "Q", "SM5ABC//P", "sm5abc"})
        calls.emplace_back(other);
    int differ = 0;
    std::string first;
    for (const std::string& call : calls) {
        TDxc whole;
        whole.DxContinent = "--";
        parser->LookupCountry(whole, call);
        const TCallCountry lean = parser->CountryOf(call);
        const bool known = whole.DxccNr != "999";
        const bool same =
            (lean.Dxcc.empty() ? "999" : std::string(lean.Dxcc)) == whole.DxccNr &&
            (!known || (lean.Continent == whole.DxContinent && lean.Lat / 180.0 == whole.DxLat &&
                        lean.Lon / 180.0 == whole.DxLon));
        if (!same && differ++ == 0)
            first = call + ": " + whole.DxccNr + " " + whole.DxContinent + ", lean " +
                    std::string(lean.Dxcc) + " " + std::string(lean.Continent);
    }
    EXPECT_EQ(differ, 0) << first;
    EXPECT_EQ(parser->CountryOf("ADIF284").Dxcc, "284");
    EXPECT_TRUE(parser->CountryOf("Q").Dxcc.empty());
}

} // namespace
} // namespace tarvo::test
