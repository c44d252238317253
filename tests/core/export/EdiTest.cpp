/*
 * Tests the EDI export of a contest log: building the file's lines (EdiLines), the contest and
 * band names, the ODX check, and the full save path through ExportEdi. The EdiTest fixture wires a
 * session, an in-memory log table, NAC scoring and scripted dialogs together so that a log filled
 * through Add and rescored by ReCalcAllNAC can be exported as in the program. Exported lines reach
 * the tests through the editor callback or straight from EdiLines, and Records and Fields cut them
 * down to single QSO fields. The dialog script records every question, file proposal and filter,
 * so the tests can check what the user would have been shown.
 */
#include "export/Edi.h"

#include "logstore/TDM1.h"
#include "scoring/NacScoring.h"
#include "session/TSession.h"
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// Three header lines, then one entry each for the SM and OH prefixes that all calls in
// MarchEvening start with; the golden test expects two countries from them (CDXCs=2).
constexpr std::string_view Prefixes = "header 1\n"
                                      "header 2\n"
                                      "header 3\n"
                                      "0100|3240|10620|Sweden|SM|||EU||284||x|y|SM#\n"
                                      "0100|4500|10800|Finland|OH|||EU||224||x|y|OH#\n";

// Keeps the last text the scoring wrote for each label, so ClaimedScore can read back the score
// that ReCalcAllNAC put on the panel.
struct RecordingPanel : NacPanelView {
    void setNacText(NacLabel label, std::string_view text) override {
        labels[label] = std::string(text);
    }
    std::map<NacLabel, std::string> labels;
};

// Drops map updates, so the NAC scoring can run without a view.
struct NoMap : NacMapView {
    void setDxDot(std::string_view) override {}
};

// Drops score texts and returns an empty one, so the scoring that TMtScoring needs can be built
// without a view.
struct NoMtPanel : ScorePanelView {
    void setScoreText(ScoreLabel, std::string_view) override {}
    std::string scoreText(ScoreLabel) const override { return {}; }
};

// One row of test data, in the order Add reads it: Locator goes to MsgRe, the received message.
struct Qso {
    const char* Utc;
    const char* Call;
    const char* Mode;
    const char* RstSe;
    const char* RstRe;
    const char* Locator;
};

// A NAC 144 MHz evening in March: 40 QSOs in seven squares, SSB, FM and CW, two of them
// duplicates (SM4DEF and OH1PQR again), two countries.
constexpr Qso MarchEvening[] = {
    {"1800", "SM5LMN", "SSB", "59", "59", "JO99CM"},
    {"1802", "SM5ABC", "SSB", "59", "57", "JO89WK"},
    {"1803", "SM0KLM", "SSB", "59", "59", "JO99AI"},
    {"1805", "SM4DEF", "SSB", "59", "55", "JO79OR"},
    {"1806", "SM5GHI", "FM", "59", "59", "JO89XM"},
    {"1808", "SM6JKL", "SSB", "57", "57", "JO88BA"},
    {"1809", "SM1MNO", "SSB", "59", "59", "JO97DN"},
    {"1811", "OH0ABC", "SSB", "59", "59", "JP90QE"},
    {"1812", "SM3PQR", "CW", "599", "599", "JP90GA"},
    {"1814", "SM5STU", "FM", "59", "59", "JO89UL"},
    {"1815", "OH1PQR", "SSB", "59", "57", "KP01UJ"},
    {"1817", "SM5VWX", "SSB", "59", "59", "JO99AB"},
    {"1818", "SM0YZA", "FM", "59", "59", "JO99BL"},
    {"1820", "SM4BCD", "SSB", "55", "55", "JO79TK"},
    {"1821", "SM5EFG", "CW", "599", "589", "JO89SQ"},
    {"1823", "SM6HIJ", "SSB", "57", "59", "JO88GP"},
    {"1824", "SM1KLM", "SSB", "59", "59", "JO97CP"},
    {"1826", "OH1NOP", "SSB", "59", "59", "KP01RL"},
    {"1827", "SM5QRS", "FM", "59", "59", "JO99CK"},
    {"1829", "SM3TUV", "SSB", "59", "59", "JP90JC"},
    {"1830", "SM4DEF", "SSB", "59", "57", "JO79OR"},
    {"1832", "SM5WXY", "SSB", "59", "59", "JO89VI"},
    {"1833", "SM0ZAB", "SSB", "59", "59", "JO99AG"},
    {"1835", "SM4CDE", "FM", "59", "59", "JO79MN"},
    {"1836", "SM6FGH", "SSB", "59", "55", "JO88DL"},
    {"1838", "SM5IJK", "SSB", "59", "59", "JO89WJ"},
    {"1839", "SM1LMN", "CW", "599", "599", "JO97AL"},
    {"1841", "OH0OPQ", "SSB", "59", "59", "JP90RF"},
    {"1842", "SM5RST", "SSB", "59", "59", "JO99BO"},
    {"1844", "SM3UVW", "FM", "59", "59", "JP90HB"},
    {"1845", "SM5XYA", "SSB", "59", "59", "JO89TL"},
    {"1847", "SM0BCE", "SSB", "59", "57", "JO99AE"},
    {"1848", "OH1PQR", "SSB", "59", "59", "KP01UJ"},
    {"1850", "SM4FGI", "SSB", "59", "59", "JO79PQ"},
    {"1851", "SM6JKM", "FM", "59", "59", "JO88AC"},
    {"1853", "SM5NOQ", "SSB", "59", "59", "JO89WM"},
    {"1854", "SM1RSU", "SSB", "59", "59", "JO97BM"},
    {"1856", "SM5VWY", "CW", "599", "599", "JO99AD"},
    {"1857", "SM0ZAC", "SSB", "59", "59", "JO99BJ"},
    {"1859", "SM3DEG", "SSB", "59", "59", "JP90KD"},
};

// A 144 MHz NAC log, scored by the NAC scoring as the program scores it.
class EdiTest : public ::testing::Test {
protected:
    // Runs after the members are built, so folder and session already exist; the log counts as
    // open NAC 144 and the station settings fill the header lines the tests compare.
    EdiTest() {
        // The log file, the save dialog's folder and the golden test's target all lie in this
        // folder, so it must exist before any export.
        fs::create_directories(folder / "Loggar");
        dm.CreateLogTable();
        TLogg& L = session.Logg;
        L.AppFolder = folder.string();
        L.LogFileName = (folder / "Loggar" / "SM5XYZ-NAC144.bin").string();
        L.LogOpen = true;
        session.ContestKind = ckNAC;
        L.IsMT = false;
        L.IsNac = L.IsNac144 = true;
        session.NacPts.NacSect = "A"; // what the band command leaves
        session.CallParser.LoadList(Prefixes);

        TStationSettings& st = session.Station;
        st.edOwnCall = "SM5XYZ";
        st.edLocator = "JO99BM";
        st.edNamn = "Åke Öberg";
        st.edAdr1 = "Storgatan 12";
        st.edAdr2 = "Lgh 1101";
        st.edPostNr = "151 32";
        st.edAdr3 = "SÖDERTÄLJE";
        st.edEmail = "sm5xyz@example.se";
        st.edOperators = "SM5XYZ";
        st.edOp2 = "SM5ABC";
        st.edNacKlubb = "SK0QO";
        st.edTxEq = "IC-9700";
        st.edPower = "100";
        st.edRxEq = "IC-9700";
        st.edAntenn = "2 x 9 el yagi";
        // An empty height and a height of only spaces; the golden test expects both written as 0
        // and both settings changed to "0".
        st.edAntH = "";
        st.edAntHasl = "  ";
    }

    // Appends one posted row on band code 2 at a fixed frequency, with the own locator as the sent
    // message.
    void Add(const Qso& q, std::string_view date = "2008-03-11") {
        TMemTable& log = dm.Logg;
        log.Append();
        const std::pair<const char*, std::string_view> fields[] = {
            {"Date", date},      {"UTC", q.Utc},       {"Call", q.Call}, {"RstSe", q.RstSe},
            {"MsgSe", "JO99BM"}, {"RstRe", q.RstRe},   {"Band", "2"},    {"MsgRe", q.Locator},
            {"Mode", q.Mode},    {"Frq", "144300000"}, {"Prop", "TR"}};
        for (const auto& [name, value] : fields)
            log.SetText(name, value);
        // An ASSERT in a void helper ends only this helper, so a failed post leaves later rows
        // missing and shows up in the calling test's counts.
        ASSERT_TRUE(log.Post());
    }

    void LogMarchEvening() {
        for (const Qso& q : MarchEvening)
            Add(q);
        // Rescoring fills NacPts (40 QSOs, 2 dupes, 7 squares here) and writes the claimed score
        // to the panel that ClaimedScore reads.
        nac.ReCalcAllNAC();
    }

    std::string ClaimedScore() { return panel.labels[NacLabel::tScore]; }

    // Exports with a fixed two-line memo and the panel's claimed score; the callback counts each
    // time the editor is shown and, if asked, copies the lines it got.
    TEdiResult Export(std::vector<std::string>* shown = nullptr) {
        return ExportEdi(dm.Logg, session.Logg, session.Station, session.NacPts,
                         "Tack för en trevlig test!\r\n73 de Åke\r\n", ClaimedScore(), dialogs,
                         [&](const std::vector<std::string>& lines) {
                             ++shows;
                             if (shown != nullptr)
                                 *shown = lines;
                         });
    }

    // Sources for EdiLines with the claimed score fixed at "123", which the header test expects in
    // CToSc.
    TEdiSources Sources(std::string_view memo = {}) {
        return {session.Logg, session.Station, session.NacPts, memo, "123"};
    }

    // Declared first, so the folder is known before the constructor body builds paths from it.
    fs::path folder = TestFolder();
    TDM1 dm;
    TSession session;
    ScriptedDialogs dialogs;
    RecordingPanel panel;
    NoMap map;
    NoMtPanel mtPanel;
    // Members are built in declaration order, so mt, and then nac, which takes mt, panel, map and
    // dialogs, can only come after them.
    TMtScoring mt{dm, {session.Logg, session.ContestKind, session.Station, session.Score}, mtPanel};
    TNacScoring nac{dm,
                    {session.Logg, session.ContestKind, session.Station, session.NacPts,
                     session.Locator, session.CallParser, session.Dxc},
                    mt,
                    panel,
                    map,
                    dialogs};
    // Counts editor calls across a whole test; it is never reset.
    int shows = 0;
};

// Returns the lines strictly between the "[QSORecords;" line and the END line, or nothing if
// either is missing or they come in the wrong order.
std::vector<std::string> Records(const std::vector<std::string>& lines) {
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("[QSORecords;");
    });
    const auto end = std::find(lines.begin(), lines.end(), "[END;Tarvo 0.981]");
    if (first == lines.end() || end == lines.end() || first > end)
        return {};
    return {first + 1, end};
}

// Splits at every ';' and keeps empty fields, so "a;;b;" gives four fields, "a", "", "b" and "",
// and a 15-field record has 14 semicolons.
std::vector<std::string> Fields(const std::string& record) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t semi; (semi = record.find(';', start)) != std::string::npos; start = semi + 1)
        fields.push_back(record.substr(start, semi - start));
    fields.push_back(record.substr(start));
    return fields;
}

// A March evening on 144 MHz, saved: a golden file byte for byte (Windows-1252, CR LF).
TEST_F(EdiTest, MarchLogOn144MHzIsSavedAsTheGoldenFile) {
    LogMarchEvening();
    ASSERT_EQ(session.NacPts.NacQsos, 40);
    ASSERT_EQ(session.NacPts.NacDupes, 2);
    ASSERT_EQ(session.NacPts.NacSquares, 7);
    // Moves the cursor to a middle row so the test can check that the export puts it back.
    dm.Logg.MoveTo(17);
    const fs::path target = folder / "Loggar" / "mars.edi";
    // The file the scripted save dialog answers with.
    dialogs.files.push_back(target.string());

    std::vector<std::string> shown;
    EXPECT_EQ(Export(&shown), TEdiResult::Saved);

    EXPECT_EQ(FileBytes(target),
              FileBytes(fs::path(TARVO_FIXTURES_DIR) / "edi" / "nac144-mars.edi"));
    EXPECT_EQ(shows, 1);
    // No question was asked, so the ODX check passed and the save went through without a message.
    EXPECT_TRUE(dialogs.asked.empty()); // the ODX fits, the save went through
    EXPECT_EQ(dm.Logg.RecNo(), 17);     // the log's cursor stays where it was

    // The totals and marks, read from the lines the editor got.
    const auto has = [&](std::string_view line) {
        return std::find(shown.begin(), shown.end(), line) != shown.end();
    };
    // CQSOs=38;1 is 40 QSOs less 2 dupes; CWWLB=3500 is 7 squares times 500; SAntH=0;0 comes from
    // the empty and blank antenna heights.
    for (std::string_view line :
         {"TName=NAC 144 MHz Mars", "TDate=20080311;20080311", "PBand=144 MHz",
          "PSect=", "CQSOs=38;1", "[QSORecords;40]", "CWWLs=7;500;1", "CWWLB=3500", "SAntH=0;0",
          "CDXCs=2;0;0", "[END;Tarvo 0.981]"})
        EXPECT_TRUE(has(line)) << line;
    EXPECT_TRUE(has("CToSc=" + ClaimedScore()));
    EXPECT_EQ(session.Station.edAntH, "0");
    EXPECT_EQ(session.Station.edAntHasl, "0");

    // Records are checked from the editor's lines, not from the file, which the byte comparison
    // above covers.
    const std::vector<std::string> records = Records(shown);
    ASSERT_EQ(records.size(), 40u);
    int dupes = 0;
    int points = 0;
    std::map<std::string, int> modeCodes;
    for (const std::string& record : records) {
        const std::vector<std::string> f = Fields(record);
        ASSERT_EQ(f.size(), 15u) << record;
        // The row date 2008-03-11 written as YYMMDD.
        EXPECT_EQ(f[0], "080311");
        // REG1TEST: field 13 new locator, 14 new DXCC, 15 duplicate.
        EXPECT_TRUE(f[12].empty() || f[12] == "N") << record;
        EXPECT_TRUE(f[13].empty() || f[13] == "N") << record;
        EXPECT_TRUE(f[14].empty() || f[14] == "D") << record;
        // Sums the duplicate marks and the points field, which must match the CQSOs count and the
        // CQSOp line.
        dupes += f[14] == "D";
        points += std::stoi(f[10]);
        ++modeCodes[f[3]];
    }
    EXPECT_EQ(dupes, 2);
    EXPECT_TRUE(has("CQSOp=" + std::to_string(points)));
    // SSB gives code 1, CW code 2 and FM code 6: the list holds 29 SSB, 4 CW and 7 FM QSOs.
    EXPECT_EQ(modeCodes, (std::map<std::string, int>{{"1", 29}, {"2", 4}, {"6", 7}}));
}

// Each case is one row whose mode, points, multiplier and NDx mark are set after posting; the
// records must keep the order of the rows.
TEST_F(EdiTest, RecordFieldsFromTheRow) {
    struct Case {
        const char* mode;
        const char* msgRe;
        int po;
        int mul;
        const char* ndx;
        const char* record;
    };
    // Mul=1 gives N in field 13 and NDx "*" gives N in field 14, while "D" marks the duplicate in
    // field 15 and "?" gives no mark; PH is written like SSB and AM as code 5.
    const Case cases[] = {
        {"CW", "JO89WK", 98, 1, "*", "080311;1830;SM5ABC;2;599;;599;;;JO89WK;98;;N;N;"},
        {"SSB", "JO89WK", 98, 0, "", "080311;1830;SM5ABC;1;599;;599;;;JO89WK;98;;;;"},
        {"PH", "JO89WK", 98, 0, "?", "080311;1830;SM5ABC;1;599;;599;;;JO89WK;98;;;;"},
        {"FM", "JO89WK", 0, 0, "D", "080311;1830;SM5ABC;6;599;;599;;;JO89WK;0;;;;D"},
        {"AM", "------", 0, 0, "", "080311;1830;SM5ABC;5;599;;599;;;------;0;;;;"},
        // A digital QSO has a code of its own, not the one of the QSO before.
        {"DIG", "JO89WK", 98, 1, "", "080311;1830;SM5ABC;0;599;;599;;;JO89WK;98;;N;;"},
    };
    for (const Case& c : cases) {
        Add({"1830", "SM5ABC", c.mode, "599", "599", c.msgRe});
        TMemTable& log = dm.Logg;
        // Add leaves the cursor at its posted row, but Last makes sure this case's row is the one
        // edited.
        log.Last();
        log.Edit();
        log.SetValue("Po", std::int32_t{c.po});
        log.SetValue("Mul", std::int32_t{c.mul});
        log.SetText("NDx", c.ndx);
        ASSERT_TRUE(log.Post());
    }
    const std::vector<std::string> records = Records(EdiLines(dm.Logg, Sources()));
    ASSERT_EQ(records.size(), std::size(cases));
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i], cases[i].record) << cases[i].mode;
}

TEST_F(EdiTest, ARowBeingEditedIsWrittenAsItIsShown) {
    Add({"1830", "SM5ABC", "CW", "599", "599", "JO89WK"});
    dm.Logg.First();
    // The edit is not posted, so the export must read the value the row shows, not the stored one.
    dm.Logg.Edit();
    dm.Logg.SetText("Call", "SM5ABD");
    const std::vector<std::string> records = Records(EdiLines(dm.Logg, Sources()));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Fields(records[0])[2], "SM5ABD");
}

// The name is the band, taken from the NAC flag, then the month of the date; an empty date leaves
// the trailing space, and with no flag set the name is empty.
TEST_F(EdiTest, ContestNameByNacFlagAndMonth) {
    struct Case {
        bool TLogg::*flag;
        const char* date;
        const char* name;
    };
    const Case cases[] = {
        {&TLogg::IsNac28, "2008-01-08", "NAC 28 MHz Januari"},
        {&TLogg::IsNac50, "2008-05-20", "NAC 50 MHz Maj"},
        {&TLogg::IsNac144, "2008-03-11", "NAC 144 MHz Mars"},
        {&TLogg::IsNac432, "2008-08-19", "NAC 432 MHz Augusti"},
        {&TLogg::IsNac1296, "2008-12-23", "NAC 1,3 GHz December"},
        {&TLogg::IsNac144, "", "NAC 144 MHz "},
        {nullptr, "2008-03-11", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLogg L;
        if (c.flag != nullptr)
            L.*c.flag = true;
        EXPECT_EQ(EdiContestName(L, c.date), c.name);
    }
    // Band codes as stored in the row; an unknown code or an empty one gives an empty name.
    const std::map<std::string, std::string> bands{
        {"10", "28 MHz"},  {"6", "50 MHz"}, {"2", "144 MHz"}, {"07", "432 MHz"},
        {"02", "1,3 GHz"}, {"80", ""},      {"", ""}};
    for (const auto& [code, name] : bands)
        EXPECT_EQ(EdiBandName(code), name) << code;
}

// Header lines and the remarks, for a 28 MHz section-D log with a remark in two lines.
TEST_F(EdiTest, HeaderInOrderWithSectionAndRemarks) {
    TLogg& L = session.Logg;
    L.IsNac144 = false;
    L.IsNac28 = true;
    // Totals set by hand instead of scored, so each header number can be traced: CQSOs=2;1 is 3
    // QSOs less 1 dupe, CWWLB=1000 is 2 squares times 500, CDXCs=1 comes from NewDxccs and CODXC
    // from the ODX call, locator and distance.
    session.NacPts = {.NacQsos = 3,
                      .NacSquares = 2,
                      .OdxCall = "OH1PQR",
                      .OdxLoc = "KP01UJ",
                      .OdxDist = 217,
                      .OdxQtf = 80,
                      .NacPoints = 400,
                      .NacSect = "D",
                      .NewDxccs = 1,
                      .NacDupes = 1};
    // Set heights are written as they are, spaces kept, in SAntH=12; 35.
    session.Station.edAntH = "12";
    session.Station.edAntHasl = " 35 ";
    // The first row's date, in July, gives TDate and the month in TName, while the later rows
    // carry Add's default date.
    Add({"0800", "OH1PQR", "DIG", "599", "599", "KP01UJ"}, "2008-07-22");
    for (int i = 0; i < 2; ++i)
        Add({"0801", "SM5ABC", "DIG", "599", "599", "JO89WK"});

    const std::vector<std::string> lines = EdiLines(dm.Logg, Sources("Rad ett\nRad två"));

    // The header order up to the records line, with PBand from the first row's band code 2
    // although the 28 MHz flag gives the contest name.
    const std::vector<std::string> header{"[REG1TEST;1]",
                                          "TName=NAC 28 MHz Juli",
                                          "TDate=20080722;20080722",
                                          "PCall=SM5XYZ",
                                          "PWWLo=JO99BM",
                                          "PExch=",
                                          "PAdr1=Storgatan 12",
                                          "PAdr2=Lgh 1101",
                                          "PSect=D",
                                          "PBand=144 MHz",
                                          "PClub=SK0QO",
                                          "RName=Åke Öberg",
                                          "RCall=SM5XYZ",
                                          "RAdr1=Storgatan 12",
                                          "RAdr2=Lgh 1101",
                                          "RPoCo=151 32",
                                          "RCity=SÖDERTÄLJE",
                                          "RCoun=",
                                          "RPhon=",
                                          "RHBBS=sm5xyz@example.se",
                                          "MOpe1=SM5XYZ",
                                          "MOpe2=SM5ABC",
                                          "STXEq=IC-9700",
                                          "SPowe=100",
                                          "SRXEq=IC-9700",
                                          "SAnte=2 x 9 el yagi",
                                          "SAntH=12; 35 ",
                                          "CQSOs=2;1",
                                          "CQSOp=400",
                                          "CWWLs=2;500;1",
                                          "CWWLB=1000",
                                          "CExcs=0;0;1",
                                          "CExcB=0",
                                          "CDXCs=1;0;0",
                                          "CDXCB=0",
                                          "CToSc=123",
                                          "CODXC=OH1PQR;KP01UJ;217",
                                          "[Remarks]",
                                          "Rad ett",
                                          "Rad två",
                                          "[QSORecords;3]"};
    // After the header come the 3 records and the END line, 4 lines more.
    ASSERT_EQ(lines.size(), header.size() + 4);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + header.size()), header);
    // The first row decides the band name, whatever flag is set; the settings stay.
    EXPECT_EQ(session.Station.edAntHasl, " 35 ");
}

// A CR LF, a lone LF and a lone CR each end one remark line, a trailing break adds no empty line,
// and an empty line between two breaks is kept.
TEST(EdiRemarks, MemoLinesAsTheMemoHoldsThem) {
    const std::map<std::string, std::vector<std::string>> memos{
        {"", {}},
        {"73", {"73"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\rb\n", {"a", "b"}},
    };
    TLogg L;
    TStationSettings st;
    TNacPts n;
    // With an empty table the lines still reach the remarks and a records line with count 0.
    TMemTable empty;
    for (const auto& [memo, expected] : memos) {
        const std::vector<std::string> lines = EdiLines(empty, {L, st, n, memo, ""});
        const auto remarks = std::find(lines.begin(), lines.end(), "[Remarks]");
        const auto records = std::find(lines.begin(), lines.end(), "[QSORecords;0]");
        ASSERT_NE(remarks, lines.end());
        ASSERT_NE(records, lines.end());
        EXPECT_EQ(std::vector<std::string>(remarks + 1, records), expected) << memo;
    }
}

// The expected error text; %3d pads the distance to three places, so 5 km is written with two
// leading spaces.
std::string OdxBox(std::string_view odxLoc, int km) {
    char distance[40];
    std::snprintf(distance, sizeof distance, "%3d km (avrundat uppåt)", km);
    return "ODX avstånd och lokator stämmer inte!\r\nLokator " + std::string(odxLoc) +
           " - avståndet från JO99BM skall vara " + distance +
           "\r\nKontrollera loggen innan du skickar in!";
}

// The ODX distance must equal the distance from the own locator, rounded up to a whole kilometre,
// so both one more and one less give the same box with the rounded value.
TEST(EdiOdx, CheckedAgainstTheDistanceRoundedUp) {
    struct Case {
        const char* own;
        const char* odxLoc;
        int odxDist;
        std::optional<std::string> box; // nothing when it fits or cannot be measured
    };
    // The true distance, rounded up as the check rounds it, so the cases hold whatever the exact
    // value.
    const int km = static_cast<int>(std::ceil(LocDistance("JO99BM", "KP01UJ")));
    const Case cases[] = {
        {"JO99BM", "KP01UJ", km, std::nullopt},
        {" jo99bm ", "kp01uj", km, std::nullopt},
        {"JO99BM", "KP01UJ", km + 1, OdxBox("KP01UJ", km)},
        {"JO99BM", "KP01UJ", km - 1, OdxBox("KP01UJ", km)},
        // Short distances keep the width of three.
        {"JO99BM", "JO99BL", 99, OdxBox("JO99BL", 5)},
        // The own sub-square scores 1 point, and so measures 1 km.
        {"JO99BM", "JO99BM", 1, std::nullopt},
        {"JO99BM", "--", 0, std::nullopt},
        {"JO99BM", "------", 0, std::nullopt},
        {"", "KP01UJ", km + 1, std::nullopt},
    };
    // A lowercase or padded locator still matches, while a dashed ODX locator or an empty own
    // locator means the distance cannot be measured and gives no box.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.own) + " " + c.odxLoc + " " + std::to_string(c.odxDist));
        TNacPts n;
        n.OdxLoc = c.odxLoc;
        n.OdxDist = c.odxDist;
        EXPECT_EQ(EdiOdxMismatch(c.own, n), c.box);
    }
}

TEST_F(EdiTest, OdxMismatchWarnsAndTheFileIsStillOffered) {
    LogMarchEvening();
    // Ten km off the scored distance is enough to fail the check.
    session.NacPts.OdxDist += 10;
    const fs::path target = folder / "Loggar" / "mars.edi";
    dialogs.files.push_back(target.string());

    // The mismatch shows an error, but the save dialog still opens once and the file is written.
    EXPECT_EQ(Export(), TEdiResult::Saved);

    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(dialogs.asked[0].text.starts_with("ODX avstånd och lokator stämmer inte!"));
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Error);
    EXPECT_EQ(dialogs.fileFilters.size(), 1u);
    EXPECT_TRUE(fs::exists(target));
}

// No file is queued for the save dialog, and the test expects the export to end as not saved with
// a warning.
TEST_F(EdiTest, SaveDialogProposesTheLogsNameAndCancelWarns) {
    LogMarchEvening();

    EXPECT_EQ(Export(), TEdiResult::NotSaved);

    ASSERT_EQ(dialogs.fileFolders.size(), 1u);
    EXPECT_EQ(dialogs.fileFolders[0], folder / "Loggar");
    EXPECT_EQ(dialogs.fileFilters, std::vector<std::string>{"EDI fil (*.edi)|*.edi"});
    // The proposal is the log file's name with the edi suffix, in the log's folder.
    EXPECT_EQ(dialogs.fileProposals, std::vector<std::string>{"SM5XYZ-NAC144.edi"});
    EXPECT_EQ(dialogs.fileSuffixes, std::vector<std::string>{"edi"});
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Edi filen har inte sparats!");
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Warning);
    // The editor was shown before the save dialog, so the text is there even though nothing was
    // saved.
    EXPECT_EQ(shows, 1); // the text stays in the editor
    EXPECT_FALSE(fs::exists(folder / "Loggar" / "SM5XYZ-NAC144.edi"));
}

TEST_F(EdiTest, AFileThatCannotBeWrittenIsReported) {
    LogMarchEvening();
    // The folder does not exist, so writing fails after the dialog has given a name.
    dialogs.files.push_back((folder / "no-such-folder" / "mars.edi").string());

    EXPECT_EQ(Export(), TEdiResult::WriteFailed);

    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(dialogs.asked[0].text.starts_with("Filen kunde inte sparas: "));
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Error);
}

TEST_F(EdiTest, EmptyOrClosedLogIsRefused) {
    // The first pass has an open log with no rows, the second a closed one; both must be refused
    // before anything is shown.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        if (closed)
            dm.Logg.Close();
        // Cleared each pass so that exactly one question per pass is counted.
        dialogs.asked.clear();

        EXPECT_EQ(Export(), TEdiResult::EmptyLog);

        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].text, "Loggfilen är tom eller är inte öppen!");
        EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Error);
        // shows is not reset, so a 0 here in the second pass means neither pass showed the editor.
        EXPECT_EQ(shows, 0);
        EXPECT_TRUE(dialogs.fileFolders.empty());
        // The blank height setting is not turned into "0", so the export stopped before the header
        // was built.
        EXPECT_EQ(session.Station.edAntH, ""); // nothing else happens
    }
}

} // namespace
} // namespace tarvo::test
