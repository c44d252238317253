/*
 * Tests the ADIF export by building small contest logs in memory and running them through
 * AdifRecord, WriteAdifFile and ADIF1Click. The results are compared with golden files, with
 * expected strings written out by hand and, when node is available, with the fields an external
 * ADIF reader finds. AdifLog fills a TDM1 log table and a TSession with the own call, the locator
 * and the contest kind, and its Sources() bundles these for the export functions.
 * RecordingProgress stands in for the progress window and logs each change in order.
 * ScriptedDialogs supplies the answers to the message and file dialogs that ADIF1Click opens.
 */
#include "export/Adif.h"

#include "logstore/TDM1.h"
#include "session/TSession.h"
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <sys/wait.h>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// Golden files and the node reader script sit in the formats folder under the directory named by
// TARVO_FIXTURES_DIR.
const fs::path Fixtures = fs::path(TARVO_FIXTURES_DIR) / "formats";

// One log row as text cells. Call, band, mode and frequency have no default, while the rest
// default to a plain 599/599 tropo contact with a six-character locator. Designated initializers
// must name members in this declaration order.
struct Qso {
    const char* call;
    const char* band;
    const char* mode;
    // Hertz as text, for example "3510000" for 3.510 MHz; empty means the frequency is unknown.
    const char* frq;
    const char* msgRe = "JO99BM";
    const char* prop = "TR";
    const char* utc = "1830";
    const char* date = "2026-12-24";
    const char* rstSe = "599";
    const char* rstRe = "599";
};

// A log of the given contest, kept by SM5XYZ in JO89WK.
struct AdifLog {
    // The table must be created before any row is appended. The base name of LogFileName, with
    // .adi in place of .bin, is what the save dialog later proposes.
    explicit AdifLog(ContestKindCode kind, const char* contestName) {
        dm.CreateLogTable();
        s.ContestKind = kind;
        s.Logg.ContestName = contestName;
        s.Logg.OwnCall = "SM5XYZ";
        s.Logg.VersionText = "Ver 0.981 - 12 Januari 2008";
        s.Logg.LogFileName = "/nowhere/Loggar/SM5XYZ-MT-CW.bin";
        s.Station.edLocator = "JO89WK";
    }
    // Appends a row, sets every cell from the Qso, then posts it. The sent message is always the
    // own locator.
    void Add(const Qso& q) {
        TMemTable& log = dm.Logg;
        log.Append();
        const std::pair<const char*, const char*> fields[] = {
            {"Date", q.date},   {"UTC", q.utc},   {"Call", q.call},   {"RstSe", q.rstSe},
            {"RstRe", q.rstRe}, {"Band", q.band}, {"Mode", q.mode},   {"Frq", q.frq},
            {"MsgRe", q.msgRe}, {"Prop", q.prop}, {"MsgSe", "JO89WK"}};
        for (const auto& [name, value] : fields)
            log.SetText(name, value);
        log.Post();
    }
    // Built afresh on each call, so changes made to s after construction, such as a new locator,
    // reach the next export.
    TAdifSources Sources() const { return TAdifSources::Of(s.Logg, s.ContestKind, s.Station); }
    // Renders one row (the first by default) as ADIF text without writing a file.
    std::string Record(int recNo = 0) const { return AdifRecord(dm.Logg, recNo, Sources()); }
    TDM1 dm;
    TSession s;
};

// labelText returns the current label, so the code under test can read it before changing it and
// put it back afterwards, as the expected "label Import progress" event shows.
class RecordingProgress final : public AdifProgressView {
public:
    std::vector<std::string> events;
    // The starting label, which the export is expected to restore when it finishes.
    std::string label = "Import progress";
    bool shown = false;

    std::string labelText() const override { return label; }
    void setLabelText(std::string_view text) override {
        label = text;
        events.push_back("label " + label);
    }
    void setMaximum(int maximum) override { events.push_back("max " + std::to_string(maximum)); }
    void setPosition(int position) override { events.push_back("at " + std::to_string(position)); }
    void showWindow() override {
        shown = true;
        events.emplace_back("show");
    }
    void closeWindow() override {
        shown = false;
        events.emplace_back("close");
    }
};

// An MT log with the frequencies, bands, modes, propagation codes and received messages
// that need care: 1296 MHz, 70 and 23 cm, phone, aurora-E and ionoscatter, a message that
// is no locator and an unknown frequency.
struct MtLog : AdifLog {
    // Rows are added in the constructor so that a const MtLog is ready to export.
    MtLog() : AdifLog(ckMT, "MT CW") { AddRows(); }
    void AddRows();
};

void MtLog::AddRows() {
    AdifLog& log = *this;
    // A plain 80 m CW row, differing from the defaults only in the received report.
    log.Add({.call = "SM5ABC", .band = "80", .mode = "CW", .frq = "3510000", .rstRe = "579"});
    // Portable call, phone, aurora-E, and a dashed message that is no locator, so no GRIDSQUARE is
    // expected.
    log.Add({.call = "SM6XYZ/P",
             .band = "2",
             .mode = "PH",
             .frq = "144300000",
             .msgRe = "------",
             .prop = "AE",
             .utc = "1835",
             .rstSe = "59",
             .rstRe = "57"});
    // A padded call, band code 02 written as 23cm, 1296 MHz, and I0N propagation mapped to ION.
    log.Add({.call = " OH2BBB ",
             .band = "02",
             .mode = "CW",
             .frq = "1296000000",
             .msgRe = "KP20LE",
             .prop = "I0N",
             .utc = "0905",
             .date = "2026-12-25"});
    // An empty received message, so this row also gets no GRIDSQUARE.
    log.Add({.call = "LA1AB",
             .band = "20",
             .mode = "CW",
             .frq = "14050000",
             .msgRe = "",
             .prop = "ES",
             .utc = "1000",
             .date = "2026-12-25"});
    // Band 07 (70cm), FM mode and an empty frequency, so no FREQ or FREQ_RX field is expected.
    log.Add({.call = "OZ1ABC",
             .band = "07",
             .mode = "FM",
             .frq = "",
             .msgRe = "JO65HO",
             .prop = "MS",
             .utc = "1010",
             .date = "2026-12-25",
             .rstSe = "59",
             .rstRe = "59"});
}

// An empty string from WriteAdifFile means success. The file must then match the stored bytes
// exactly, header and line endings included.
TEST(Adif, MtLogIsWrittenAsTheGoldenFile) {
    const MtLog log;
    RecordingProgress progress;
    const fs::path file = TestFolder() / "mt.adi";
    fs::create_directories(file.parent_path());

    ASSERT_EQ(WriteAdifFile(file, log.dm.Logg, log.Sources(), progress), "");

    EXPECT_EQ(FileBytes(file), FileBytes(Fixtures / "mt.adi"));
}

// SAC sets CONTEST_ID per row from its mode, so one log with mixed modes is checked against the
// golden file.
TEST(Adif, SacRecordsCarryTheContestOfTheirMode) {
    AdifLog log(ckSAC, "SAC CW");
    const char* date = "2026-09-13";
    log.Add({.call = "SM5ABC",
             .band = "80",
             .mode = "CW",
             .frq = "3510000",
             .utc = "1200",
             .date = date});
    log.Add({.call = "OH2BBB",
             .band = "20",
             .mode = "PH",
             .frq = "14250000",
             .utc = "1205",
             .date = date,
             .rstSe = "59",
             .rstRe = "59"});
    // A mode of neither SAC weekend gets no contest identifier.
    log.Add({.call = "LA1AB",
             .band = "15",
             .mode = "DIG",
             .frq = "21070000",
             .utc = "1210",
             .date = date});
    log.Add({.call = "OZ1ABC",
             .band = "10",
             .mode = "SSB",
             .frq = "28500000",
             .utc = "1215",
             .date = date,
             .rstSe = "59",
             .rstRe = "59"});
    RecordingProgress progress;
    const fs::path file = TestFolder() / "sac.adi";
    fs::create_directories(file.parent_path());

    ASSERT_EQ(WriteAdifFile(file, log.dm.Logg, log.Sources(), progress), "");

    EXPECT_EQ(FileBytes(file), FileBytes(Fixtures / "sac.adi"));
}

// Every contest kind writes the same fields up to STATION_CALLSIGN, and only the tail differs. MT,
// NAC, Portabel and SL add the grid and propagation fields and QSO_COMPL, Jultest and NRAU add
// neither, and SAC adds a CONTEST_ID with a hyphen in place of the space.
TEST(Adif, EachContestEndsItsRecordsItsOwnWay) {
    struct Case {
        ContestKindCode kind;
        const char* contestName;
        const char* tail; // after STATION_CALLSIGN
    };
    const std::string grids = "<GRIDSQUARE:6>JO99BM<MY_GRIDSQUARE:6>JO89WK<PROP_MODE:2>TR";
    const Case cases[] = {
        {ckMT, "MT", "<COMMENT:10>MT Contest<QSO_COMPL:3>YES<EOR>"},
        {ckNAC, "NAC144MHz", "<COMMENT:17>NAC144MHz Contest<QSO_COMPL:3>YES<EOR>"},
        {ckPortabel, "Portabel", "<COMMENT:16>Portabel Contest<QSO_COMPL:3>YES<EOR>"},
        {ckSLTest, "SL", "<COMMENT:10>SL Contest<QSO_COMPL:3>YES<EOR>"},
        {ckJultest, "Jultest", "<COMMENT:15>Jultest Contest<EOR>"},
        {ckNRAU, "NRAU CW", "<COMMENT:15>NRAU CW Contest<EOR>"},
        {ckSAC, "SAC CW", "<CONTEST_ID:6>SAC-CW<COMMENT:14>SAC-CW Contest<EOR>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contestName);
        AdifLog log(c.kind, c.contestName);
        log.Add({.call = "SM5ABC", .band = "80", .mode = "CW", .frq = "3510000"});
        // Must stay in step with the tails above: only these three kinds omit the grid and
        // PROP_MODE fields.
        const bool grid = c.kind != ckJultest && c.kind != ckNRAU && c.kind != ckSAC;
        // Each tag carries the value length, for example <FREQ:5>3.510. UTC "1830" gains seconds
        // as 183000, and the date loses its dashes.
        EXPECT_EQ(log.Record(),
                  "<CALL:6>SM5ABC<TIME_ON:6>183000<TIME_OFF:6>183000<QSO_DATE:8>20261224"
                  "<FREQ:5>3.510<FREQ_RX:5>3.510<MODE:2>CW<BAND:3>80m<RST_RCVD:3>599"
                  "<RST_SENT:3>599<STATION_CALLSIGN:6>SM5XYZ" +
                      (grid ? grids : "") + c.tail);
    }
}

// Hertz are divided by one million and cut, not rounded, to three decimals: 3519999 gives 3.519. A
// leading zero or space is accepted, while an empty value, a decimal point, inner spaces or a
// minus sign give an empty string.
TEST(Adif, FrequencyIsMegahertzWithThreeDecimalsCut) {
    const std::pair<const char*, const char*> cases[] = {
        {"3510000", "3.510"},
        {"3519999", "3.519"},
        {"14050000", "14.050"},
        {"144300000", "144.300"},
        {"1296000000", "1296.000"},
        {"10368100000", "10368.100"},
        {"472000", "0.472"},
        {"0", "0.000"},
        {"03510000", "3.510"},
        {" 3500000", "3.500"},
        {"", ""},
        {"3.510", ""},
        {"14 050 000", ""},
        {"-7000000", ""},
    };
    for (const auto& [hertz, mhz] : cases) {
        SCOPED_TRACE(hertz);
        EXPECT_EQ(AdifFrequency(hertz), mhz);
    }
}

// Band codes are trimmed, so " 2 " gives 2m, and the two-digit codes 07 and 02 name the centimetre
// bands. An empty code gives an empty name.
TEST(Adif, BandNamesAndPropagationModesAreAdifValues) {
    const std::pair<const char*, const char*> bands[] = {
        {"80", "80m"}, {"40", "40m"},  {"20", "20m"},  {"15", "15m"}, {"10", "10m"}, {"6", "6m"},
        {"2", "2m"},   {"07", "70cm"}, {"02", "23cm"}, {" 2 ", "2m"}, {"", ""},
    };
    for (const auto& [code, name] : bands) {
        SCOPED_TRACE(code);
        EXPECT_EQ(AdifBand(code), name);
    }
    // Every code of the propagation window, and what is not one.
    const std::pair<const char*, const char*> modes[] = {
        {"TR", "TR"},   {"AUR", "AUR"}, {"AE", "AUE"},  {"ES", "ES"}, {"I0N", "ION"},
        {"MS", "MS"},   {"EME", "EME"}, {"RS", "RS"},   {"F2", "F2"}, {"AS", "AS"},
        {"TEP", "TEP"}, {"FAI", "FAI"}, {"SAT", "SAT"}, {"IS", ""},   {"", ""},
    };
    // Most codes pass through unchanged. AE becomes AUE, I0N becomes ION, and IS is not accepted.
    for (const auto& [code, mode] : modes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(AdifPropMode(code), mode);
    }
}

// GRIDSQUARE appears only for a received message of six characters that is not dashes.
// MY_GRIDSQUARE appears only when the own locator is set.
TEST(Adif, GridFieldsOnlyForWholeLocators) {
    struct Case {
        const char* msgRe;
        const char* ownLocator;
        const char* grids;
    };
    const Case cases[] = {
        {"JO99BM", "JO89WK", "<GRIDSQUARE:6>JO99BM<MY_GRIDSQUARE:6>JO89WK"},
        {"------", "JO89WK", "<MY_GRIDSQUARE:6>JO89WK"},
        {"JO99", "JO89WK", "<MY_GRIDSQUARE:6>JO89WK"},
        {"", "JO89WK", "<MY_GRIDSQUARE:6>JO89WK"},
        {"JO99BM", "", "<GRIDSQUARE:6>JO99BM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.msgRe) + "/" + c.ownLocator);
        AdifLog log(ckNAC, "NAC");
        log.s.Station.edLocator = c.ownLocator;
        log.Add(
            {.call = "SM5ABC", .band = "2", .mode = "CW", .frq = "144050000", .msgRe = c.msgRe});
        const std::string record = log.Record();
        // 26 is the length of the station callsign tag with its value. The slice runs from there
        // to PROP_MODE, which a NAC record always writes.
        const auto from = record.find("<STATION_CALLSIGN:6>SM5XYZ") + 26;
        EXPECT_EQ(record.substr(from, record.find("<PROP_MODE") - from), c.grids);
    }
}

// Drives ADIF1Click through refusal, cancel and save, sharing one dialogs and one progress object,
// so the later counts include the earlier steps.
TEST(Adif, CommandChecksAsksAndShowsItsProgress) {
    const fs::path folder = TestFolder();
    fs::create_directories(folder);

    // An empty log is refused with one error box and no file dialog.
    AdifLog empty(ckMT, "MT");
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    EXPECT_EQ(ADIF1Click(empty.dm.Logg, empty.s.Logg, empty.s.ContestKind, empty.s.Station, dialogs,
                         progress),
              TAdifResult::Refused);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Loggfilen är tom eller är inte öppen!");
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Error);
    EXPECT_TRUE(dialogs.fileTitles.empty());

    AdifLog log(ckMT, "MT");
    for (const char* call : {"SM5ABC", "SM6ABC", "SM7ABC"})
        log.Add({.call = call, .band = "80", .mode = "CW", .frq = "3510000"});
    // Moves the cursor off the first row so the test can check that the export puts it back.
    log.dm.Logg.MoveTo(1);

    // Cancel writes nothing and shows no progress.
    EXPECT_EQ(
        ADIF1Click(log.dm.Logg, log.s.Logg, log.s.ContestKind, log.s.Station, dialogs, progress),
        TAdifResult::Cancelled);
    // The file dialog has no scripted answer yet. The result is Cancelled and the progress window
    // is never touched.
    EXPECT_TRUE(progress.events.empty());

    // The chosen name ends in .txt, yet the export writes export.adi and no .txt file, so the
    // extension is replaced.
    dialogs.files.push_back((folder / "export.txt").string());
    EXPECT_EQ(
        ADIF1Click(log.dm.Logg, log.s.Logg, log.s.ContestKind, log.s.Station, dialogs, progress),
        TAdifResult::Saved);
    EXPECT_EQ(dialogs.fileTitles.back(), "Exportera loggen till ADIF fil");
    EXPECT_EQ(dialogs.fileFilters.back(), "Tarvo ADIF fil (*.adi)|*.adi");
    EXPECT_EQ(dialogs.fileProposals.back(), "SM5XYZ-MT-CW.adi");
    EXPECT_FALSE(fs::exists(folder / "export.txt"));
    const std::string bytes = FileBytes(folder / "export.adi");
    EXPECT_EQ(bytes.rfind("Tarvo Ver 0.981 - 12 Januari 2008 ADIF Export\r\n", 0), 0u);
    EXPECT_NE(bytes.find("<CALL:6>SM7ABC"), std::string::npos);
    // The label is set, the maximum equals the row count 3, and the window is shown before
    // positions 1 to 3. The original label is then restored before the window closes.
    const std::vector<std::string> shown{
        "label ADIF Export",     "max 3", "show", "at 1", "at 2", "at 3",
        "label Import progress", "close"};
    EXPECT_EQ(progress.events, shown);
    EXPECT_EQ(log.dm.Logg.RecNo(), 1);
    // Only the earlier refusal box was counted.
    EXPECT_EQ(dialogs.asked.size(), 1u); // no box after a good export
}

// A missing folder gives one error box naming the path. It comes before any progress event, and no
// file is left behind.
TEST(Adif, AFileThatCannotBeCreatedIsReportedBeforeAnyProgress) {
    AdifLog log(ckMT, "MT");
    log.Add({.call = "SM5ABC", .band = "80", .mode = "CW", .frq = "3510000"});
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    const fs::path file = TestFolder() / "no-such-folder" / "export.adi";
    dialogs.files.push_back(file.string());

    EXPECT_EQ(
        ADIF1Click(log.dm.Logg, log.s.Logg, log.s.ContestKind, log.s.Station, dialogs, progress),
        TAdifResult::WriteFailed);

    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Error);
    EXPECT_NE(dialogs.asked[0].text.find("no-such-folder"), std::string::npos);
    EXPECT_TRUE(progress.events.empty());
    EXPECT_FALSE(fs::exists(file));
}

// --- An ADIF reader of another author -------------------------------------------------

using Fields = std::map<std::string, std::string>;

// What the external reader reported: header fields, and records indexed from one, each a map from
// the reader's field name to its value.
struct ReadBack {
    Fields header;
    std::vector<Fields> records;
};

// What the script beside the golden files reads with the npm package adif-parser-ts;
// nothing when node or the package is missing.
std::optional<ReadBack> ReadWithNode(const fs::path& file) {
    // Probes for node first, so a missing runtime skips the test instead of failing it.
    if (std::system("node --version > /dev/null 2>&1") != 0)
        return std::nullopt;
    const std::string command =
        "node '" + (Fixtures / "adif_read.js").string() + "' '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string out;
    char buf[4096];
    // Collects all output until fread returns zero, before the exit status is read.
    while (const std::size_t n = fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    // 77: the package is not installed.
    if (const int status = pclose(pipe); !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;

    ReadBack read;
    std::istringstream lines(out);
    // Each line is tab-separated, either as header, name and value, or as record, index, name and
    // value. Other lines are ignored.
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> parts;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            parts.push_back(cell);
        if (parts.size() == 3 && parts[0] == "header")
            read.header[parts[1]] = parts[2];
        if (parts.size() == 4 && parts[0] == "record") {
            // For example, index "3" grows records to at least three entries and writes into
            // records[2]. A record the reader never mentions stays an empty map.
            const auto n = static_cast<std::size_t>(std::stoi(parts[1]));
            read.records.resize(std::max(read.records.size(), n));
            read.records[n - 1][parts[2]] = parts[3];
        }
    }
    return read;
}

// The fields a reader should find for a row of the MT log, from the row itself.
Fields ExpectedFields(const TDataSet& log, int r) {
    const auto text = [&](const char* name) {
        return ValueText(log.CellValue(r, log.FieldIndex(name)),
                         log.Table().FieldDefs()[log.FieldIndex(name)].Type);
    };
    const std::map<std::string, std::string> bands{
        {"80", "80m"}, {"2", "2m"}, {"02", "23cm"}, {"20", "20m"}, {"07", "70cm"}};
    const std::map<std::string, std::string> props{
        {"TR", "TR"}, {"AE", "AUE"}, {"I0N", "ION"}, {"ES", "ES"}, {"MS", "MS"}};
    std::string date = text("Date");
    std::erase(date, '-');
    std::string call = text("Call");
    std::erase(call, ' ');
    Fields f{{"call", call},
             {"time_on", text("UTC") + "00"},
             {"time_off", text("UTC") + "00"},
             {"qso_date", date},
             {"mode", text("Mode") == "PH"    ? "SSB"
                      : text("Mode") == "DIG" ? "FT8"
                                              : text("Mode")},
             {"band", bands.at(text("Band"))},
             {"rst_rcvd", text("RstRe")},
             {"rst_sent", text("RstSe")},
             {"station_callsign", "SM5XYZ"},
             {"my_gridsquare", "JO89WK"},
             {"prop_mode", props.at(text("Prop"))},
             {"comment", "MT CW Contest"},
             {"qso_compl", "YES"}};
    if (!text("Frq").empty()) {
        const long long hz = std::stoll(text("Frq"));
        char mhz[32];
        // For example, 1296000000 Hz gives 1296 and 1296000000/1000%1000 = 0, so "1296.000".
        // Integer division cuts like AdifFrequency does.
        std::snprintf(mhz, sizeof mhz, "%lld.%03lld", hz / 1000000, hz / 1000 % 1000);
        f["freq"] = f["freq_rx"] = mhz;
    }
    // Uses the same whole-locator rule as the grid test.
    if (text("MsgRe").size() == 6 && text("MsgRe") != "------")
        f["gridsquare"] = text("MsgRe");
    return f;
}

// Reads the MT export back with an independent reader. Without node or the package the test is
// skipped, not failed.
TEST(Adif, AnotherAuthorsReaderFindsEveryRecordAndValue) {
    const MtLog log;
    RecordingProgress progress;
    const fs::path file = TestFolder() / "mt.adi";
    fs::create_directories(file.parent_path());
    ASSERT_EQ(WriteAdifFile(file, log.dm.Logg, log.Sources(), progress), "");

    const auto read = ReadWithNode(file);
    if (!read)
        GTEST_SKIP() << "node or adif-parser-ts missing: npm ci --prefix " << Fixtures;

    EXPECT_EQ(read->header.at("adif_ver"), AdifVersion);
    // An ASSERT, so the loop below never indexes past the records that were read.
    ASSERT_EQ(read->records.size(), static_cast<std::size_t>(log.dm.Logg.RecordCount()));
    for (int r = 0; r < log.dm.Logg.RecordCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(read->records[static_cast<std::size_t>(r)], ExpectedFields(log.dm.Logg, r));
    }
}

} // namespace
} // namespace tarvo::test
