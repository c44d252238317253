/*
 * Checks the Cabrillo export and import end to end: header and QSO lines written from station
 * settings and log rows, whole files compared with stored fixtures, files read back into the same
 * rows, foreign fixed-column files read, and the save, empty-log and mail-time checks. Log builds
 * a log table with a small prefix list so the reader can derive country, points and grid; Goldens
 * feeds both the byte comparison and the round trip. Reading is checked against contest detection,
 * derived values, band carry-over, malformed lines, progress and the splitting of file text into
 * lines.
 */
#include "export/Cabrillo.h"

#include "callsigns/CallParser.h"
#include "geo/Locator.h"
#include "logstore/TDM1.h"
#include "scoring/SacScoring.h"
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// The running test's own folder, emptied of what an earlier run left.
fs::path EmptyFolder(const std::string& sub = "") {
    // The whole test folder is removed first, so a sub folder is always created empty.
    fs::remove_all(TestFolder());
    fs::create_directories(TestFolder(sub));
    return TestFolder(sub);
}

// Golden files and files from other programs are read from the cabrillo folder under the fixtures
// directory.
const fs::path Fixtures = fs::path(TARVO_FIXTURES_DIR) / "cabrillo";

// Positions as lon and lat × 180: Sweden at 15 E 57.5 N, the United States at 90 W 35 N.
constexpr std::string_view Prefixes = "header 1\n"
                                      "header 2\n"
                                      "header 3\n"
                                      "0100|2700|10350|Sweden|SM|||EU||284||x|y|SM#,SA#\n"
                                      "0100|4500|10800|Finland|OH|||EU||224||x|y|OH#\n"
                                      "0100|1800|10800|Norway|LA|||EU||266||x|y|LA#\n"
                                      "0100|-16200|6300|United States|K|||NA||291||x|y|K#,W#\n";

// A QSO as the log holds it, with its band.
struct Qso {
    // Field order is Frq, Mode, Date, UTC, RstSe, NumSe, MsgSe, Call, RstRe, NumRe, MsgRe, which
    // the braced QSO lists below follow; the band is kept apart because it is set as its own
    // column.
    TCabrilloQso Q;
    std::string Band;
};

struct Log {
    Log() {
        // The log table must exist before rows are added, and the prefix list must be loaded
        // before any reading, because the reader looks up each call in it.
        dm.CreateLogTable();
        parser.LoadList(Prefixes);
    }
    explicit Log(const std::vector<Qso>& qsos) : Log() {
        for (const Qso& q : qsos)
            Add(q);
    }
    // Appends one row, sets every text field and posts it; any field the table refuses fails the
    // test and stops the add at that field.
    void Add(const Qso& qso) {
        const TCabrilloQso& q = qso.Q;
        TMemTable& log = dm.Logg;
        log.Append();
        const std::pair<const char*, const std::string*> fields[] = {
            {"Frq", &q.Frq},     {"Mode", &q.Mode},   {"Date", &q.Date},   {"UTC", &q.UTC},
            {"RstSe", &q.RstSe}, {"NumSe", &q.NumSe}, {"MsgSe", &q.MsgSe}, {"Call", &q.Call},
            {"RstRe", &q.RstRe}, {"NumRe", &q.NumRe}, {"MsgRe", &q.MsgRe}, {"Band", &qso.Band}};
        for (const auto& [name, value] : fields)
            ASSERT_TRUE(log.SetText(name, *value)) << name;
        ASSERT_TRUE(log.Post());
    }
    // Reads the stored value and turns it into text by its field type, so written and read logs
    // are compared through the same conversion.
    std::string Text(int row, std::string_view field) const {
        const TMemTable& log = dm.Logg;
        const int f = log.FieldIndex(field);
        return ValueText(log.RowAt(row)->Values[static_cast<std::size_t>(f)],
                         log.FieldDefs()[static_cast<std::size_t>(f)].Type);
    }
    TDM1 dm;
    TCallParser parser;
};

// The own call carries blanks on both sides so writers must trim it; the club is left empty so
// every header gets the no-club line unless a case sets one.
TStationSettings Station() {
    TStationSettings st;
    st.edOwnCall = " SM5XYZ ";
    st.edNamn = "Anna Svensson";
    st.edClub.clear();
    return st;
}

// --- Writer: whole files against files laid out by the column tables -------------------

struct Golden {
    // Name of the fixture file the written lines must equal.
    const char* file;
    ContestKindCode kind;
    const char* mode;
    // Applies the station settings that differ from Station() for this file.
    void (*settings)(TStationSettings&);
    const char* score;
    const char* soap;
    std::vector<Qso> qsos;
};

std::vector<Golden> Goldens() {
    return {
        {"mt-cw.log",
         ckMT,
         "CW",
         [](TStationSettings& st) {
             st.edAdr1 = "Storgatan 1";
             // A blank second address line must be left out of the header.
             st.edAdr2 = "  ";
             st.edPostNr = "123 45";
             st.edAdr3 = "STOCKHOLM";
             st.edLand = "SVERIGE";
             st.edEmail = "sm5xyz@example.se";
             st.OverlayCombo = 1;
             // Index 1 with a CW session is reset to 0, as ModeBoxFollowsTheSessionMode shows.
             st.ModeCombo = 1; // follows the session's mode
         },
         "1234",
         "",
         {{{"3525000", "CW", "2026-01-13", "1830", "599", "001", "JO89WK", "SM5ABC", "579", "7",
            "JO99BM"},
           "80"},
          {{"7012999", "CW", "2026-01-13", "1915", "599", "1234", "JO89WK", "SM7ÅÄÖ", "599", "012",
            ""},
           "40"}}},
        {"mt-ssb.log",
         ckMT,
         "PH",
         [](TStationSettings& st) {
             st.PowerCombo = 1;
             st.StationCombo = 2;
             st.edPostNr = "123 45"; // no town: no address line
             st.edOperators = " SM5XYZ SM5ABC ";
             st.edClub = "SM5LOU - Lokalklubben";
         },
         " 88",
         "Kul test!",
         {{{"3525000", "PH", "2026-02-10", "1800", "59", "3", "JO89WK", "SM0AAA", "57", "042",
            "JO99AA"},
           "80"},
          {{"14025000", "PH", "2026-02-10", "1801", "59", "004", "JO89WK", "SM2BBB", "59", "1",
            "KP03CC"},
           "20"}}},
        {"sac.log",
         ckSAC,
         "CW",
         [](TStationSettings& st) {
             st.BandCombo = 4;
             st.CategoryCombo = 1;
             st.PowerCombo = 2;
             st.TxCombo = 1;
         },
         "42",
         "",
         // Messages in a SAC log are not written.
         {{{"14025000", "CW", "2026-09-19", "1200", "599", "1", "JO89WK", "OH1AB", "599", "15",
            "X"},
           "20"},
          {{"21030000", "CW", "2026-09-19", "1205", "599", "2", "", "K1AB", "579", "1100", ""},
           "15"}}},
        {"nrau.log",
         ckNRAU,
         "PH",
         [](TStationSettings& st) { st.CategoryCombo = 1; },
         "10",
         "",
         {{{"3700000", "PH", "2026-01-18", "0630", "59", "001", "UP", "OH2XX", "59", "017", "HE"},
           "80"},
          {{"7080000", "PH", "2026-01-18", "0702", "59", "002", "UP", "LA1YY", "55", "003", "OF"},
           "40"}}},
        {"jultest.log",
         ckJultest,
         "CW",
         [](TStationSettings&) {},
         "4",
         "Tack för testen!\r\nGod Jul\r\n73\r\n",
         {{{"3550000", "CW", "2026-12-25", "0800", "599", "001", "ABCDE", "SM6CCC", "599", "005",
            "QRSTU"},
           "80"},
          {{"7020000", "CW", "2026-12-26", "0815", "599", "002", "FGHIJ", "SM6CCC", "589", "009",
            "VWXYZ"},
           "40"}}},
    };
}

// The lines of a whole file: the header built from the adjusted station settings, then the QSO
// lines, which end with END-OF-LOG: and an empty line.
std::vector<std::string> WriteLog(const Golden& g, const Log& log) {
    TStationSettings st = Station();
    g.settings(st);
    // The braced values are the contest kind, session mode, claimed score and soapbox text.
    std::vector<std::string> lines = CabrilloHeaderLines(st, {g.kind, g.mode, g.score, g.soap});
    const TCabrilloQsoLines qsos = CabrilloQsoLines(log.dm.Logg, g.kind, Trim(st.edOwnCall));
    EXPECT_FALSE(qsos.Failed);
    lines.insert(lines.end(), qsos.Lines.begin(), qsos.Lines.end());
    return lines;
}

TEST(Cabrillo, WrittenFilesMatchTheColumnLayout) {
    for (const Golden& g : Goldens()) {
        SCOPED_TRACE(g.file);
        const Log log(g.qsos);
        const fs::path out = TestFolder() / g.file;
        fs::create_directories(out.parent_path());
        // An empty string from SaveCabFile means the file was written; its bytes must equal the
        // fixture's exactly.
        ASSERT_EQ(SaveCabFile(out, WriteLog(g, log)), "");
        EXPECT_EQ(FileBytes(out), FileBytes(Fixtures / g.file));
    }
}

// --- Writer: header rules ----------------------------------------------------------------

std::vector<std::string> Matching(const std::vector<std::string>& lines, std::string_view tag) {
    // Keeps every line starting with the tag, so a case can check both the lines present and their
    // absence.
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.starts_with(tag))
            out.push_back(line);
    return out;
}

TEST(Cabrillo, HeaderLinesFollowTheirBoxes) {
    struct Case {
        const char* name;
        void (*settings)(TStationSettings&);
        const char* soap;
        const char* tag;
        std::vector<std::string> lines;
    };
    // Blank boxes give a bare tag such as "SOAPBOX:" with no trailing blank, while an empty line
    // inside a soapbox keeps "SOAPBOX: "; a blank club becomes the no-club text; address fields
    // keep their own blanks and the postal code is joined to the town by one blank.
    const Case cases[] = {
        {"empty soapbox", [](TStationSettings&) {}, "", "SOAPBOX", {"SOAPBOX:"}},
        {"three-line soapbox",
         [](TStationSettings&) {},
         "a\r\n\r\nc",
         "SOAPBOX",
         {"SOAPBOX: a", "SOAPBOX: ", "SOAPBOX: c"}},
        {"blank club",
         [](TStationSettings& st) { st.edClub = " "; },
         "",
         "CLUB",
         {"CLUB: Ingen  - Ej angett någon klubb"}},
        {"club as typed",
         [](TStationSettings& st) { st.edClub = "SK0QO"; },
         "",
         "CLUB",
         {"CLUB: SK0QO"}},
        {"no operators",
         [](TStationSettings& st) { st.edOperators = "  "; },
         "",
         "OPERATORS",
         {"OPERATORS:"}},
        {"overlay left out when empty",
         [](TStationSettings& st) { st.OverlayCombo = 0; },
         "",
         "CATEGORY-OVERLAY",
         {}},
        {"address lines as typed, only when not blank",
         [](TStationSettings& st) {
             st.edAdr1 = " Box 1";
             st.edAdr2 = "";
             st.edPostNr = "12345";
             st.edAdr3 = "ORT ";
             st.edLand = " ";
         },
         "",
         "ADDRESS",
         {"ADDRESS:  Box 1", "ADDRESS: 12345 ORT "}},
        {"name trimmed",
         [](TStationSettings& st) { st.edNamn = "  Anna Svensson "; },
         "",
         "NAME",
         {"NAME: Anna Svensson"}},
        {"email only when given", [](TStationSettings& st) { st.edEmail = " "; }, "", "EMAIL", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStationSettings st = Station();
        c.settings(st);
        // The braces hold the contest kind, mode, score and soapbox, as in WriteLog.
        const auto lines = CabrilloHeaderLines(st, {ckMT, "CW", "0", c.soap});
        EXPECT_EQ(Matching(lines, c.tag), c.lines);
    }
}

TEST(Cabrillo, HeaderKeepsTheBoxesItChanged) {
    TStationSettings st = Station();
    st.edNamn = " Anna ";
    // The settings are taken by reference: a blank club is replaced by CabNoClub and the name is
    // trimmed in place.
    CabrilloHeaderLines(st, {ckMT, "CW", "0", ""});
    EXPECT_EQ(st.edClub, CabNoClub);
    EXPECT_EQ(st.edNamn, "Anna");
}

// The mode box follows the session's mode from either earlier item; other modes leave it.
TEST(Cabrillo, ModeBoxFollowsTheSessionMode) {
    struct Case {
        const char* mode;
        int before;
        int after;
        const char* line;
    };
    // CW always sets the box to 0 and PH to 1 written as SSB; FM leaves the box as it was and
    // writes whatever it held.
    const Case cases[] = {
        {"CW", 0, 0, "CATEGORY-MODE: CW"},  {"CW", 1, 0, "CATEGORY-MODE: CW"},
        {"PH", 0, 1, "CATEGORY-MODE: SSB"}, {"PH", 1, 1, "CATEGORY-MODE: SSB"},
        {"FM", 0, 0, "CATEGORY-MODE: CW"},  {"FM", 1, 1, "CATEGORY-MODE: SSB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + std::to_string(c.before));
        TStationSettings st = Station();
        st.ModeCombo = c.before;
        const auto lines = CabrilloHeaderLines(st, {ckMT, c.mode, "0", ""});
        EXPECT_EQ(Matching(lines, "CATEGORY-MODE"), std::vector<std::string>{c.line});
        EXPECT_EQ(st.ModeCombo, c.after);
    }
}

TEST(Cabrillo, ContestNamesAndCategoryItems) {
    EXPECT_EQ(CabrilloContestName(ckMT, "PH"), "SSA-MT-SSB");
    EXPECT_EQ(CabrilloContestName(ckJultest, "CW"), "SSA-JULTEST-CW");
    EXPECT_EQ(CabrilloContestName(ckNRAU, "CW"), "NRAU-BALTIC-CW");
    // Jultest has no phone contest and NAC no name, so both give an empty name; the header then
    // still writes "CONTEST: " with its blank.
    EXPECT_EQ(CabrilloContestName(ckJultest, "PH"), "");
    EXPECT_EQ(CabrilloContestName(ckNAC, "CW"), "");
    TStationSettings st = Station();
    EXPECT_EQ(Matching(CabrilloHeaderLines(st, {ckNAC, "CW", "0", ""}), "CONTEST"),
              std::vector<std::string>{"CONTEST: "});

    // The 80/40 m contests list no multi-operator category.
    EXPECT_EQ(CategoryItemText("CategoryCombo", 1, ckMT), "CHECKLOG");
    // The same box index means different items per contest; an index past the contest's list, an
    // overlay of 0 or an index of -1 gives an empty item.
    EXPECT_EQ(CategoryItemText("CategoryCombo", 1, ckSAC), "MULTI-OP");
    EXPECT_EQ(CategoryItemText("CategoryCombo", 2, ckNRAU), "");
    EXPECT_EQ(CategoryItemText("StationCombo", 3, ckMT), "EXPEDITION");
    EXPECT_EQ(CategoryItemText("BandCombo", 1, ckSAC), "160M");
    EXPECT_EQ(CategoryItemText("OverlayCombo", 0, ckMT), "");
    EXPECT_EQ(CategoryItemText("PowerCombo", -1, ckMT), "");
}

TEST(Cabrillo, NameCheckAsksWithoutASpace) {
    TStationSettings st;
    for (const auto& [name, ask] :
         {std::pair{"Anna", true}, {"", true}, {"Anna Svensson", false}}) {
        st.edNamn = name;
        EXPECT_EQ(NeedsFullName(st), ask) << name;
    }
}

// --- Writer: QSO lines -----------------------------------------------------------------

TCabrilloQso MtQso() {
    // The order matches TCabrilloQso's field order.
    return {"3525000", "CW",     "2026-01-13", "1830", "599",   "001",
            "JO89WK",  "SM5ABC", "579",        "002",  "JO99BM"};
}

TEST(Cabrillo, QsoLineFields) {
    struct Case {
        const char* name;
        void (*change)(TCabrilloQso&);
        ContestKindCode kind;
        const char* line;
    };
    // The frequency is the kHz right-aligned in five places, 3525000 giving " 3525", except 0,
    // which is left-aligned and padded. Serials are zero-filled to three digits but longer ones
    // widen the line, and two-character reports are padded to three. A row with no received
    // message ends after the received number; SAC leaves both message columns blank and adds
    // transmitter 0.
    const Case cases[] = {
        {"3525 kHz takes one leading blank", [](TCabrilloQso&) {}, ckMT,
         "QSO:  3525 CW 2026-01-13 1830 SM5XYZ        599 001 JO89WK SM5ABC        579 002 JO99BM"},
        {"five digits fill the field", [](TCabrilloQso& q) { q.Frq = "14025999"; }, ckMT,
         "QSO: 14025 CW 2026-01-13 1830 SM5XYZ        599 001 JO89WK SM5ABC        579 002 JO99BM"},
        {"zero", [](TCabrilloQso& q) { q.Frq = "0"; }, ckMT,
         "QSO: 0     CW 2026-01-13 1830 SM5XYZ        599 001 JO89WK SM5ABC        579 002 JO99BM"},
        {"serials zero-filled to three digits",
         [](TCabrilloQso& q) {
             q.NumSe = " 7";
             q.NumRe = "1234";
         },
         ckMT,
         "QSO:  3525 CW 2026-01-13 1830 SM5XYZ        599 007 JO89WK SM5ABC        579 1234 "
         "JO99BM"},
        {"two-character reports take three blanks",
         [](TCabrilloQso& q) {
             q.Mode = "PH";
             q.RstSe = "59";
             q.RstRe = "57";
         },
         ckMT,
         "QSO:  3525 PH 2026-01-13 1830 SM5XYZ        59   001 JO89WK SM5ABC        57   002 "
         "JO99BM"},
        {"no trailing blanks without a message", [](TCabrilloQso& q) { q.MsgRe.clear(); }, ckMT,
         "QSO:  3525 CW 2026-01-13 1830 SM5XYZ        599 001 JO89WK SM5ABC        579 002"},
        {"SAC: no messages, transmitter 0", [](TCabrilloQso&) {}, ckSAC,
         "QSO:  3525 CW 2026-01-13 1830 SM5XYZ        599 001        SM5ABC        579 002        "
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCabrilloQso q = MtQso();
        c.change(q);
        EXPECT_EQ(CabrilloQsoLine(q, c.kind, "SM5XYZ"), c.line);
    }
}

TEST(Cabrillo, RowThatIsNotANumberEndsTheExport) {
    // A frequency with letters, a sign or nothing, and a serial with a non-digit or nothing, all
    // count as not a number.
    const std::pair<void (*)(TCabrilloQso&), const char*> faults[] = {
        {[](TCabrilloQso& q) { q.Frq = "3525 kHz"; }, "frequency"},
        {[](TCabrilloQso& q) { q.Frq = "-3525000"; }, "negative frequency"},
        {[](TCabrilloQso& q) { q.Frq.clear(); }, "no frequency"},
        {[](TCabrilloQso& q) { q.NumSe = "1?"; }, "sent number"},
        {[](TCabrilloQso& q) { q.NumRe.clear(); }, "received number"},
    };
    for (const auto& [fault, name] : faults) {
        SCOPED_TRACE(name);
        TCabrilloQso bad = MtQso();
        fault(bad);
        // The bad row is the second of three, so FailedRow 1 counts from zero.
        const Log log({{MtQso(), "80"}, {bad, "80"}, {MtQso(), "80"}});
        const TCabrilloQsoLines out = CabrilloQsoLines(log.dm.Logg, ckMT, "SM5XYZ");
        EXPECT_TRUE(out.Failed);
        EXPECT_EQ(out.FailedRow, 1);
        // Only the first row is written, then END-OF-LOG: and the empty line; the row after the
        // bad one is never reached.
        ASSERT_EQ(out.Lines.size(), 3u);
        EXPECT_TRUE(out.Lines[0].starts_with("QSO:  3525 CW"));
        EXPECT_EQ(out.Lines[1], "END-OF-LOG:");
        EXPECT_EQ(out.Lines[2], "");
    }
}

// The rows in the cursor's order, and the cursor left where it was.
TEST(Cabrillo, QsoLinesFollowTheCursorOrder) {
    TCabrilloQso late = MtQso();
    late.UTC = "1900";
    TCabrilloQso early = MtQso();
    early.UTC = "1800";
    Log log({{late, "80"}, {early, "80"}});
    // Under the UTC index the row added second, at 1800, comes first; Last moves the cursor so the
    // test can see it restored.
    log.dm.Logg.SetIndexName("ixUTC");
    log.dm.Logg.Last();
    const TCabrilloQsoLines out = CabrilloQsoLines(log.dm.Logg, ckMT, "SM5XYZ");
    ASSERT_EQ(out.Lines.size(), 4u);
    // Offset 25 is where the time starts: "QSO: " is 5 characters, the frequency and its blank 6,
    // the mode 3 and the date 11.
    EXPECT_EQ(out.Lines[0].substr(25, 4), "1800");
    EXPECT_EQ(out.Lines[1].substr(25, 4), "1900");
    EXPECT_EQ(log.dm.Logg.RecNo(), 1);
}

// --- Reader ------------------------------------------------------------------------------

TCabrilloReadResult Read(Log& log, const std::vector<std::string>& lines,
                         ContestKindCode kind = ckMT, std::string mode = "CW",
                         ProgressView* progress = nullptr) {
    // JO99BM is the own locator the reader measures distances from, as the QRB check in
    // FixedColumnFilesOfOtherProgramsRead relies on.
    return ReadCabrilloLines(lines, log.dm.Logg, log.parser, {kind, mode, "JO99BM", progress});
}

// What a written QSO must read back as: the frequency to the kHz, the numbers as numbers.
void ExpectSameQsos(const Log& written, const Log& read, ContestKindCode kind) {
    const int rows = written.dm.Logg.RecordCount();
    ASSERT_EQ(read.dm.Logg.RecordCount(), rows);
    for (int i = 0; i < rows; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        for (const char* field : {"Call", "Band", "Mode", "Date", "UTC", "RstSe", "RstRe"})
            EXPECT_EQ(read.Text(i, field), written.Text(i, field)) << field;
        for (const char* field : {"MsgSe", "MsgRe"})
            EXPECT_EQ(read.Text(i, field), kind == ckSAC ? "" : written.Text(i, field)) << field;
        for (const char* field : {"NumSe", "NumRe"})
            EXPECT_EQ(ParseInteger(read.Text(i, field)), ParseInteger(written.Text(i, field)))
                << field;
        // The kHz truncation is undone only to whole kHz: 7012999 written reads back as 7012000.
        EXPECT_EQ(std::stoll(read.Text(i, "Frq")),
                  std::stoll(written.Text(i, "Frq")) / 1000 * 1000);
    }
}

// Rows whose fields the writer runs together or leaves out: four-digit numbers, empty
// messages on either side, and two rows that two readings fit (a received message of
// digits, a call that looks like a report), where the columns decide.
std::vector<Qso> ExtraRows(ContestKindCode kind) {
    // SAC rows carry no messages; four-digit numbers sent and received test the widened columns.
    if (kind == ckSAC)
        return {
            {{"28010000", "CW", "2026-09-19", "1210", "599", "1234", "", "LA1AA", "599", "9999",
              ""},
             "10"},
            // A number not received: written "000", and no valid number when read back.
            {{"28011000", "CW", "2026-09-19", "1211", "599", "1235", "", "DL1AA", "599", "0", ""},
             "10"}};
    return {
        {{"3530000", "CW", "2026-01-13", "1920", "599", "002", "", "SM6XYZ", "599", "1000",
          "JO67AA"},
         "80"},
        {{"3531000", "CW", "2026-01-13", "1921", "599", "1003", "JO89WK", "SM6XYZ", "599", "1004",
          "JO67AA"},
         "80"},
        {{"3531000", "CW", "2026-01-13", "1922", "599", "003", "", "SM6XYZ", "599", "004", ""},
         "80"},
        {{"3532000", "CW", "2026-01-13", "1923", "599", "005", "", "SM2ABC", "599", "006", "12"},
         "80"},
        {{"3532000", "CW", "2026-01-13", "1924", "599", "007", "JO89WK", "SM2ABC", "599", "008",
          ""},
         "80"},
        {{"3533000", "CW", "2026-01-13", "1925", "599", "009", "JO89WK", "4X4", "599", "010", ""},
         "80"},
    };
}

TEST(Cabrillo, WrittenLogsReadBackIntoTheSameQsos) {
    for (const Golden& g : Goldens()) {
        SCOPED_TRACE(g.file);
        Log written(g.qsos);
        for (const Qso& q : ExtraRows(g.kind))
            written.Add(q);
        const std::vector<std::string> lines = WriteLog(g, written);

        // Read with another contest active: the "CONTEST:" line decides the template.
        Log read;
        // The reader starts with NAC and FM active, neither of which any golden uses, so kind and
        // mode can only come from the file.
        const TCabrilloReadResult r = Read(read, lines, ckNAC, "FM");
        EXPECT_TRUE(r.Ok()) << r.Error;
        EXPECT_EQ(r.ContestKind, g.kind);
        EXPECT_EQ(r.Mode, g.mode);
        EXPECT_EQ(r.RowsAdded, written.dm.Logg.RecordCount());
        ExpectSameQsos(written, read, g.kind);
        EXPECT_EQ(r.LastBand, written.Text(written.dm.Logg.RecordCount() - 1, "Band"));
        // Written again, the file is the same to the byte.
        EXPECT_EQ(WriteLog(g, read), lines);
        // A received number written as "000" must be invalid after reading just as the 0 was
        // before.
        for (int i = 0; i < read.dm.Logg.RecordCount(); ++i)
            EXPECT_EQ(IsValidSacNumber(ckSAC, read.Text(i, "NumRe")),
                      IsValidSacNumber(ckSAC, written.Text(i, "NumRe")))
                << read.Text(i, "NumRe");
    }
}

TEST(Cabrillo, ContestLineSetsContestAndMode) {
    struct Case {
        const char* line;
        std::optional<ContestKindCode> kind; // none: the contest stays
        const char* mode;                    // empty: the mode stays
    };
    // SSB maps to PH; a known contest with no mode part keeps the mode, and an unknown contest
    // keeps the contest while still taking a mode part such as RY.
    const Case cases[] = {
        {"CONTEST: SSA-MT-SSB", ckMT, "PH"},
        {"CONTEST: SSA-MT-CW", ckMT, "CW"},
        {"CONTEST: SSA-JULTEST-CW", ckJultest, "CW"},
        {"CONTEST: SSA-JT", ckJultest, ""},
        {"CONTEST: SAC-SSB", ckSAC, "PH"},
        {"CONTEST: NRAU-BALTIC-CW", ckNRAU, "CW"},
        {"CONTEST: SSA-MT-FM", ckMT, "FM"},
        {"CONTEST: CQ-WPX-RY", std::nullopt, "RY"},
        {"CONTEST: ARRL-DX", std::nullopt, ""},
        {"CONTEST:", std::nullopt, ""},
    };
    const std::pair<ContestKindCode, const char*> before[] = {
        {ckMT, "CW"}, {ckJultest, "CW"}, {ckSAC, "PH"}, {ckNRAU, "PH"}, {ckNAC, "DIG"}};
    // Each line is tried after each of five starting contests and modes, so the result cannot come
    // from the starting state.
    for (const Case& c : cases)
        for (const auto& [kind, mode] : before) {
            SCOPED_TRACE(std::string(c.line) + " after " + std::to_string(kind) + mode);
            Log log;
            const auto r = Read(log, {"START-OF-LOG: 3.0", c.line}, kind, mode);
            EXPECT_EQ(r.ContestKind, c.kind.value_or(kind));
            EXPECT_EQ(r.Mode, *c.mode != '\0' ? c.mode : mode);
            // ContestFound is true only when the line named a contest the reader knows.
            EXPECT_EQ(r.ContestFound, c.kind.has_value());
        }
}

TEST(Cabrillo, FixedColumnFilesOfOtherProgramsRead) {
    Log mt;
    // The file is read while SAC and PH are active; its CONTEST line must switch the reader to MT.
    const auto r = Read(mt, CabrilloTextLines(FileBytes(Fixtures / "other-mt.log")), ckSAC, "PH");
    EXPECT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.ContestKind, ckMT);
    ASSERT_EQ(r.RowsAdded, 2);
    // Frequencies are stored in Hz, the grid is the first four characters of the received locator,
    // and DxNr 284 comes from the Swedish entry of the prefix list.
    const std::pair<const char*, const char*> first[] = {
        {"Frq", "3520000"}, {"Band", "80"},   {"Mode", "CW"},   {"Date", "2026-03-10"},
        {"UTC", "1830"},    {"RstSe", "599"}, {"NumSe", "001"}, {"MsgSe", "JO57XX"},
        {"Call", "SM5ABC"}, {"RstRe", "599"}, {"NumRe", "014"}, {"MsgRe", "JO89WK"},
        {"Grid", "JO89"},   {"Po", "2"},      {"Mul", "0"},     {"DxNr", "284"}};
    for (const auto& [field, value] : first)
        EXPECT_EQ(mt.Text(0, field), value) << field;
    EXPECT_EQ(mt.Text(1, "Band"), "40");
    EXPECT_EQ(mt.Text(1, "MsgRe"), "");
    EXPECT_EQ(mt.Text(1, "Grid"), "");

    Log sac;
    const auto s = Read(sac, CabrilloTextLines(FileBytes(Fixtures / "other-sac.log")), ckMT, "CW");
    EXPECT_TRUE(s.Ok()) << s.Error;
    EXPECT_EQ(s.ContestKind, ckSAC);
    // The file's mode wins over the CW passed in.
    EXPECT_EQ(s.Mode, "PH");
    ASSERT_EQ(s.RowsAdded, 2);
    const std::pair<const char*, const char*> sm[] = {
        {"Frq", "14250000"}, {"Band", "20"},  {"Call", "SM5ABC"}, {"RstSe", "59"},
        {"NumSe", "001"},    {"RstRe", "59"}, {"NumRe", "123"},   {"MsgSe", ""},
        {"MsgRe", ""},       {"TxNr", "0"},   {"Po", "2"},        {"Grid", "JO77"},
        {"DxNr", "284"}};
    for (const auto& [field, value] : sm)
        EXPECT_EQ(sac.Text(0, field), value) << field;
    const auto qrb = static_cast<std::size_t>(sac.dm.Logg.FieldIndex("QRB"));
    // 15 E 57.5 N from the Swedish prefix entry lies in JO77MM, and the QRB is the distance from
    // the own locator JO99BM to it.
    EXPECT_NEAR(std::get<double>(sac.dm.Logg.RowAt(0)->Values[qrb]),
                LocDistance("JO99BM", "JO77MM"), 0.001);
    // A blank transmitter column is transmitter 1; a country outside Europe scores 3.
    EXPECT_EQ(sac.Text(1, "TxNr"), "1");
    EXPECT_EQ(sac.Text(1, "Band"), "10");
    EXPECT_EQ(sac.Text(1, "Po"), "3");
    // W matches the United States entry, whose value 291 becomes DxNr and whose NA continent gives
    // 3 points.
    EXPECT_EQ(sac.Text(1, "DxNr"), "291");
}

TEST(Cabrillo, ReaderDerivedValuesPerContest) {
    struct Case {
        const char* contest;
        const char* call;
        const char* msgRe;
        const char* grid;
        const char* po;
        const char* dxNr;
    };
    const Case cases[] = {
        {"SSA-MT-CW", "SM5ABC", "JO89WK", "JO89", "2", "284"},
        {"SSA-MT-CW", "SM5ABC", "AA00AA", "", "2", "284"}, // not an MT square
        {"SSA-MT-CW", "4U1ITU", "JO89WK", "JO89", "2", "999"},
        {"NRAU-BALTIC-CW", "OH2XX", "HE", "HE", "2", "224"},
        {"SSA-JULTEST-CW", "LA1AA", "ABCDE", "", "2", "266"},
        {"SAC-CW", "4U1ITU", "", "????", "0", "999"},
        {"SAC-CW", "W1AW", "", "EM55", "3", "291"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contest) + " " + c.call);
        const bool sac = std::string_view(c.contest).starts_with("SAC");
        // Fields are separated by single blanks rather than columns; SAC lines have no sent
        // message.
        const std::string qso = std::string("QSO:  3525 CW 2026-01-13 1830 SM5XYZ 599 001 ") +
                                (sac ? "" : "JO89WK ") + c.call + " 579 002 " + c.msgRe;
        Log log;
        const auto r = Read(log, {"START-OF-LOG: 3.0", std::string("CONTEST: ") + c.contest, qso});
        ASSERT_TRUE(r.Ok()) << r.Error;
        EXPECT_EQ(log.Text(0, "Grid"), c.grid);
        EXPECT_EQ(log.Text(0, "Po"), c.po);
        EXPECT_EQ(log.Text(0, "DxNr"), c.dxNr);
        EXPECT_EQ(log.Text(0, "Mul"), "0");
        EXPECT_EQ(log.Text(0, "Mu"), "");
        EXPECT_EQ(log.Text(0, "Call"), c.call);
    }
}

TEST(Cabrillo, BandComesFromTheFrequencyOrStaysWithThePrevious) {
    Log log;
    const std::string tail = " CW 2026-01-13 1830 SM5XYZ 599 001 JO89WK SM5ABC 599 002 JO99BM";
    // 1830 kHz maps to no band, so the first row gets none and a later 1830 keeps the 40 before
    // it; 29600 likewise keeps 40, while 28000 gives 10. The frequency is stored in Hz even
    // without a band.
    const auto r = Read(log, {"START-OF-LOG: 3.0", "QSO:  1830" + tail, "QSO:  7001" + tail,
                              "QSO:  1830" + tail, "QSO: 29600" + tail, "QSO: 28000" + tail});
    ASSERT_TRUE(r.Ok()) << r.Error;
    ASSERT_EQ(r.RowsAdded, 5);
    const char* bands[] = {"", "40", "40", "40", "10"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(log.Text(i, "Band"), bands[i]) << i;
    EXPECT_EQ(log.Text(0, "Frq"), "1830000");
}

TEST(Cabrillo, MalformedQsoLineStopsTheReadingAndKeepsTheRowsBefore) {
    const std::string good =
        "QSO:  3525 CW 2026-01-13 1830 SM5XYZ 599 001 JO89WK SM5ABC 599 002 JO99BM";
    struct Case {
        std::string line;
        const char* reason;
    };
    // Each reason is checked as part of the message: a non-numeric frequency, an empty line, an
    // impossible date, too few or too many fields, a word in a number column, and a frequency too
    // large to hold.
    const Case cases[] = {
        {"QSO:  35X5 CW 2026-01-13 1830 SM5XYZ 599 001 JO89WK SM5ABC 599 002 JO99BM",
         "frekvensen \"35X5\" är inget tal"},
        {"QSO:", "QSO-raden är tom"},
        {"QSO:  3525 CW 2026-13-45 1830 SM5XYZ 599 001 JO89WK SM5ABC 599 002 JO99BM",
         "datumet \"2026-13-45\" kan inte läsas"},
        {"QSO:  3525 CW 2026-01-13 1830 SM5XYZ 599", "QSO-raden har 6 fält"},
        {"QSO:  3525 CW 2026-01-13 1830 SM5XYZ 599 001 JO89WK SM5ABC 599 002 JO99BM extra",
         "QSO-raden har 13 fält"},
        {"QSO:  3525 CW 2026-01-13 1830 SM5XYZ 599 ABC JO89WK SM5ABC 599 002 JO99BM",
         "QSO-raden har 12 fält"},
        {"QSO: 1234567890123 CW 2026-01-13 1830 SM5XYZ 599 001 JO89WK SM5ABC 599 002 JO99BM",
         "är för stor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Log log;
        // The bad line is fourth and the line after it is good, so the reading must stop there
        // rather than skip it.
        const auto r = Read(log, {"START-OF-LOG: 3.0", "CONTEST: SSA-MT-CW", good, c.line, good});
        EXPECT_EQ(r.RowsAdded, 1);
        EXPECT_EQ(log.dm.Logg.RecordCount(), 1);
        // The table must be back in browse state, with no half-added row left by the failed line.
        EXPECT_EQ(log.dm.Logg.State(), TDataSetState::Browse);
        EXPECT_EQ(r.ErrorLine, 4);
        EXPECT_TRUE(r.Error.starts_with("Fel i Cabrillofilen, rad 4: ")) << r.Error;
        EXPECT_TRUE(Contains(r.Error, c.reason)) << r.Error;
        EXPECT_EQ(r.LastBand, "80");
    }
}

// Records each progress call as text in call order.
struct RecordingProgress : ProgressView {
    void openProgress(std::string_view text, int steps) override {
        events.push_back("open " + std::string(text) + " " + std::to_string(steps));
    }
    void setProgress(int done) override { events.push_back(std::to_string(done)); }
    void closeProgress() override { events.emplace_back("close"); }
    std::vector<std::string> events;
};

TEST(Cabrillo, ImportProgressOnlyForSac) {
    const std::string qso = "QSO: 14025 CW 2026-09-19 1200 SM5XYZ 599 001 OH1AB 599 015 0";
    // The line "X" is neither a header nor a QSO and is passed over without an error.
    const std::vector<std::string> lines{"START-OF-LOG: 3.0", "CONTEST: SAC-CW", qso, "X", qso};
    RecordingProgress sac;
    Log a;
    EXPECT_EQ(Read(a, lines, ckSAC, "CW", &sac).RowsAdded, 2);
    // For SAC the view opens with 4 steps, reports 2 and 4, then closes; the MT read of the same
    // lines never opens it.
    EXPECT_EQ(sac.events,
              (std::vector<std::string>{"open Importering av Cabrillo logg 4", "2", "4", "close"}));
    RecordingProgress mt;
    Log b;
    EXPECT_EQ(Read(b, lines, ckMT, "CW", &mt).RowsAdded, 2);
    EXPECT_TRUE(mt.events.empty());
}

TEST(Cabrillo, FileTextIntoLines) {
    // CR LF, LF and CR each end a line, and the single high byte reads as ä.
    EXPECT_EQ(CabrilloTextLines("A\r\nB\nC\rD\r\n\r\nH\xe4lsning"),
              (std::vector<std::string>{"A", "B", "C", "D", "", "Hälsning"}));
    EXPECT_TRUE(CabrilloTextLines("").empty());
    // A final line end adds no empty line, while CR CR and LF CR each give two ends with an empty
    // line between.
    const std::pair<std::string_view, std::vector<std::string>> ends[] = {
        {"A\r", {"A"}},
        {"A\n", {"A"}},
        {"A\r\rB", {"A", "", "B"}},
        {"A\n\rB", {"A", "", "B"}},
        {"\r\n\r\n", {"", ""}},
        {"\n", {""}},
    };
    for (const auto& [text, lines] : ends)
        EXPECT_EQ(CabrilloTextLines(text), lines) << text;
}

// A file's text read while its lines are still being made reads as its lines read once made:
// the shipped files, and a long one with every kind of line end and a line the reading
// stops at, so that the reading catches up with the lines being made.
TEST(Cabrillo, TextReadWhileItsLinesAreMadeReadsAsItsLines) {
    std::vector<std::string> texts;
    for (const char* name : {"mt-cw.log", "mt-ssb.log", "nrau.log", "jultest.log", "sac.log",
                             "other-mt.log", "other-sac.log"})
        texts.push_back(FileBytes(Fixtures / name));
    // 900 rows cycle through all three line ends so the reader and the line splitter overlap
    // across every kind of end.
    std::string longText = "START-OF-LOG: 3.0\r\nCONTEST: SSA-MT-CW\r\n";
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (int i = 0; i < 900; ++i)
        longText += "QSO:  3525 CW 2026-01-13 1830 SM5XYZ        599 " + std::to_string(i + 1) +
                    " JO89WK SM" + std::to_string(i % 10) + "ABC        579 007 JO99BM" +
                    ends[i % 3];
    texts.push_back(longText + "END-OF-LOG:\r\n");
    // Reading stops at the nonsense line, yet the lines must still hold everything after it.
    texts.push_back(longText + "QSO: 3525 CW nonsense\n" + longText);
    texts.emplace_back();

    for (std::size_t t = 0; t < texts.size(); ++t) {
        SCOPED_TRACE("text " + std::to_string(t));
        Log made;
        const std::vector<std::string> madeLines = CabrilloTextLines(texts[t]);
        const TCabrilloReadResult expected = Read(made, madeLines, ckMT, "CW");
        Log read;
        // The prefilled line must be replaced, not kept.
        std::vector<std::string> lines{"left from before"};
        const TCabrilloReadResult r =
            ReadCabrilloText(texts[t], lines, read.dm.Logg, read.parser, {ckMT, "CW", "JO99BM"});
        EXPECT_EQ(lines, madeLines);
        EXPECT_EQ(r.RowsAdded, expected.RowsAdded);
        EXPECT_EQ(r.ContestKind, expected.ContestKind);
        EXPECT_EQ(r.Mode, expected.Mode);
        EXPECT_EQ(r.ErrorLine, expected.ErrorLine);
        EXPECT_EQ(r.Error, expected.Error);
        EXPECT_EQ(r.LastBand, expected.LastBand);
        ASSERT_EQ(read.dm.Logg.RecordCount(), made.dm.Logg.RecordCount());
        for (int row = 0; row < made.dm.Logg.RecordCount(); ++row)
            for (const TFieldDef& f : made.dm.Logg.FieldDefs())
                ASSERT_EQ(read.Text(row, f.Name), made.Text(row, f.Name)) << row << f.Name;
    }
}

// --- Files and command flows -------------------------------------------------------------

TEST(Cabrillo, SaveWritesEveryLineButTheLastEmptyOne) {
    const fs::path folder = EmptyFolder();
    const fs::path file = folder / "SM5XYZ_MT2601_CW.log";
    // Longer old contents must be replaced, not overwritten in part.
    std::ofstream(file) << "old text that is longer than the new";
    ASSERT_EQ(
        SaveCabFile(file, {"START-OF-LOG: 3.0", "SOAPBOX: Tack för testen", "END-OF-LOG:", ""}),
        "");
    // One final empty line is dropped, each other line ends in CR LF, and ö is written as one
    // byte.
    EXPECT_EQ(FileBytes(file),
              "START-OF-LOG: 3.0\r\nSOAPBOX: Tack f\xf6r testen\r\nEND-OF-LOG:\r\n");
    // An edited text whose last line is not empty keeps it.
    ASSERT_EQ(SaveCabFile(file, {"START-OF-LOG: 3.0", "END-OF-LOG:"}), "");
    EXPECT_EQ(FileBytes(file), "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n");
    // A folder that does not exist gives a non-empty error message instead of an exception.
    EXPECT_NE(SaveCabFile(folder / "no such folder" / "x.log", {"x"}), "");
}

TEST(Cabrillo, SaveDialogOutcomes) {
    const fs::path folder = EmptyFolder("Loggar");
    const fs::path proposed = folder / "SM5XYZ_MT2601_CW.log";
    const std::vector<std::string> lines{"START-OF-LOG: 3.0", "END-OF-LOG:", ""};

    { // Saved elsewhere: the file written is the one the mail attaches.
        ScriptedDialogs dialogs;
        TLogg L;
        const fs::path chosen = folder / "annat.log";
        dialogs.files.push_back(chosen.string());
        // The dialog proposes only the file name; the chosen path is written and kept as the log's
        // Cabrillo file name, and no message is shown.
        EXPECT_EQ(SaveCabrilloAs(dialogs, lines, proposed, L), CabSaveResult::Saved);
        EXPECT_EQ(FileBytes(chosen), "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n");
        EXPECT_EQ(L.CabrilloFileName, chosen.string());
        EXPECT_EQ(dialogs.fileTitles, std::vector<std::string>{"Spara Cabrillo"});
        EXPECT_EQ(dialogs.fileFilters,
                  std::vector<std::string>{"Tarvo Cabrillo fil (*.log)|*.log"});
        EXPECT_EQ(dialogs.fileProposals, std::vector<std::string>{"SM5XYZ_MT2601_CW.log"});
        EXPECT_TRUE(dialogs.asked.empty());
    }
    { // Cancelled with no file to send.
        ScriptedDialogs dialogs;
        TLogg L;
        // No file is scripted, which is how the dialog reports a cancel; with no earlier file the
        // result is NotSaved with one error message.
        EXPECT_EQ(SaveCabrilloAs(dialogs, lines, proposed, L), CabSaveResult::NotSaved);
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].text,
                  "Du har valt att inte spara Cabrillofilen!\r\nDet går inte att skicka loggen, "
                  "\r\neftersom vi inte har någon att skicka! ");
        EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Error);
        EXPECT_EQ(L.CabrilloFileName, "");
    }
    { // Cancelled while an earlier file is there.
        std::ofstream(proposed) << "x";
        ScriptedDialogs dialogs;
        TLogg L;
        // The proposed file now exists, so a cancel is silent.
        EXPECT_EQ(SaveCabrilloAs(dialogs, lines, proposed, L), CabSaveResult::Cancelled);
        EXPECT_TRUE(dialogs.asked.empty());
    }
    { // A file that cannot be written.
        ScriptedDialogs dialogs;
        TLogg L;
        dialogs.files.push_back((folder / "saknas" / "x.log").string());
        // A folder that does not exist gives Failed, one message, and leaves the file name unset.
        EXPECT_EQ(SaveCabrilloAs(dialogs, lines, proposed, L), CabSaveResult::Failed);
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_TRUE(dialogs.asked[0].text.starts_with("Filen kunde inte sparas: "));
        EXPECT_EQ(L.CabrilloFileName, "");
    }
}

TEST(Cabrillo, EmptyLogIsRefused) {
    ScriptedDialogs dialogs;
    Log log;
    // An empty log is refused with one warning.
    EXPECT_FALSE(CheckLogHasRows(dialogs, log.dm.Logg));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Loggfilen är tom!");
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Warning);
    log.Add({MtQso(), "80"});
    EXPECT_TRUE(CheckLogHasRows(dialogs, log.dm.Logg));
    // A log with a row passes without a further message.
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

// The mail path compares the files' times to two seconds.
TEST(Cabrillo, MailPathComparesTheFileTimes) {
    const fs::path folder = EmptyFolder();
    TLogg L;
    L.LogFileName = (folder / "SM5XYZ_MT2601_CW.bin").string();
    L.CabrilloFileName = (folder / "SM5XYZ_MT2601_CW.log").string();
    std::ofstream(L.LogFileName) << "log";
    // An even second, so that one second later lies in the same two-second step.
    const auto now =
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::file_clock::now());
    // Subtracting the odd second gives an even base: a count of 1001 gives 1000, so the log file
    // at base plus one is in the same two-second step as base.
    const auto base = now - std::chrono::seconds(now.time_since_epoch().count() % 2);
    fs::last_write_time(L.LogFileName, base + std::chrono::seconds(1));

    struct Case {
        const char* name;
        std::optional<std::chrono::seconds> cabrillo; // relative to base; none: no file
        CabMailStep step;
        const char* message; // the beginning of the one message shown, or none
    };
    // A file two seconds before base is three seconds older than the log and is reported; one at
    // base is one second older but in the same step, so the mail opens.
    const Case cases[] = {
        {"no Cabrillo file", std::nullopt, CabMailStep::PrepareFile,
         "Klicka på OK för att skapa Cabrillofil"},
        {"older", std::chrono::seconds(-2), CabMailStep::PrepareFile,
         "Cabrillofilen finns, men är äldre än Logg-filen!\r\n Cabrillo senast ändrat : "},
        {"older within the same two seconds", std::chrono::seconds(0), CabMailStep::OpenMail,
         nullptr},
        {"newer", std::chrono::seconds(60), CabMailStep::OpenMail, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(L.CabrilloFileName);
        if (c.cabrillo) {
            std::ofstream(L.CabrilloFileName) << "cab";
            fs::last_write_time(L.CabrilloFileName, base + *c.cabrillo);
        }
        ScriptedDialogs dialogs;
        EXPECT_EQ(CabrilloMailCheck(dialogs, L), c.step);
        ASSERT_EQ(dialogs.asked.size(), c.message ? 1u : 0u);
        if (c.message) {
            const std::string& text = dialogs.asked[0].text;
            EXPECT_TRUE(text.starts_with(c.message)) << text;
            EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Information);
            // For an older file the message also names the log file's time and ends with CR LF and
            // three blanks.
            if (c.step == CabMailStep::PrepareFile && c.cabrillo)
                EXPECT_TRUE(Contains(text, "\r\n DBF filen ändrat........: ") &&
                            text.ends_with("\r\n   "))
                    << text;
        }
    }
}

} // namespace
} // namespace tarvo::test
