/*
 * Pins the text of each contest summary sheet line by line, built from station settings, score
 * counters and the log tables in TDM1. EightyFortySheet serves the MT, Jultest and NRAU kinds from
 * counters alone. NacSheet also reads the Logg rows and the MU squares, and SacSheet also reads
 * the rate table and resolves countries through a prefix parser and a TDxc. The helpers open
 * tables on first use and append rows that the sheets then read. The NAC tests also check that
 * building a sheet leaves the log's index, filter and position as they were.
 */
#include "summary/SummarySheets.h"

#include "logstore/TDM1.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

using Lines = std::vector<std::string>;

// Shared station settings; the three combos at 0 give LOW power, a FIXED station and the SINGLE-OP
// category in the sheets below.
TStationSettings Station() {
    TStationSettings st;
    st.edOwnCall = "SM5ABC";
    st.edOperators = "SM5ABC SM5XYZ";
    st.edNamn = "Åke Öström";
    st.edAdr1 = "Storgatan 1";
    st.edPostNr = "123 45";
    st.edAdr3 = "Västerås";
    st.edLand = "Sverige";
    st.edEmail = "Åke Öström <ake@example.se>";
    st.edLocator = "JO89WK";
    st.edLaen = "U";
    st.CategoryCombo = 0;
    st.PowerCombo = 0;
    st.StationCombo = 0;
    return st;
}

// Each sheet ends with this text after "Created by Tarvo " or "Powered by Tarvo ".
constexpr std::string_view Version = "Ver 0.981 - 12 Januari 2008";

TEST(EightyFortySheet, MtSheetIsTheClaimFormLineForLine) {
    TScoreCounters c{
        .Qso80 = 3, .Qso40 = 12, .Mul80 = 2, .Mul40 = 5, .Pts80 = 6, .Pts40 = 24, .MtScore = 210};
    const Lines expected{
        "CONTEST SUMMARY",
        "Contest             : SSA Månadstest",
        "Mode                : SSB",
        "Power               : LOW",
        "Station             : FIXED",
        "Callsign            : SM5ABC",
        "Operator            : SM5ABC SM5XYZ",
        "Name                : Åke Öström",
        "Address             : Storgatan 1",
        "                    : 123 45  Västerås",
        "                    : Sverige",
        "E-Mail              : Åke Öström <ake@example.se>",
        "Locator             : JO89WK",
        "Score               : 210 Pts",
        "SOAPBOX:",
        "",
        "      Band       QSO      Mult       PTS",
        "-----------------------------------------",
        "        40        12         5        24",
        "        80         3         2         6",
        "-----------------------------------------",
        "       Tot        15         7        30",
        "",
        "Claimed Score :   210 Pts",
        "-----------------------------------------",
        "",
        "--",
        "Created by Tarvo Ver 0.981 - 12 Januari 2008",
    };
    EXPECT_EQ(EightyFortySheet(ckMT, Station(), "PH", c, Version), expected);
}

TEST(EightyFortySheet, JultestHasCategoryNoMultipliersNoLocatorAndAlwaysCw) {
    TStationSettings st = Station();
    st.edAdr2 = "Box 7";
    // A whitespace-only e-mail is left out, and Jultest also drops the Mult column and the Locator
    // line and shows CW even though the mode passed is "PH".
    st.edEmail = "  ";
    TScoreCounters c{.Qso80 = 3, .Qso40 = 2, .Pts80 = 4, .Pts40 = 2, .MtScore = 6};
    const Lines expected{
        "CONTEST SUMMARY",
        "Contest             : SSA Jultest",
        "Mode                : CW",
        "Category Operator   : SINGLE-OP",
        "Power               : LOW",
        "Station             : FIXED",
        "Callsign            : SM5ABC",
        "Operator            : SM5ABC SM5XYZ",
        "Name                : Åke Öström",
        "Address             : Storgatan 1",
        "                    : Box 7",
        "                    : 123 45  Västerås",
        "                    : Sverige",
        "Score               : 6 Pts",
        "SOAPBOX:",
        "",
        "      Band       QSO       PTS",
        "-----------------------------------------",
        "        40         2         2",
        "        80         3         4",
        "-----------------------------------------",
        "       Tot         5         6",
        "",
        "Claimed Score :     6 Pts",
        "-----------------------------------------",
        "",
        "--",
        "Created by Tarvo Ver 0.981 - 12 Januari 2008",
    };
    EXPECT_EQ(EightyFortySheet(ckJultest, st, "PH", c, Version), expected);
}

TEST(EightyFortySheet, NrauTrimsEveryValueAndUpperCasesTheCountry) {
    TStationSettings st = Station();
    // Outer spaces on call, country, province and e-mail are trimmed, and the whitespace-only
    // second address line is dropped. PowerCombo 1 shows HIGH, and the country is upper-cased, Å
    // included.
    st.edOwnCall = " SM5ABC ";
    st.edLand = " åland ";
    st.edLaen = " U ";
    st.edAdr2 = "   ";
    st.edEmail = " a@b.se ";
    st.PowerCombo = 1;
    TScoreCounters c{
        .Qso80 = 3, .Qso40 = 2, .Mul80 = 2, .Mul40 = 1, .Pts80 = 4, .Pts40 = 2, .MtScore = 18};
    const Lines expected{
        "CONTEST SUMMARY",
        "Contest             : NRAU Baltic Contest",
        "Mode                : CW",
        "Power               : HIGH",
        "Station             : FIXED",
        "Callsign            : SM5ABC",
        "Operator            : SM5ABC SM5XYZ",
        "Name                : Åke Öström",
        "Address             : Storgatan 1",
        "                    : 123 45  Västerås",
        "                    : ÅLAND",
        "E-Mail              : a@b.se",
        "Laen/Province       : U",
        "Score               : 18 Pts",
        "SOAPBOX:",
        "",
        "      Band       QSO      Mult       Pts",
        "-----------------------------------------",
        "        40         2         1         2",
        "        80         3         2         4",
        "-----------------------------------------",
        "       Tot         5         3         6",
        "",
        "Claimed Score :    18 Pts",
        "-----------------------------------------",
        "",
        "--",
        "Created by Tarvo Ver 0.981 - 12 Januari 2008",
    };
    EXPECT_EQ(EightyFortySheet(ckNRAU, st, "CW", c, Version), expected);
}

TEST(EightyFortySheet, ModeIsSsbForAnyPartOfPhSsb) {
    // Index 2 is the Mode line for both kinds tested. PH, SSB and S show SSB, while empty text and
    // every other mode show CW; Jultest is left out because it always shows CW.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"PH", "SSB"}, {"SSB", "SSB"}, {"S", "SSB"}, {"CW", "CW"},
        {"", "CW"},    {"FM", "CW"},   {"DIG", "CW"}};
    for (const auto& [mode, shown] : cases) {
        for (ContestKindCode kind : {ckMT, ckNRAU})
            EXPECT_EQ(EightyFortySheet(kind, Station(), mode, {}, Version)[2],
                      "Mode                : " + std::string(shown))
                << mode;
    }
}

// --- NAC -----------------------------------------------------------------------------------

struct NacQso {
    const char* Date;
    const char* Utc;
    const char* Call;
    const char* MsgRe;
    double Qrb;
    int Qtf;
    int Po;
    // Defaults to 599, so a case only sets it to give a different received report.
    const char* RstRe = "599";
};

// Appends one 2 m CW row with a fixed sent report and locator. Grid takes the first four
// characters of the received locator, so "KP20LE" becomes "KP20".
void AddNac(TDM1& dm, const NacQso& q) {
    TMemTable& log = dm.Logg;
    ASSERT_TRUE(log.Append());
    log.SetText("Date", q.Date);
    log.SetText("UTC", q.Utc);
    log.SetText("Call", q.Call);
    log.SetText("Band", "2");
    log.SetText("Mode", "CW");
    log.SetText("RstSe", "599");
    log.SetText("MsgSe", "JO89WK");
    log.SetText("RstRe", q.RstRe);
    log.SetText("MsgRe", q.MsgRe);
    log.SetText("Grid", std::string(q.MsgRe).substr(0, 4));
    log.SetValue("QRB", q.Qrb);
    log.SetValue("QTF", q.Qtf);
    log.SetValue("Po", q.Po);
    ASSERT_TRUE(log.Post());
}

// Opens MU on first use and appends one square; the sheet later writes into its Wkd column.
void AddSquare(TDM1& dm, const char* grid) {
    if (!dm.MU.Active())
        dm.MU.Open();
    ASSERT_TRUE(dm.MU.Append());
    dm.MU.SetText("Grid", grid);
    ASSERT_TRUE(dm.MU.Post());
}

// Adds the equipment and club fields that only the NAC sheet prints. The e-mail is emptied, so the
// sheet shows the label with nothing after it.
TStationSettings NacStation() {
    TStationSettings st = Station();
    st.edOp2 = "SM5XYZ";
    st.edEmail = "";
    st.edTxEq = "IC-9700";
    st.edPower = "100 W";
    st.edRxEq = "IC-9700";
    st.edAntenn = "2x9 el";
    st.edAntH = "12";
    st.edAntHasl = "40";
    st.edNacKlubb = "SK5AA";
    return st;
}

TEST(NacSheet, ThreeRowLogGivesTheWholeSheetWithTheMendedFigures) {
    TDM1 dm;
    dm.CreateLogTable();
    AddNac(dm, {"2026-05-12", "1805", "OH2BBB", "KP20LE", 389.4, 72, 389, "579"});
    AddNac(dm, {"2026-05-12", "1801", "SM5XYZ", "JO89XL", 12.3, 45, 12});
    // Points 0 marks this repeat as the row the sheet counts invalid.
    AddNac(dm, {"2026-05-12", "1810", "SM5XYZ", "JO89XL", 12.3, 45, 0}); // duplicate
    AddSquare(dm, "KP20");
    AddSquare(dm, "JO89");
    // The sheet's only additions to these figures are the WWL bonus and the claimed score: 401
    // points plus the 1000 bonus give 1401.
    const TNacPts n{.NacQsos = 3,
                    .NacSquares = 2,
                    .OdxCall = "OH2BBB",
                    .OdxLoc = "KP20LE",
                    .OdxDist = 389,
                    .OdxQtf = 72,
                    .NacPoints = 401,
                    .NewDxccs = 1};
    const TStationSettings st = NacStation();
    // Operator(s) prints edOp2, not edOperators, and the blank second address line keeps its
    // label. Ranking rows are ordered by QRB, longest first, and the two equal 12,3 km rows keep
    // log order (1801 before 1810). The averages cover the listed rows: (389,4 + 12,3 + 12,3) / 3
    // = 138,0 km and (72 + 45 + 45) / 3 = 54,0 deg. Numbers use a decimal comma.
    const Lines expected{
        "CONTEST SUMMARY",
        "",
        "Contest       : NAC 144 MHz CW",
        // The first QSO's date, not the session's date of today.
        "Date          : 2026-05-12",
        "Call used     : SM5ABC",
        "Operator(s)   : SM5XYZ",
        "Address       : Storgatan 1",
        "              : ",
        "              : 123 45  Västerås",
        "              : Sverige",
        "E-Mail        : ",
        "Locator       : JO89WK",
        "TX            : IC-9700",
        "Power         : 100 W",
        "RX            : IC-9700",
        "Antenna       : 2x9 el",
        "        AGL   : 12",
        "        ASL   : 40",
        "Club          : SK5AA",
        "",
        "--------------------------",
        "QSOs,     raw : 3",
        // The duplicate scores nothing: invalid, as the EDI file counts it.
        "QSOs, invalid : 1",
        "QSOs,   valid : 2",
        "WWLs          : 2",
        "DXCCs         : 1",
        "",
        "ODX,     Call : OH2BBB",
        "ODX,      QRA : KP20LE",
        "ODX,      QRB : 389 km",
        "ODX,      QTE : 72 deg.",
        "Points        : 401 pts",
        "WWL Bonus     : 1000 pts",
        "Claimed Score : 1401 pts",
        "",
        "  Top ranking (3 QSO)",
        "  Date        UTC   Call        RstS  MsgSe   RstR  MsgRe    QRB     QTE",
        "  ------------------------------------------------------------------------",
        "  2026-05-12  1805  OH2BBB       599  JO89WK   579  KP20LE   389,4    72,0",
        "  2026-05-12  1801  SM5XYZ       599  JO89WK   599  JO89XL    12,3    45,0",
        "  2026-05-12  1810  SM5XYZ       599  JO89WK   599  JO89XL    12,3    45,0",
        "",
        "Average  QRB  :    138,0 km",
        "Average  QTE  :     54,0 deg.",
        "",
        "Grid / Stns",
        "[ JO89   2]",
        "[ KP20   1]",
    };
    EXPECT_EQ(NacSheet({st, "NAC144MHz", 0, n, dm.Logg, dm.MU}), expected);
    // The counts stay in the squares' Wkd.
    dm.MU.First();
    // The first MU row holds 2 in Wkd, the same count the sheet prints for JO89.
    EXPECT_EQ(dm.MU.Text("Wkd"), "2");
}

TEST(NacSheet, LongLogListsTheTenLongestAndLeavesTheLogAsItWas) {
    TDM1 dm;
    dm.CreateLogTable();
    // 25 rows, distances 10 .. 250 km in a shuffled order.
    for (int i = 0; i < 25; ++i) {
        // Since 7 and 25 share no factor, (i * 7) % 25 takes every value 0..24 exactly once, so
        // each distance from 10 to 250 km appears once, out of order.
        const int km = ((i * 7) % 25 + 1) * 10;
        const std::string call = "SM" + std::to_string(i) + "AA";
        AddNac(dm, {"2026-05-12", "1800", call.c_str(), "JO99AA", double(km), 10, km});
    }
    AddSquare(dm, "JO99");
    // The grid's state: an index, a filter, a current row.
    dm.Logg.SetIndexName("ixCAA");
    dm.Logg.SetFilter({{"Band", "2"}});
    // Index, filter and current row are set before the sheet and compared after it, since the
    // sheet has to sort the log by distance on its own.
    dm.Logg.MoveTo(7);
    const auto indexDefs = dm.Logg.IndexDefs();
    const std::string current = dm.Logg.Text("Call");

    const Lines lines = NacSheet({NacStation(), "NAC144MHz", 0, {}, dm.Logg, dm.MU});
    // With more than ten rows the title reads "Top 10 ranking" rather than naming the row count.
    const auto title = std::find(lines.begin(), lines.end(), "  Top 10 ranking");
    ASSERT_NE(title, lines.end());
    for (int k = 0; k < 10; ++k) {
        // Rows start three lines below the title, after the column header and the dashes. Columns
        // 58..65 hold the QRB right-aligned in eight characters, from 250,0 down to 160,0.
        const std::string& row = *(title + 3 + k);
        const std::string km = std::to_string(250 - 10 * k) + ",0";
        EXPECT_EQ(row.substr(58, 8), std::string(8 - km.size(), ' ') + km) << row;
    }
    EXPECT_EQ(*(title + 13), "");
    // The average covers only the ten listed rows: (250 + ... + 160) / 10 = 205,0, not the 130,0
    // that all 25 rows would give.
    EXPECT_EQ(*(title + 14), "Average  QRB  :    205,0 km");
    // All 25 rows share the square JO99, so its station count is 25.
    EXPECT_EQ(lines.back(), "[ JO99  25]");
    EXPECT_EQ(dm.Logg.IndexName(), "ixCAA");
    EXPECT_EQ(dm.Logg.Filter().size(), 1u);
    EXPECT_EQ(dm.Logg.RecNo(), 7);
    EXPECT_EQ(dm.Logg.Text("Call"), current);
    EXPECT_EQ(dm.Logg.IndexDefs(), indexDefs);
}

TEST(NacSheet, ContestLineFollowsTheLastBandInTheNameAndTheSection) {
    const std::tuple<std::string_view, NacSectionCode, std::string_view> cases[] = {
        {"NAC28MHz SSB", 1, "NAC 28 MHz SSB"},
        {"NAC50MHz", 0, "NAC 50 MHz CW"},
        {"NAC432MHz", 3, "NAC 432 MHz DIG"},
        {"NAC1296MHz", 2, "NAC 1.3 GHz FM"},
        {"NAC144MHz", 0, "NAC 144 MHz CW"}};
    for (const auto& [name, section, text] : cases)
        EXPECT_EQ(NacContestText(name, section), text) << name;
}

// --- SAC -----------------------------------------------------------------------------------

TEST(SacSheet, ScoreTextGroupsFourToEightDigits) {
    // Scores of four to eight digits get a point every three digits from the right, and shorter
    // ones print plainly. The nine-digit case comes back as bare digits without " Pts".
    const std::pair<std::int64_t, std::string_view> cases[] = {{0, "0 Pts"},
                                                               {999, "999 Pts"},
                                                               {1234, "1.234 Pts"},
                                                               {12345, "12.345 Pts"},
                                                               {1234567, "1.234.567 Pts"},
                                                               {12345678, "12.345.678 Pts"},
                                                               {123456789, "123456789"}};
    for (const auto& [score, text] : cases)
        EXPECT_EQ(SacScoreText(score), text) << score;
}

// Three header lines come before the prefix entries. Each entry is '|'-separated and includes a
// country name, its prefix and a continent code (EU or AS).
constexpr std::string_view SacPrefixes = "header 1\n"
                                         "header 2\n"
                                         "header 3\n"
                                         "0100|3240|10620|Sweden|SM|||EU||284||x|y|SM#\n"
                                         "0100|4500|10800|Finland|OH|||EU||224||x|y|OH#\n"
                                         "0100|6300|-25000|Japan|JA|||AS||339||x|y|JA#\n";

struct SacQso {
    const char* Utc;
    const char* Band;
    const char* Call;
    const char* NumSe;
    const char* NumRe;
    // An empty default; the case that sets it to "?" is the row the sheet lists as unrecognized.
    const char* NDx = "";
};

void AddSac(TDM1& dm, const SacQso& q) {
    TMemTable& log = dm.Logg;
    ASSERT_TRUE(log.Append());
    log.SetText("Date", "2026-09-12");
    log.SetText("UTC", q.Utc);
    log.SetText("Band", q.Band);
    log.SetText("Call", q.Call);
    log.SetText("RstSe", "599");
    log.SetText("NumSe", q.NumSe);
    log.SetText("RstRe", "599");
    log.SetText("NumRe", q.NumRe);
    log.SetText("NDx", q.NDx);
    ASSERT_TRUE(log.Post());
}

// Appends one hour to the rate table, filling the columns from the five bands through Tot and Acc
// in the order the counts are given.
void AddRate(TDM1& dm, const char* hour, std::array<int, 7> counts) {
    if (!dm.tblRate.Active())
        dm.tblRate.Open();
    ASSERT_TRUE(dm.tblRate.Append());
    dm.tblRate.SetText("Hour", hour);
    const char* columns[] = {"80", "40", "20", "15", "10", "Tot", "Acc"};
    for (std::size_t i = 0; i < counts.size(); ++i)
        dm.tblRate.SetValue(columns[i], counts[i]);
    ASSERT_TRUE(dm.tblRate.Post());
}

TEST(SacSheet, SmallLogGivesTheWholeSheet) {
    TDM1 dm;
    dm.CreateLogTable();
    AddSac(dm, {"1200", "20", "SM5AAA", "001", "005"});
    AddSac(dm, {"1201", "20", "JA1XYZ", "002", "010"});
    // Of no known country: it must not count as the Japanese QSO before it.
    AddSac(dm, {"1300", "15", "ZZ9ZZZ", "003", "012", "?"});
    AddSac(dm, {"1301", "15", "OH2BBB", "004", "020"});
    AddSac(dm, {"1302", "80", "SM6CCC", "005", "030"});
    AddRate(dm, "12", {1, 0, 2, 0, 0, 3, 3});
    AddRate(dm, "13", {0, 0, 0, 2, 0, 2, 5});
    TCallParser parser;
    parser.LoadList(SacPrefixes);
    TDxc dxc;
    // The arrays are indexed 80, 40, 20, 15, 10. The score line's 24 equals SacPtsTotal 6 times
    // the four multipliers.
    const TSacCounters c{.SacMul = {1, 0, 2, 1, 0},
                         .SacZero = {0, 0, 0, 1, 0},
                         .SacPts = {1, 0, 3, 2, 0},
                         .SacQso = {1, 0, 2, 2, 0},
                         .SacPtsTotal = 6};
    TStationSettings st = Station();
    st.ModeCombo = 0;
    // Valid is QSO minus zero-point rows (15 m: 2 - 1 = 1). Mu/Tot divides by all multipliers (20
    // m: 2 / 4 = 50,0 %), and Po/Tot divides by the 6 points (80 m: 1 / 6 = 16,7 %). A band with
    // no multiplier shows 0,0 for Qso/Mult. In the rate table, the Tot row adds only the band
    // columns. The continent table counts the four rows whose countries are known.
    const Lines expected{
        "CONTEST SUMMARY",
        "Contest             : Scandinavian Activity Contest",
        "Category-Band       : ALL",
        "Category-Mode       : CW",
        "Category-Operator   : SINGLE-OP",
        "Category-Power      : LOW",
        "Category-Station    : FIXED",
        "Category-Transmitter: ONE",
        "Callsign            : SM5ABC",
        "Operator(s)         : SM5ABC SM5XYZ",
        "Name                : Åke Öström",
        "Address             : Storgatan 1",
        "                    : 123 45  Västerås",
        "                    : Sverige",
        "E-Mail              : Åke Öström <ake@example.se>",
        "Locator             : JO89WK",
        "Score               : 24 Pts",
        "SoapBox:",
        "-----------------------------------------------------",
        "Band OSO  Valid  Mult   Pts   Mu/Tot Po/Tot  Qso/Mult",
        "80m    1    1      1      1   25,0%  16,7%   1,0",
        "40m    0    0      0      0    0,0%   0,0%   0,0",
        "20m    2    2      2      3   50,0%  50,0%   1,0",
        "15m    2    1      1      2   25,0%  33,3%   2,0",
        "10m    0    0      0      0    0,0%   0,0%   0,0",
        "-----------------------------------------------------",
        // 5 / 4 rounds half to even.
        "       5    4      4      6    100%   100%   1,2",
        "",
        "QSO Rate per hour",
        " Hour   80   40   20   15   10  Tot  Acc",
        "----------------------------------------",
        "   12    1    0    2    0    0    3    3",
        "   13    0    0    0    2    0    2    5",
        "----------------------------------------",
        "  Tot    1    0    2    2    0",
        "----------------------------------------",
        "",
        "QSOs per Continent",
        "       EU    AS   AF   NA   SA   OC  ALL",
        "----------------------------------------",
        "80m      1    0    0    0    0    0    1",
        "40m      0    0    0    0    0    0    0",
        "20m      1    1    0    0    0    0    2",
        "15m      1    0    0    0    0    0    1",
        "10m      0    0    0    0    0    0    0",
        "----------------------------------------",
        "All      3    1    0    0    0    0    4",
        "----------------------------------------",
        "Possible unrecognized DXCCs not in summary!",
        "",
        "Unrecognized DXCCs with reference to used Prefix.lst",
        "Possible cause: Unassigned prefix or Prefix.lst not up to date",
        "Date        UTC  Band Call        RstS  #Se  RstRe #Re",
        "------------------------------------------------------",
        "2026-09-12  1300  15  ZZ9ZZZ      599   003  599   012",
        "--",
        "End of Summary",
        "Powered by Tarvo Ver 0.981 - 12 Januari 2008",
    };
    EXPECT_EQ(SacSheet({st, c, dm.tblRate, dm.Logg, parser, dxc}, Version), expected);
    // The parser leaves the TDxc holding the country of the last row it resolved, SM6CCC's.
    EXPECT_EQ(dxc.DxName, "Sweden"); // the last row's country
}

TEST(SacSheet, EveryRowCountsAndOtherBandsAreSkipped) {
    TDM1 dm;
    dm.CreateLogTable();
    AddSac(dm, {"1200", "20", "SM5AAA", "001", "005"});
    AddSac(dm, {"1201", "20", "SM5AAA", "002", "005"}); // duplicate
    AddSac(dm, {"1202", "6", "JA1XYZ", "003", "010"});
    AddSac(dm, {"1203", "10", "JA1XYZ", "004", "011"});
    TCallParser parser;
    parser.LoadList(SacPrefixes);
    TDxc dxc;
    // Qsos is indexed by band (0 = 80 m ... 4 = 10 m) and then by continent (0 = EU, 1 = AS). The
    // duplicate 20 m row counts twice, and the 6 m row falls outside every band.
    const TContinentQsos c = CountContinents(dm.Logg, parser, dxc);
    EXPECT_EQ(c.Qsos[2][0], 2); // 20 m, EU
    EXPECT_EQ(c.Qsos[4][1], 1); // 10 m, AS
    EXPECT_EQ(c.Total, (std::array<std::int32_t, 5>{0, 0, 2, 0, 1}));
}

TEST(SacSheet, WithoutUnknownCountriesOnlyTheNoteStands) {
    TDM1 dm;
    dm.CreateLogTable();
    AddSac(dm, {"1200", "20", "SM5AAA", "001", "005"});
    TCallParser parser;
    parser.LoadList(SacPrefixes);
    TDxc dxc;
    const Lines lines = SacSheet({Station(), {}, dm.tblRate, dm.Logg, parser, dxc}, Version);
    // The note about unrecognized countries is printed even when no such row exists, and the list
    // that would follow it is left out.
    const Lines tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (Lines{"Possible unrecognized DXCCs not in summary!", "--", "End of Summary",
                           "Powered by Tarvo Ver 0.981 - 12 Januari 2008"}));
    // Empty counters give a score of 0.
    EXPECT_EQ(lines[16], "Score               : 0 Pts");
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

// A blank second address line or e-mail is left out of every sheet but NAC's, which writes
// the label with nothing after it.
TEST(SummarySheets, BlankAddressAndMailLinesPerSheet) {
    TStationSettings st = Station();
    st.edAdr2 = " ";
    st.edEmail = "";
    TDM1 dm;
    dm.CreateLogTable();
    AddSac(dm, {"1200", "20", "SM5AAA", "001", "005"});
    TCallParser parser;
    TDxc dxc;
    // Reports whether any line begins with the given label, so the check finds a label whatever
    // value follows it.
    const auto has = [](const Lines& lines, std::string_view start) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.starts_with(start); });
    };
    for (ContestKindCode kind : {ckMT, ckJultest, ckNRAU}) {
        const Lines lines = EightyFortySheet(kind, st, "CW", {}, Version);
        EXPECT_FALSE(has(lines, "E-Mail")) << int(kind);
        const auto address =
            std::find(lines.begin(), lines.end(), "Address             : Storgatan 1");
        ASSERT_NE(address, lines.end());
        EXPECT_EQ(*(address + 1), "                    : 123 45  Västerås") << int(kind);
    }
    const Lines sac = SacSheet({st, {}, dm.tblRate, dm.Logg, parser, dxc}, Version);
    EXPECT_FALSE(has(sac, "E-Mail"));
    EXPECT_EQ(sac[12], "                    : 123 45  Västerås");
    const Lines nac = NacSheet({st, "NAC144MHz", 0, {}, dm.Logg, dm.MU});
    // NAC prints the second address line as it is stored, so its single space appears after the
    // label.
    EXPECT_EQ(nac[7], "              :  ");
    EXPECT_EQ(nac[10], "E-Mail        : ");
}

} // namespace
} // namespace tarvo::test
