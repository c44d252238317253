/*
 * Checks how logs of each contest are named and recognised. DefaultLogName builds a file name from
 * a call, a contest kind, the session's mode and NAC band, and a date. ContestFromFileName reads
 * call, contest and mode back from a path, including names the program did not make.
 * RecogniseContest votes over the rows a table or view shows to guess the contest. NamedContest
 * turns a counter name into the kind and mode a vote would give. The round-trip test links the
 * name builder to the parser, so a change to either format has to be matched in the other.
 */
#include "logstore/LogRecognition.h"

#include "logstore/TDM1.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo::test {
namespace {

// The session of a contest as the contest commands leave it.
struct Contest {
    // Used only as the SCOPED_TRACE label, so a failing case can be told apart.
    const char* label;
    ContestKindCode kind;
    // A pointer to one of TLogg's NAC band flags; SessionOf sets that flag, and null leaves every
    // flag at its default.
    bool TLogg::*nacBand; // null outside the NAC
    const char* mode;
};

// Builds a session with only the mode and at most one NAC band flag set; every other TLogg field
// keeps its default.
TLogg SessionOf(const Contest& c) {
    TLogg L;
    L.Mode = c.mode;
    if (c.nacBand != nullptr)
        L.*c.nacBand = true;
    return L;
}

// The "/" in the call becomes "-" in every expected name, so "SM5ABC/P" gives the prefix
// "SM5ABC-P_".
TEST(LogRecognition, DefaultNamesOfEveryContest) {
    struct Case {
        Contest contest;
        const char* date;
        const char* name;
    };
    // MT takes two digits of year and month ("2024-06-15" gives "MT2406") plus the mode. NAC takes
    // the band and the Swedish month, and adds the mode only on 28 MHz, so NAC 50 with SSB has no
    // suffix. The other contests take the four-digit year. With the date "2024", the month part is
    // left empty.
    const Case cases[] = {
        {{"MT", ckMT, nullptr, "PH"}, "2024-06-15", "SM5ABC-P_MT2406_PH"},
        {{"NAC 28", ckNAC, &TLogg::IsNac28, "CW"}, "2024-01-09", "SM5ABC-P_NAC28MHz_Januari_CW"},
        {{"NAC 50", ckNAC, &TLogg::IsNac50, "SSB"}, "2024-03-09", "SM5ABC-P_NAC50MHz_Mars"},
        {{"NAC 144", ckNAC, &TLogg::IsNac144, "CW"}, "2024-08-06", "SM5ABC-P_NAC144MHz_Augusti"},
        {{"NAC 432", ckNAC, &TLogg::IsNac432, "FM"}, "2024-10-08", "SM5ABC-P_NAC432MHz_Oktober"},
        {{"NAC 1296", ckNAC, &TLogg::IsNac1296, "CW"},
         "2023-12-12",
         "SM5ABC-P_NAC1296MHz_December"},
        {{"Jultest", ckJultest, nullptr, "CW"}, "2023-12-26", "SM5ABC-P_JT2023_CW"},
        {{"SL", ckSLTest, nullptr, "PH"}, "2024-04-01", "SM5ABC-P_SL2024_PH"},
        {{"SAC", ckSAC, nullptr, "CW"}, "2024-09-21", "SM5ABC-P_SAC2024_CW"},
        {{"NRAU", ckNRAU, nullptr, "PH"}, "2025-01-12", "SM5ABC-P_NRAU2025_PH"},
        {{"Portabel", ckPortabel, nullptr, "CW"}, "2024-07-07", "SM5ABC-P_PORT2024_CW"},
        // A NAC session with no band chosen yet is on 28 MHz.
        {{"NAC", ckNAC, nullptr, "CW"}, "2024-05-14", "SM5ABC-P_NAC28MHz_Maj_CW"},
        {{"bad date", ckNAC, &TLogg::IsNac144, "CW"}, "2024", "SM5ABC-P_NAC144MHz_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contest.label);
        // The date is passed as text, so the month and year parts are cut from the string rather
        // than parsed from a date type.
        EXPECT_EQ(DefaultLogName("SM5ABC/P", c.contest.kind, SessionOf(c.contest), c.date), c.name);
    }
}

// A call without "/" is kept as it is in the name.
TEST(LogRecognition, NacNamesCarryTheSwedishMonth) {
    const char* months[] = {"Januari", "Februari", "Mars",      "April",   "Maj",      "Juni",
                            "Juli",    "Augusti",  "September", "Oktober", "November", "December"};
    TLogg L;
    L.IsNac432 = true;
    // Each month m is looked up at index m-1. For example, m=3 gives the date "2024-03-01" and the
    // name ending "Mars".
    for (int m = 1; m <= 12; ++m) {
        // Pads months below 10 with a zero, keeping the "YYYY-MM" layout the name builder reads.
        const std::string date = "2024-" + std::string(m < 10 ? "0" : "") + std::to_string(m);
        EXPECT_EQ(DefaultLogName("SM5ABC", ckNAC, L, date + "-01"),
                  std::string("SM5ABC_NAC432MHz_") + months[m - 1]);
    }
}

// Every contest and mode the program names a log for reads back from its default name.
TEST(LogRecognition, ContestReadBackFromTheDefaultName) {
    // text is the display text the parser should give; sessionMode is the mode code it should hand
    // back to a session.
    struct Case {
        Contest contest;
        const char* text;
        const char* sessionMode;
    };
    // The call reads back with "-" turned into "/". The mode word "PH" shows as "SSB" but comes
    // back as session mode "PH". NAC bands other than 28 MHz carry no mode, so their session mode
    // is empty.
    const Case cases[] = {
        {{"MT PH", ckMT, nullptr, "PH"}, "SM5ABC/P-MT SSB", "PH"},
        {{"MT CW", ckMT, nullptr, "CW"}, "SM5ABC/P-MT CW", "CW"},
        {{"NAC 28 CW", ckNAC, &TLogg::IsNac28, "CW"}, "SM5ABC/P-NAC28MHz CW", "CW"},
        {{"NAC 28 SSB", ckNAC, &TLogg::IsNac28, "SSB"}, "SM5ABC/P-NAC28MHz SSB", "PH"},
        {{"NAC 28 FM", ckNAC, &TLogg::IsNac28, "FM"}, "SM5ABC/P-NAC28MHz FM", "FM"},
        {{"NAC 28 Digi", ckNAC, &TLogg::IsNac28, "DIG"}, "SM5ABC/P-NAC28MHz Digi", "DIG"},
        {{"NAC 50", ckNAC, &TLogg::IsNac50, "CW"}, "SM5ABC/P-NAC50MHz", ""},
        {{"NAC 144", ckNAC, &TLogg::IsNac144, "SSB"}, "SM5ABC/P-NAC144MHz", ""},
        {{"NAC 432", ckNAC, &TLogg::IsNac432, "CW"}, "SM5ABC/P-NAC432MHz", ""},
        {{"NAC 1296", ckNAC, &TLogg::IsNac1296, "CW"}, "SM5ABC/P-NAC1296MHz", ""},
        {{"Jultest", ckJultest, nullptr, "CW"}, "SM5ABC/P-JT CW", "CW"},
        {{"SAC PH", ckSAC, nullptr, "PH"}, "SM5ABC/P-SAC SSB", "PH"},
        {{"SAC CW", ckSAC, nullptr, "CW"}, "SM5ABC/P-SAC CW", "CW"},
        {{"NRAU PH", ckNRAU, nullptr, "PH"}, "SM5ABC/P-NRAU SSB", "PH"},
        {{"NRAU CW", ckNRAU, nullptr, "CW"}, "SM5ABC/P-NRAU CW", "CW"},
        {{"SL", ckSLTest, nullptr, "CW"}, "SM5ABC/P-SL CW", "CW"},
        {{"Portabel", ckPortabel, nullptr, "PH"}, "SM5ABC/P-PORT SSB", "PH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contest.label);
        const std::string name =
            DefaultLogName("SM5ABC/P", c.contest.kind, SessionOf(c.contest), "2024-06-15");
        // A folder prefix and the ".bin" extension are put around the name to show the parser
        // strips both.
        const TNameContest r = ContestFromFileName("/home/op/loggar/" + name + ".bin");
        EXPECT_EQ(r.Call, "SM5ABC/P");
        EXPECT_EQ(r.Text, c.text);
        EXPECT_EQ(r.SessionMode, c.sessionMode);
    }
}

// Hand-made names: a lower-case call is kept as written, and the ".bbu" extension and a trailing
// "_kopia" are ignored. "JT2023_PH" still reads as CW. "XNRAUX" is found as NRAU, and "digital"
// reads as Digi/DIG. NAC 144 with FM keeps FM in Mode and SessionMode but leaves it out of Text.
// An unknown contest part such as "FD2024" is kept whole, with mode RTTY but no session mode.
// Underscores in a folder name are not split, and an empty path gives all fields empty.
TEST(LogRecognition, ContestFromNamesTheProgramDidNotMake) {
    struct Case {
        const char* path;
        const char* call;
        const char* contest;
        const char* mode;
        const char* sessionMode;
        const char* text;
    };
    const Case cases[] = {
        {"sm5abc_mt2406_ph.bbu", "sm5abc", "MT", "SSB", "PH", "sm5abc-MT SSB"},
        {"SM5ABC_MT2406_CW_kopia.bin", "SM5ABC", "MT", "CW", "CW", "SM5ABC-MT CW"},
        {"SM5ABC_JT2023_PH.bin", "SM5ABC", "JT", "CW", "CW", "SM5ABC-JT CW"},
        {"SM5ABC_Jultest.bin", "SM5ABC", "Jultest", "", "", "SM5ABC-Jultest"},
        {"SM5ABC_XNRAUX_CW.bin", "SM5ABC", "NRAU", "CW", "CW", "SM5ABC-NRAU CW"},
        {"SM5ABC_NAC28MHz_Juni_digital.bin", "SM5ABC", "NAC28MHz", "Digi", "DIG",
         "SM5ABC-NAC28MHz Digi"},
        {"SM5ABC_NAC28MHz_Juni.bin", "SM5ABC", "NAC28MHz", "", "", "SM5ABC-NAC28MHz"},
        {"SM5ABC_NAC144MHz_Juni_FM.bin", "SM5ABC", "NAC144MHz", "FM", "FM", "SM5ABC-NAC144MHz"},
        {"SM5ABC_FD2024_RTTY.bin", "SM5ABC", "FD2024", "RTTY", "", "SM5ABC-FD2024 RTTY"},
        {"dir_with_underscores/SM5ABC.bin", "SM5ABC", "", "", "", "SM5ABC"},
        {"SM5ABC_.bin", "SM5ABC", "", "", "", "SM5ABC"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TNameContest r = ContestFromFileName(c.path);
        EXPECT_EQ(r.Call, c.call);
        EXPECT_EQ(r.Contest, c.contest);
        EXPECT_EQ(r.Mode, c.mode);
        EXPECT_EQ(r.SessionMode, c.sessionMode);
        EXPECT_EQ(r.Text, c.text);
    }
}

// The fields of a row that vote.
struct Qso {
    // The Qso fields are strings written as text to the log columns of the same names.
    const char* band;
    const char* numRe;
    const char* mode;
    const char* call;
    const char* msgRe;
};

// Returns times copies of q, used to weight one kind of row in a vote.
std::vector<Qso> Repeat(const Qso& q, int times) {
    return std::vector<Qso>(static_cast<std::size_t>(times), q);
}

// Takes a by value, so the caller's vector is untouched and the joined copy is returned.
std::vector<Qso> Join(std::vector<Qso> a, const std::vector<Qso>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test gets a fresh TDM1 whose log table is created in the constructor; Log appends the given
// rows to it.
class RecogniseTest : public ::testing::Test {
protected:
    RecogniseTest() { dm.CreateLogTable(); }

    // Appends and posts each Qso as a new row of dm.Logg, then returns the table itself so
    // RecogniseContest votes over every row in it.
    const TMemTable& Log(const std::vector<Qso>& qsos) {
        for (const Qso& q : qsos) {
            EXPECT_TRUE(dm.Logg.Append());
            dm.Logg.SetText("Band", q.band);
            dm.Logg.SetText("NumRe", q.numRe);
            dm.Logg.SetText("Mode", q.mode);
            dm.Logg.SetText("Call", q.call);
            dm.Logg.SetText("MsgRe", q.msgRe);
            EXPECT_TRUE(dm.Logg.Post());
        }
        return dm.Logg;
    }

    TDM1 dm;
};

// One kind of row per counter, as a log of that contest holds it.
const Qso MtPh{"80", "001", "PH", "DL1ABC", "JO89WK"};
const Qso MtCw{"40", "012", "CW", "SM5ABC", "JO99BM"};
const Qso NacCwNordic{"10", "", "CW", "SM7XYZ", ""};
const Qso NacCw{"10", "", "CW", "OH2AA", "KP20LE"};
const Qso NacSsb{"10", "", "SSB", "OZ1AB", "JO65AA"};
const Qso NacFm{"10", "", "FM", "LA1AB", "JO59AA"};
const Qso NacDig{"10", "", "DIG", "SM6AB", "JO57AA"};
const Qso Nac50{"6", "", "CW", "SM3AB", "JP92AA"};
const Qso Nac144{" 2 ", "", "SSB", "SM4AB", "JO79AA"};
const Qso Nac432{"07", "", "CW", "SM2AB", "KP15AA"};
const Qso Nac1296{"02", "", "FM", "SM0AB", "JO99AA"};
const Qso SacPh{"20", "57", "PH", "OH1AA", ""};
const Qso SacCw{"15", "102", "CW", "LA9AB", ""};
const Qso Jt{"80", "7", "CW", "SK5AA", "ÅÄÖAB"};
const Qso NrauCw{"40", "3", "CW", "ES1AB", "UP"};
const Qso NrauPh{"80", "3", "PH", "8S0A", "AB"};

// Text has the form "<winner>-<percent>". Mode is the session mode code, so a Digi win gives "",
// and Jultest gives "".
TEST_F(RecogniseTest, EveryCounterWinsWithItsRows) {
    struct Case {
        std::vector<Qso> rows;
        const char* text;
        std::optional<ContestKindCode> kind;
        const char* mode;
    };
    // The last case holds only rows that fit no counter, so the text is "?-0" with no kind.
    const Case cases[] = {
        {{MtPh}, "MT SSB-100", ckMT, "PH"},
        {{MtCw}, "MT CW-100", ckMT, "CW"},
        {{NacCwNordic}, "NAC28MHz CW-100", ckNAC, "CW"},
        {{NacCw}, "NAC28MHz CW-100", ckNAC, "CW"},
        {{NacSsb}, "NAC28MHz SSB-100", ckNAC, "PH"},
        {{NacFm}, "NAC28MHz FM-100", ckNAC, "FM"},
        {{NacDig}, "NAC28MHz Digi-100", ckNAC, ""},
        {{Nac50}, "NAC50MHz-100", ckNAC, ""},
        {{Nac144}, "NAC144MHz-100", ckNAC, ""},
        {{Nac432}, "NAC432MHz-100", ckNAC, ""},
        {{Nac1296}, "NAC1296MHz-100", ckNAC, ""},
        {{SacPh}, "SAC SSB-100", ckSAC, "PH"},
        {{SacCw}, "SAC CW-100", ckSAC, "CW"},
        {{Jt}, "JT-100", ckJultest, ""},
        {{NrauCw}, "NRAU CW-100", ckNRAU, "CW"},
        {{NrauPh}, "NRAU SSB-100", ckNRAU, "PH"},
        // Rows that fit no counter: another band, a message of the wrong length, a NAC row
        // with a number, a foreign NAC CW row without a message, SSB written "PH" on 28 MHz.
        {{{"20", "1", "CW", "SM5A", "JO89WK"},
          {"80", "1", "CW", "SM5A", "ABC"},
          {"2", "5", "CW", "SM5A", "JO89WK"},
          {"10", "", "CW", "DL1AB", ""},
          {"10", "", "PH", "SM5A", "JO89WK"}},
         "?-0",
         std::nullopt,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Recreates the table so each case votes only over its own rows, not the rows of earlier
        // cases.
        dm.CreateLogTable();
        const TRecognition r = RecogniseContest(Log(c.rows));
        EXPECT_EQ(r.Text, c.text);
        EXPECT_EQ(r.Kind, c.kind);
        EXPECT_EQ(r.Mode, c.mode);
    }
}

// The percent is rounded half to even: 9 of 10 is 90, 2 of 3 is 67, and 5 of 8 (62.5) is 62. On a
// tie, the counter that comes first in RecognitionCounters wins. So MT SSB beats MT CW, and NRAU
// CW beats NRAU SSB.
TEST_F(RecogniseTest, ShareTiesAndCallsignCounts) {
    struct Case {
        std::vector<Qso> rows;
        const char* text;
    };
    const Case cases[] = {
        {Join(Repeat(Nac144, 9), {MtCw}), "NAC144MHz-90"},
        {Join(Repeat(MtCw, 2), Repeat(MtPh, 2)), "MT SSB-50"}, // a tie: the earlier counter
        {Join(Repeat(NrauPh, 2), Repeat(NrauCw, 2)), "NRAU CW-50"},
        {Join(Repeat(SacCw, 2), {MtPh}), "SAC CW-67"},
        {Join(Repeat(Jt, 5), Repeat(SacPh, 3)), "JT-62"}, // 62.5: half to even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dm.CreateLogTable();
        EXPECT_EQ(RecogniseContest(Log(c.rows)).Text, c.text);
    }

    dm.CreateLogTable();
    // Nine Nordic NAC 144 rows and one MT SSB row from a DL call give Nordic 9 and Others 1.
    const TRecognition r = RecogniseContest(Log(Join(Repeat(Nac144, 9), {MtPh})));
    EXPECT_EQ(r.Rows, 10);
    EXPECT_EQ(r.Nordic, 9);
    EXPECT_EQ(r.Others, 1);
    EXPECT_EQ(r.Winner, "NAC144MHz");
    EXPECT_EQ(r.Percent, 90);
    // The array is sized from RecognitionCounters, so it has one slot per counter. Here index 0 is
    // MT SSB and index 7 is NAC144MHz.
    std::array<int, RecognitionCounters.size()> counts{};
    counts[0] = 1; // MT SSB
    counts[7] = 9; // NAC144MHz
    EXPECT_EQ(r.Counts, counts);
}

// An empty log gives "Okänd" as both Text and Winner, with no "-percent" suffix.
TEST_F(RecogniseTest, EmptyLogIsUnknown) {
    const TRecognition r = RecogniseContest(Log({}));
    EXPECT_EQ(r.Text, "Okänd");
    EXPECT_EQ(r.Winner, "Okänd");
    EXPECT_EQ(r.Rows, 0);
    EXPECT_EQ(r.Kind, std::nullopt);
}

// RecogniseContest counts only the rows a cursor shows. The "cw" filter matches the two MtCw rows
// whatever the case, giving "MT CW-100" over 2 rows. On the unfiltered table, 3 of 6 rows are
// NacSsb, which gives 50. In both cases the cursor position is kept.
TEST_F(RecogniseTest, VotesAreTheRowsTheCursorSeesAndTheCursorStays) {
    Log({MtCw, MtCw, NacSsb, NacSsb, NacSsb, NacFm});
    TMemView view(dm.Logg);
    view.Open();
    view.SetFilter({{"Mode", "cw"}});
    view.MoveTo(1);
    const TRecognition r = RecogniseContest(view);
    EXPECT_EQ(r.Text, "MT CW-100");
    EXPECT_EQ(r.Rows, 2);
    EXPECT_EQ(view.RecNo(), 1);

    dm.Logg.MoveTo(4);
    EXPECT_EQ(RecogniseContest(dm.Logg).Text, "NAC28MHz SSB-50");
    EXPECT_EQ(dm.Logg.RecNo(), 4);
}

// NamedContest accepts only exact counter names, and Winner echoes the name given. A lower-case
// name, "NAC144" without "MHz", "Portabel", a trailing space and the empty string all give no
// result.
TEST(NamedContestTest, GivesTheCodeAndModeAVoteWouldGive) {
    struct Case {
        std::string_view Name;
        std::optional<ContestKindCode> Kind;
        std::string_view Mode;
    };
    const Case cases[] = {
        {"MT", ckMT, ""},          {"MT SSB", ckMT, "PH"}, {"NAC28MHz FM", ckNAC, "FM"},
        {"NAC144MHz", ckNAC, ""},  {"JT", ckJultest, ""},  {"SAC CW", ckSAC, "CW"},
        {"NRAU SSB", ckNRAU, "PH"}};
    for (const Case& c : cases) {
        const std::optional<TRecognition> r = NamedContest(c.Name);
        ASSERT_TRUE(r) << c.Name;
        EXPECT_EQ(r->Winner, c.Name);
        EXPECT_EQ(r->Kind, c.Kind) << c.Name;
        EXPECT_EQ(r->Mode, c.Mode) << c.Name;
    }
    for (std::string_view unknown : {"", "mt cw", "NAC144", "Portabel", "MT CW "})
        EXPECT_FALSE(NamedContest(unknown)) << unknown;
}

} // namespace
} // namespace tarvo::test
