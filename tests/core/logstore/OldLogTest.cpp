/*
 * Tests how old dBase logs are detected, rebuilt, loaded and imported. WriteDbf builds tables in
 * the old layout, the current layout or variants of them, each inside a folder that Fresh has
 * emptied, so that FilesIn sees only what the current run wrote. RestructureOldLog takes its
 * answers from ScriptedDialogs, which hands them out in the order the questions are asked and
 * records each dialog. The tests then check the outcome, the dialog texts, the unchanged or
 * rebuilt bytes and fields, and which files remain. LoadOldLog and ImportOldLog are checked by
 * comparing typed row values through ExpectLogRows.
 */
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include "dbase/DbfTable.h"
#include "logstore/LogFile.h"
#include "logstore/OldLog.h"
#include "logstore/TDM1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// The first question, with Yes and No buttons. It is expected as asked[0] whenever a layout
// differs from CurrentLayout in any way.
const std::string AskRestructure =
    "FEL på Loggstruktur!\r\n\r\nUppdatera filen genom att klicka på JA om du vill "
    "restrukturera loggfilen!\r\nDu kan behålla kopian av den ursprungliga filen om du vill";
// The Ok message shown after No is given to AskRestructure; the file is then left byte for byte as
// it was.
const std::string LeftAlone = "OK, då rör vi inte på din kompis!";
// Returned as Error and shown as an error dialog when the field count rules the table out. A
// seventeen-field table gets it even after Yes, and ImportOldLog returns the same text.
const std::string NotALog =
    "Filen verkar inte ha rätt antal fält och därmed inte\r\nen Kesu - eller Tarvo "
    "loggfil!\r\n\r\nRestrukturering skulle bara skada filen och utförs inte!";
// The second question after a rebuild, titled "Vill du spara kopian?". Yes keeps the original
// bytes under a new name; No leaves only the rebuilt LOG.dbf.
const std::string KeepCopy =
    "OBS! Loggfilens struktur har ändrats för att anpassa till Tarvo! \r\nVill du spara "
    "originalet för att senare  kunna öppna den i Kesu?\r\n\r\nÄndringar i filstruktur:\r\n"
    "Fältnamn QRA -> QTE\r\nLängden av Call fältet ökat från 12 till 15 tecken\r\nFält QRB "
    "sparar avstånd med 3 decimaler\r\nNytt fält DxADI - där skall körda stationens Dxcc "
    "landsnummer lagras \r\nför att t.ex. veta hur många länder man körd i testen\r\n\r\n"
    "Svarar du Nej - tas säkerhetskopian bort!\r\nSvarar du Ja - sparas originalloggen med "
    "tillägget  \"_kesu\" i slutet!\r\n\r\nFilstruktur har ändrats!";

// Short aliases so that each layout row fits four fields to a line.
constexpr auto C = TDbfFieldType::Character;
constexpr auto N = TDbfFieldType::Numeric;
constexpr auto D = TDbfFieldType::Date;

using Fields = std::vector<TDbfField>;
using Rows = std::vector<std::vector<std::string>>;

// The old form: Call 12, Grid 5, QRB without decimals, QRA for QTF, no TxNr or Prop.
const Fields OldLayout = {
    {"DATE", D, 8, 0},  {"UTC", C, 8, 0},   {"CALL", C, 12, 0}, {"RSTSE", C, 3, 0},
    {"MSGSE", C, 6, 0}, {"NUMSE", C, 5, 0}, {"RSTRE", C, 3, 0}, {"BAND", C, 4, 0},
    {"NUMRE", C, 5, 0}, {"MSGRE", C, 6, 0}, {"PO", N, 3, 0},    {"MUL", N, 3, 0},
    {"GRID", C, 5, 0},  {"MU", C, 6, 0},    {"MODE", C, 3, 0},  {"FRQ", C, 15, 0},
    {"QRB", N, 5, 0},   {"QRA", N, 3, 0},   {"DXNR", N, 3, 0},  {"NDX", C, 1, 0},
};

// The current form, which is also what the old form becomes.
const Fields CurrentLayout = {
    {"DATE", D, 8, 0},  {"UTC", C, 8, 0},   {"CALL", C, 15, 0}, {"RSTSE", C, 3, 0},
    {"MSGSE", C, 6, 0}, {"NUMSE", C, 5, 0}, {"RSTRE", C, 3, 0}, {"BAND", C, 4, 0},
    {"NUMRE", C, 5, 0}, {"MSGRE", C, 6, 0}, {"PO", N, 3, 0},    {"MUL", N, 3, 0},
    {"GRID", C, 6, 0},  {"MU", C, 6, 0},    {"MODE", C, 3, 0},  {"FRQ", C, 15, 0},
    {"QRB", N, 9, 3},   {"QTF", N, 3, 0},   {"DXNR", N, 3, 0},  {"NDX", C, 1, 0},
    {"TXNR", N, 11, 0}, {"PROP", C, 5, 0},
};

// The old log's records; the second is deleted.
const Rows OldRows = {
    {"20240115", "1830", "SM5ABC", "599",    "JO99BM", "001",     "599", "80",  "",    "JO89WK",
     "2",        "1",    "JO89",   "80JO89", "CW",     "3510000", "123", "270", "284", "*"},
    {"20240115", "1831", "SM6DEL", "599", "",   "002",     "599", "80", "",    "",
     "1",        "0",    "JO68",   "",    "CW", "3512000", "45",  "90", "284", ""},
    {"20240116", "0005", "OH2/SM7ÅÖ", "59", "JO99BM", "003",     "57",  "40", "123", "KP20LE",
     "3",        "0",    "KP20",      "",   "PH",     "7050000", "401", "45", "999", "Ä"},
    {"", "0010", "SM0XYZ"},
};
// Index in OldRows that WriteDbf marks deleted by default. That record is missing from OldLogRows,
// yet it must stay present and deleted in a rebuilt file.
constexpr std::size_t DeletedRecord = 1;

// The live records in the log table, as the program shows them.
const Rows OldLogRows = {
    {"2024-01-15", "1830", "SM5ABC", "599", "JO99BM",  "001", "599", "80",  "",  "JO89WK", "2",
     "1",          "JO89", "80JO89", "CW",  "3510000", "123", "270", "284", "*", "",       ""},
    {"2024-01-16", "0005", "OH2/SM7ÅÖ", "59", "JO99BM",  "003", "57", "40",  "123", "KP20LE", "3",
     "0",          "KP20", "",          "PH", "7050000", "401", "45", "999", "Ä",   "",       ""},
    {"", "0010", "SM0XYZ", "", "", "", "", "", "", "", "",
     "", "",     "",       "", "", "", "", "", "", "", ""},
};

// The running test's folder, emptied of what an earlier run left.
fs::path Fresh(const std::string& sub = "") {
    // TestFolder(sub) names a folder for the running test; sub keeps the cases of one test apart.
    // Removing it first drops any files an earlier run left, which would otherwise spoil FilesIn
    // comparisons.
    const fs::path folder = TestFolder(sub);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Creates the table, then appends each row, and marks at most one record deleted. With the default
// of 1, passing rows.size() or more marks none, as the current-log test does on purpose.
fs::path WriteDbf(const fs::path& file, const Fields& fields, const Rows& rows,
                  std::size_t deleted = DeletedRecord) {
    fs::create_directories(file.parent_path());
    TDbfTable::Create(file, fields);
    TDbfTable t = TDbfTable::Open(file);
    for (const auto& row : rows)
        t.Append({row.begin(), row.begin() + std::min(row.size(), fields.size())});
    if (deleted < rows.size())
        t.SetDeleted(deleted, true);
    return file;
}

// The standard fixture: LOG.dbf in the old layout with OldRows, record 1 deleted.
fs::path WriteOldLog(const fs::path& folder) {
    return WriteDbf(folder / "LOG.dbf", OldLayout, OldRows);
}

// Gives file names as a set, so the order in which the directory is listed does not matter and any
// stray copy or leftover file shows up as a difference.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Every value with its type: dates are dates, QRB a float, Po and QTF whole numbers.
void ExpectLogRows(const TMemTable& log, const Rows& rows) {
    // Requires the table's field definitions to equal LogFieldDefs. Each expected string is then
    // parsed with its field's type through ParseValue, so "2024-01-15" is compared as a date and
    // not as text.
    const std::vector<TFieldDef> defs = LogFieldDefs();
    ASSERT_EQ(log.FieldDefs(), defs);
    // The counts are checked first; without that, a missed or extra row, such as the deleted
    // record, would index past the end.
    const std::vector<const TRow*> ordered = log.RowsInOrder();
    ASSERT_EQ(ordered.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t f = 0; f < defs.size(); ++f)
            EXPECT_EQ(ordered[r]->Values[f], ParseValue(rows[r][f], defs[f].Type))
                << "row " << r << " field " << defs[f].Name;
}

// Compares name, type, size and decimals position by position. A field out of order fails even if
// every field is present.
void ExpectFields(const TDbfTable& t, const Fields& fields) {
    ASSERT_EQ(t.Fields().size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TDbfField& f = t.Fields()[i];
        EXPECT_EQ(f.Name, fields[i].Name) << i;
        EXPECT_EQ(f.Type, fields[i].Type) << fields[i].Name;
        EXPECT_EQ(f.Size, fields[i].Size) << fields[i].Name;
        EXPECT_EQ(f.Decimals, fields[i].Decimals) << fields[i].Name;
    }
}

// Works on a copy; a name that matches nothing returns the layout unchanged.
Fields Renamed(Fields fields, const std::string& from, const std::string& to) {
    for (TDbfField& f : fields)
        if (f.Name == from)
            f.Name = to;
    return fields;
}

// Removes every field with that name from the copy.
Fields Without(Fields fields, const std::string& name) {
    std::erase_if(fields, [&](const TDbfField& f) { return f.Name == name; });
    return fields;
}

// Sets size and decimals on every field with that name in the copy.
Fields Resized(Fields fields, const std::string& name, int size, int decimals) {
    for (TDbfField& f : fields)
        if (f.Name == name) {
            f.Size = size;
            f.Decimals = decimals;
        }
    return fields;
}

// Each case differs from the current layout in a single respect. Only the current layout and its
// mixed-case names pass without a question; every other case must be asked about, and answering No
// must leave the file and the folder untouched.
TEST(OldLog, AsksOnlyWhenTheStructureIsOldAndNoLeavesTheFile) {
    // Names are compared without regard to case.
    Fields mixedCase = CurrentLayout;
    // Lowers every letter but the first, so "CALL" becomes "Call" and "TXNR" becomes "Txnr".
    for (TDbfField& f : mixedCase)
        std::transform(f.Name.begin() + 1, f.Name.end(), f.Name.begin() + 1,
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const struct {
        const char* what;
        Fields fields;
        bool current;
    } cases[] = {
        {"current", CurrentLayout, true},
        {"names in mixed case", mixedCase, true},
        {"old form", OldLayout, false},
        {"no TXNR", Without(CurrentLayout, "TXNR"), false},
        {"no PROP", Without(CurrentLayout, "PROP"), false},
        {"QRA for QTF", Renamed(CurrentLayout, "QTF", "QRA"), false},
        {"no DXNR", Without(CurrentLayout, "DXNR"), false},
        {"no NDX", Without(CurrentLayout, "NDX"), false},
        {"CALL 12", Resized(CurrentLayout, "CALL", 12, 0), false},
        {"CALL 16", Resized(CurrentLayout, "CALL", 16, 0), false},
        {"QRB without decimals", Resized(CurrentLayout, "QRB", 9, 0), false},
        {"GRID 5", Resized(CurrentLayout, "GRID", 5, 0), false},
    };
    for (const auto& c : cases) {
        // An empty table is enough for the check, because only the layout decides. With no rows,
        // the default deleted index 1 is not below 0, so nothing is marked.
        const fs::path file = WriteDbf(Fresh(c.what) / "LOG.dbf", c.fields, {});
        const std::string bytes = FileBytes(file);
        ScriptedDialogs dialogs;
        // One answer only: the second dialog is the Ok message, which takes no decision.
        dialogs.answers = {DlgResult::No};
        const TOldLogResult result = RestructureOldLog(file, dialogs);
        if (c.current) {
            EXPECT_EQ(result.Outcome, TOldLogOutcome::Current) << c.what;
            EXPECT_TRUE(dialogs.asked.empty()) << c.what;
        } else {
            EXPECT_EQ(result.Outcome, TOldLogOutcome::LeftAsIs) << c.what;
            ASSERT_EQ(dialogs.asked.size(), 2u) << c.what;
            EXPECT_EQ(dialogs.asked[0].text, AskRestructure);
            EXPECT_EQ(dialogs.asked[0].buttons, DlgButtons::YesNo);
            EXPECT_EQ(dialogs.asked[1].text, LeftAlone);
            EXPECT_EQ(dialogs.asked[1].buttons, DlgButtons::Ok);
        }
        // Comparing bytes proves the file was not rewritten, even in the cases where the question
        // was asked.
        EXPECT_EQ(FileBytes(file), bytes) << c.what;
        EXPECT_EQ(FilesIn(file.parent_path()), std::set<std::string>{"LOG.dbf"}) << c.what;
    }
}

// The refusal follows the Yes answer, so the field-count check comes after the question; that is
// why two dialogs are recorded.
TEST(OldLog, RefusesATableOfSeventeenFieldsAndRebuildsOneOfEighteen) {
    // The first 17 old fields, ending with QRB and lacking QRA.
    const Fields seventeen(OldLayout.begin(), OldLayout.begin() + 17);
    const fs::path refused = WriteDbf(Fresh("17") / "LOG.dbf", seventeen, OldRows);
    const std::string bytes = FileBytes(refused);
    ScriptedDialogs dialogs;
    dialogs.answers = {DlgResult::Yes};
    const TOldLogResult result = RestructureOldLog(refused, dialogs);
    EXPECT_EQ(result.Outcome, TOldLogOutcome::Refused);
    EXPECT_EQ(result.Error, NotALog);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].text, NotALog);
    EXPECT_EQ(dialogs.asked[1].kind, DlgKind::Error);
    EXPECT_EQ(FileBytes(refused), bytes);
    EXPECT_EQ(FilesIn(refused.parent_path()), std::set<std::string>{"LOG.dbf"});

    // Field 18 is there to be renamed; the four newer fields are added in record order.
    const Fields eighteen(OldLayout.begin(), OldLayout.begin() + 18);
    const fs::path rebuilt = WriteDbf(Fresh("18") / "LOG.dbf", eighteen, OldRows);
    ScriptedDialogs answers;
    // Yes to rebuilding, No to keeping the copy.
    answers.answers = {DlgResult::Yes, DlgResult::No};
    EXPECT_EQ(RestructureOldLog(rebuilt, answers).Outcome, TOldLogOutcome::Restructured);
    // The appended DXNR is expected with size 11, unlike the size 3 it has when it already exists
    // in CurrentLayout.
    Fields expected(CurrentLayout.begin(), CurrentLayout.begin() + 18);
    expected.push_back({"DXNR", N, 11, 0});
    expected.push_back({"NDX", C, 1, 0});
    expected.push_back({"TXNR", N, 11, 0});
    expected.push_back({"PROP", C, 5, 0});
    ExpectFields(TDbfTable::Open(rebuilt), expected);
}

TEST(OldLog, RestructuresAnOldLogAndKeepsOrRemovesThePreviousFile) {
    // Values of the rebuilt file: QRB now has three decimals, the new fields are blank.
    Rows rebuiltRows = OldRows;
    // Each row is padded to 22 values with blanks. A non-empty QRB gains three decimals, so "123"
    // becomes "123.000"; the short fourth row stays blank there.
    for (auto& row : rebuiltRows) {
        row.resize(CurrentLayout.size());
        if (!row[16].empty())
            row[16] += ".000";
    }
    const struct {
        const char* what;
        DlgResult keep;
        bool kesuExists; // an earlier "_Kesu.dbf" is never overwritten
        std::set<std::string> files;
        // File name of the kept copy inside the folder; an empty string means no copy should
        // exist.
        const char* copy;
    } cases[] = {
        {"keep", DlgResult::Yes, false, {"LOG.dbf", "LOG_Kesu.dbf"}, "LOG_Kesu.dbf"},
        {"remove", DlgResult::No, false, {"LOG.dbf"}, ""},
        {"keep over an earlier copy",
         DlgResult::Yes,
         true,
         {"LOG.dbf", "LOG_2.dbf", "LOG_Kesu.dbf"},
         "LOG_2.dbf"},
    };
    for (const auto& c : cases) {
        const fs::path folder = Fresh(c.what);
        const fs::path file = WriteOldLog(folder);
        const std::string original = FileBytes(file);
        // Distinct content, so that the test can tell the earlier file was not overwritten.
        if (c.kesuExists)
            std::ofstream(folder / "LOG_Kesu.dbf") << "earlier";
        ScriptedDialogs dialogs;
        dialogs.answers = {DlgResult::Yes, c.keep};
        const TOldLogResult result = RestructureOldLog(file, dialogs);

        EXPECT_EQ(result.Outcome, TOldLogOutcome::Restructured) << c.what;
        // Error is empty exactly when no earlier LOG_Kesu.dbf existed.
        EXPECT_EQ(result.Error.empty(), !c.kesuExists) << c.what << ": " << result.Error;
        ASSERT_EQ(dialogs.asked.size(), 2u) << c.what;
        EXPECT_EQ(dialogs.asked[0].text, AskRestructure);
        EXPECT_EQ(dialogs.asked[1].text, KeepCopy);
        EXPECT_EQ(dialogs.asked[1].title, "Vill du spara kopian?");
        EXPECT_EQ(dialogs.asked[1].buttons, DlgButtons::YesNo);
        EXPECT_EQ(FilesIn(folder), c.files) << c.what;
        // *c.copy is false only for the empty string, which stands for no copy, so an empty path
        // is expected.
        EXPECT_EQ(result.Copy, *c.copy ? folder / c.copy : fs::path()) << c.what;
        if (*c.copy) {
            EXPECT_EQ(FileBytes(folder / c.copy), original) << c.what;
        }
        if (c.kesuExists) {
            EXPECT_EQ(FileBytes(folder / "LOG_Kesu.dbf"), "earlier");
        }

        const TDbfTable rebuilt = TDbfTable::Open(file);
        ExpectFields(rebuilt, CurrentLayout);
        ASSERT_EQ(rebuilt.RecordCount(), rebuiltRows.size()) << c.what;
        for (std::size_t r = 0; r < rebuiltRows.size(); ++r) {
            EXPECT_EQ(rebuilt.Record(r), rebuiltRows[r]) << c.what << " record " << r;
            EXPECT_EQ(rebuilt.IsDeleted(r), r == DeletedRecord) << c.what << " record " << r;
        }

        TDM1 dm;
        // LoadOldLog returns an empty string on success and a message otherwise.
        ASSERT_EQ(LoadOldLog(dm, file), "") << c.what;
        ExpectLogRows(dm.Logg, OldLogRows);
        // Asked again, the rebuilt log is current.
        ScriptedDialogs again;
        // No answers are scripted, so any question here would fail; a rebuilt log must be
        // recognised as current.
        EXPECT_EQ(RestructureOldLog(file, again).Outcome, TOldLogOutcome::Current) << c.what;
        EXPECT_TRUE(again.asked.empty()) << c.what;
    }
}

// After No, the old layout still loads, with QTF taken from QRA, and reading leaves the file's
// bytes unchanged.
TEST(OldLog, LoadsALogLeftInTheOldForm) {
    const fs::path file = WriteOldLog(Fresh());
    const std::string bytes = FileBytes(file);
    ScriptedDialogs dialogs;
    dialogs.answers = {DlgResult::No};
    ASSERT_EQ(RestructureOldLog(file, dialogs).Outcome, TOldLogOutcome::LeftAsIs);
    TDM1 dm;
    ASSERT_EQ(LoadOldLog(dm, file), "");
    ExpectLogRows(dm.Logg, OldLogRows); // QTF from QRA
    EXPECT_EQ(FileBytes(file), bytes);
}

TEST(OldLog, LoadsEveryFieldOfACurrentLog) {
    // Every field is filled, with a fifteen-character call, a fractional QRB and a negative QTF.
    const Rows rows = {
        {"20261224", "1830",   "SM5ABCDEFGHIJKL",
         "599",      "JO99BM", "001",
         "599",      "80",     "",
         "",         "2",      "1",
         "JO89WK",   "80JO89", "CW",
         "3510000",  "123.45", "-1",
         "284",      "*",      "2",
         "AUR"},
    };
    // Passing rows.size() as the deleted index means no record is marked.
    const fs::path file = WriteDbf(Fresh() / "NEW.DBF", CurrentLayout, rows, rows.size());
    TDM1 dm;
    ASSERT_EQ(LoadOldLog(dm, file), "");
    // The date is expected in dashed form and QRB as "123,45", in the text form ParseValue is
    // given for the comparison.
    ExpectLogRows(dm.Logg, {{"2026-12-24", "1830",   "SM5ABCDEFGHIJKL",
                             "599",        "JO99BM", "001",
                             "599",        "80",     "",
                             "",           "2",      "1",
                             "JO89WK",     "80JO89", "CW",
                             "3510000",    "123,45", "-1",
                             "284",        "*",      "2",
                             "AUR"}});
}

// Every failure must give Failed, an error holding the listed text, and the same bytes and folder
// contents as before. asked counts the questions: one when the failure comes after AskRestructure,
// none when the header cannot even be read.
TEST(OldLog, AFailedRebuildLeavesTheOriginalLog) {
    const struct {
        const char* what;
        std::function<fs::path(const fs::path&)> write;
        std::size_t asked;
        const char* error;
    } cases[] = {
        {"a previous file already kept",
         [](const fs::path& folder) {
             const fs::path file = WriteOldLog(folder);
             // With LOG_2.dbf present, the rebuild fails after one question and names that file.
             std::ofstream(folder / "LOG_2.dbf") << "mine";
             return file;
         },
         1, "LOG_2.dbf finns redan"},
        {"a distance that is no number",
         [](const fs::path& folder) {
             Fields fields = OldLayout;
             // QRB is made a character field so that "långt" can be stored; the error must quote
             // that value.
             fields[16] = {"QRB", C, 5, 0};
             Rows rows = OldRows;
             rows[2][16] = "långt";
             return WriteDbf(folder / "LOG.dbf", fields, rows);
         },
         1, "långt"},
        {"a memo field",
         [](const fs::path& folder) {
             Fields fields = OldLayout;
             // An appended memo field, set only in the first row; the error must mention
             // "memofält".
             fields.push_back({"NOTE", TDbfFieldType::Memo, 10, 0});
             Rows rows = OldRows;
             rows[0].resize(fields.size());
             rows[0].back() = "anteckning";
             return WriteDbf(folder / "LOG.dbf", fields, rows);
         },
         1, "memofält"},
        {"not a dBase table",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             // Plain text, not a dBase table, so no question is asked and the error reports a
             // damaged header.
             std::ofstream(folder / "LOG.dbf") << "Date;Call\n";
             return folder / "LOG.dbf";
         },
         0, "LOG.dbf: damaged header"},
    };
    for (const auto& c : cases) {
        const fs::path folder = Fresh(c.what);
        const fs::path file = c.write(folder);
        const std::set<std::string> files = FilesIn(folder);
        const std::string bytes = FileBytes(file);
        ScriptedDialogs dialogs;
        const TOldLogResult result = RestructureOldLog(file, dialogs);
        EXPECT_EQ(result.Outcome, TOldLogOutcome::Failed) << c.what;
        // A substring check, because the full message may hold more than the listed text.
        EXPECT_NE(result.Error.find(c.error), std::string::npos) << c.what << ": " << result.Error;
        EXPECT_EQ(dialogs.asked.size(), c.asked) << c.what;
        EXPECT_EQ(FileBytes(file), bytes) << c.what;
        EXPECT_EQ(FilesIn(folder), files) << c.what;
    }
    // The pre-existing LOG_2.dbf from the first case must still hold its own content after the
    // loop.
    EXPECT_EQ(FileBytes(TestFolder("a previous file already kept") / "LOG_2.dbf"), "mine");
}

// LoadOldLog is tried from Browse, Edit and Insert states. Success must replace the log, return to
// Browse and keep the filter active; failure must leave the state, the current call, the record
// count and both posted rows as they were.
TEST(OldLog, LoadingFromEveryEditStateReplacesTheLogOrLeavesItAsItWas) {
    const fs::path folder = Fresh();
    const fs::path good = WriteOldLog(folder);
    Fields textPoints = OldLayout;
    // PO is made a character field so that "två" can be stored in record index 3, which the error
    // reports as post 4.
    textPoints[10] = {"PO", C, 3, 0};
    Rows badPoints = OldRows;
    // The short fourth row is padded so that index 10, PO, exists.
    badPoints[3].resize(11);
    badPoints[3][10] = "två";
    const fs::path bad = WriteDbf(folder / "BAD.dbf", textPoints, badPoints);
    // Only the first 40 bytes of a valid file, too few for a complete header.
    std::ofstream(folder / "CUT.dbf") << std::string(FileBytes(good)).substr(0, 40);

    enum class From { Browse, Edit, Insert };
    const struct {
        const char* name;
        fs::path file;
        const char* error;
    } loads[] = {
        {"old log", good, ""},
        {"value no number", bad, "BAD.dbf: post 4, fält PO: \"två\" är inget giltigt värde"},
        {"cut file", folder / "CUT.dbf", "CUT.dbf: damaged header"},
    };
    for (const From from : {From::Browse, From::Edit, From::Insert}) {
        for (const auto& load : loads) {
            // The state appears as its enum number, 0 to 2, in failure messages.
            const std::string where =
                std::string(load.name) + " from " + std::to_string(static_cast<int>(from));
            TDM1 dm;
            dm.CreateLogTable();
            // Two posted rows; a failed load must leave RowCount at 2.
            for (const char* call : {"SM5ABC", "SM1OLD"}) {
                ASSERT_TRUE(dm.Logg.Append());
                ASSERT_TRUE(dm.Logg.SetText("Call", call));
                ASSERT_TRUE(dm.Logg.Post());
            }
            // After a successful load this filter must still be active, with exactly one matching
            // record.
            dm.DU.SetFilter({{"Call", "SM5ABC"}});
            // The edit and the insert are left unposted, so the load starts from the Edit or
            // Insert state.
            if (from == From::Edit) {
                dm.Logg.MoveTo(0);
                dm.Logg.Edit();
                dm.Logg.SetText("Call", "SM5ZZZ");
            } else if (from == From::Insert) {
                dm.Logg.Append();
                dm.Logg.SetText("Call", "SM9NEW");
            }
            // A snapshot taken just before loading, compared after a failed load.
            const TDataSetState state = dm.Logg.State();
            const std::string call = dm.Logg.Text("Call");
            const int rows = dm.Logg.RecordCount();

            const std::string error = LoadOldLog(dm, load.file);
            if (*load.error == '\0') {
                EXPECT_EQ(error, "") << where;
                EXPECT_EQ(dm.Logg.State(), TDataSetState::Browse) << where;
                ExpectLogRows(dm.Logg, OldLogRows);
                EXPECT_TRUE(dm.DU.Active()) << where;
                EXPECT_EQ(dm.DU.RecordCount(), 1) << where;
            } else {
                // rfind with position 0 checks that the error starts with the expected text.
                EXPECT_EQ(error.rfind(load.error, 0), 0u) << where << ": " << error;
                EXPECT_EQ(dm.Logg.State(), state) << where;
                EXPECT_EQ(dm.Logg.Text("Call"), call) << where;
                EXPECT_EQ(dm.Logg.RecordCount(), rows) << where;
                EXPECT_EQ(dm.Logg.RowCount(), 2u) << where;
            }
        }
    }
}

// The system's temporary folder while it lives.
class TempFolderSetting {
public:
    // Saves any current TMPDIR and then points it at the folder, replacing the old value.
    explicit TempFolderSetting(const fs::path& folder) {
        if (const char* value = std::getenv("TMPDIR"))
            previous_ = value;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    // Restores the saved value, or removes the variable if there was none, so later tests see the
    // environment as before.
    ~TempFolderSetting() {
        if (previous_)
            ::setenv("TMPDIR", previous_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    // Empty when TMPDIR was unset, so the destructor unsets it rather than setting it to an empty
    // string.
    std::optional<std::string> previous_;
};

// TMPDIR points at an empty scratch folder, so anything ImportOldLog leaves in the temporary
// folder would show up in the final emptiness check.
TEST(OldLog, ImportWritesTheBinaryLogAndLeavesTheDbaseLog) {
    const fs::path folder = Fresh();
    const fs::path scratch = folder / "tmp";
    fs::create_directories(scratch);
    const TempFolderSetting temp(scratch);

    const fs::path file = WriteOldLog(folder / "logs");
    const std::string bytes = FileBytes(file);
    // Success returns an empty string, writes LOG.bin beside the source and leaves the dBase
    // file's bytes unchanged.
    EXPECT_EQ(ImportOldLog(file, folder / "logs" / "LOG.bin"), "");
    EXPECT_EQ(FileBytes(file), bytes);
    EXPECT_EQ(FilesIn(folder / "logs"), (std::set<std::string>{"LOG.bin", "LOG.dbf"}));
    TMemTable log;
    ASSERT_EQ(ReadLogFile(log, folder / "logs" / "LOG.bin"), "");
    ExpectLogRows(log, OldLogRows);

    const Fields seventeen(OldLayout.begin(), OldLayout.begin() + 17);
    const fs::path refused = WriteDbf(folder / "short" / "LOG.dbf", seventeen, OldRows);
    // A table with the wrong field count is refused with the same text as the dialog, and no
    // output file appears.
    EXPECT_EQ(ImportOldLog(refused, folder / "short" / "LOG.bin"), NotALog);
    // For a missing source, the error must name the file, and no output may be created.
    const std::string missing = ImportOldLog(folder / "none.dbf", folder / "none.bin");
    EXPECT_NE(missing.find("none.dbf"), std::string::npos) << missing;
    EXPECT_EQ(FilesIn(folder / "short"), std::set<std::string>{"LOG.dbf"});
    EXPECT_FALSE(fs::exists(folder / "none.bin"));
    // Nothing is left behind in the temporary folder.
    EXPECT_TRUE(fs::is_empty(scratch));
}

} // namespace
} // namespace tarvo::test
