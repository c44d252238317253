/*
 * Checks the list exports of a log table: the CSV file, the fixed-column text list and its HTML
 * form, each compared byte for byte with a fixture file, and the commands that check the source
 * table, ask for a file name through scripted dialogs and write the file. Each test builds its own
 * ListLog, so the edits one test makes never reach another. CsvLines and TextListLines are also
 * called directly, where a whole-file comparison would hide a single rule such as quoting, markup
 * escaping or a shifted column.
 */
#include "export/Lists.h"

#include "logstore/TDM1.h"
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// Expected files sit in the formats folder under the directory named by the TARVO_FIXTURES_DIR
// macro, and each export is compared with the file of the same name there.
const fs::path Fixtures = fs::path(TARVO_FIXTURES_DIR) / "formats";

// Three QSOs with calls of 6, 12 and 14 characters, short and empty numbers, a message
// with a Swedish letter and empty fields.
struct ListLog {
    // The table must exist before a row is appended, and the folder before any test writes into
    // it. Only the stem of the log file name is used here: the commands build their proposed name
    // from it, as SM5XYZ-MT-CW.csv.
    ListLog() {
        dm.CreateLogTable();
        L.OwnCall = "SM5XYZ";
        L.VersionText = "Ver 0.981 - 12 Januari 2008";
        L.LogFileName = (TestFolder() / "SM5XYZ-MT-CW.bin").string();
        fs::create_directories(TestFolder());
        Add({{"Date", "2026-12-24"},
             {"UTC", "1830"},
             {"Call", "SM5ABC"},
             {"RstSe", "599"},
             {"NumSe", "001"},
             {"MsgSe", "JO89WK"},
             {"RstRe", "579"},
             {"NumRe", "002"},
             {"MsgRe", "JO99BM"},
             {"Band", "80"},
             {"Mode", "CW"},
             {"Frq", "3510000"},
             {"Po", "2"},
             {"Mu", "JO99"}});
        Add({{"Date", "2026-12-24"},
             {"UTC", "1840"},
             {"Call", "OH0/SM6XYZ/P"},
             {"RstSe", "59"},
             {"NumSe", "12"},
             {"MsgSe", "JO89WK"},
             {"RstRe", "57"},
             {"NumRe", "1234"},
             {"MsgRe", "Umeå"},
             {"Band", "40"},
             {"Mode", "PH"},
             {"Frq", "7050000"},
             {"Po", "0"}});
        // This row sets no sent or received number and no messages, so those columns stay empty in
        // every export. The band text keeps its leading zero.
        Add({{"Date", "2026-12-25"},
             {"UTC", "0905"},
             {"Call", "OH0/SM6XYZ/QRP"},
             {"RstSe", "599"},
             {"RstRe", "599"},
             {"Band", "07"},
             {"Mode", "CW"},
             {"Frq", "432100000"},
             {"Po", "12"},
             {"Mu", "KP20"}});
        // Leaves the cursor on row 0, so the command tests can tell a cursor that was left alone
        // from one that walked the rows.
        dm.Logg.First();
    }
    // Appends one row, sets each listed field from its text and posts it. Fields that are not
    // listed are never set.
    void Add(std::initializer_list<std::pair<const char*, const char*>> fields) {
        dm.Logg.Append();
        for (const auto& [name, value] : fields)
            dm.Logg.SetText(name, value);
        dm.Logg.Post();
    }
    // dm owns the table under test as dm.Logg. dialogs records every message and file prompt, and
    // it hands out the names queued in dialogs.files.
    TDM1 dm;
    TLogg L;
    ScriptedDialogs dialogs;
};

TEST(Lists, CsvFileIsTheGoldenFile) {
    ListLog log;
    const fs::path file = TestFolder() / "list.csv";

    // The writer returns an empty string on success.
    ASSERT_EQ(WriteCsvFile(file, log.dm.Logg, log.L.VersionText), "");

    EXPECT_EQ(FileBytes(file), FileBytes(Fixtures / "list.csv"));
    // Twelve values, eleven commas and a closing semicolon on every QSO line, empty
    // values included.
    const std::vector<std::string> lines = CsvLines(log.dm.Logg, log.L.VersionText);
    // One line comes before the three QSO lines, so the loop starts at 1.
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(std::ranges::count(lines[i], ','), 11);
        // find returns the first semicolon, so this also proves that no earlier value holds one.
        EXPECT_EQ(lines[i].find(';'), lines[i].size() - 1);
    }
}

// A reader of RFC 4180 splits the line into the values that were written.
std::vector<std::string> Rfc4180Values(std::string_view line) {
    // Starts with one empty value, so a line without commas gives one value and an empty line
    // gives one empty value.
    std::vector<std::string> values(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a doubled quote stands for one quote, and i skips the second. Example: the
        // field """7" opens quotes, adds one quote for the pair, adds 7, then closes, which gives
        // "7.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            values.back() += '"';
            ++i;
        } else if (c == '"') {
            // A lone quote only opens or closes a quoted stretch and is never kept in the value.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            // Only an unquoted comma ends a value, so "A,B" stays one value.
            values.emplace_back();
        } else {
            values.back() += c;
        }
    }
    return values;
}

TEST(Lists, CsvQuotesValuesThatHoldTheSeparatorOrAQuote) {
    ListLog log;
    log.dm.Logg.First();
    log.dm.Logg.Edit();
    log.dm.Logg.SetText("MsgRe", "A,B");
    log.dm.Logg.SetText("NumRe", "\"7");
    log.dm.Logg.Post();
    const std::vector<std::string> lines = CsvLines(log.dm.Logg, log.L.VersionText);
    const std::string& line = lines.at(1);
    ASSERT_EQ(line.back(), ';');
    // The closing semicolon is cut off before splitting, so it does not end up in the twelfth
    // value.
    const std::vector<std::string> values = Rfc4180Values(line.substr(0, line.size() - 1));
    // Exactly twelve values show that neither the comma in A,B nor the quote split or merged a
    // field.
    ASSERT_EQ(values.size(), 12u) << line;
    EXPECT_NE(std::ranges::find(values, "A,B"), values.end()) << line;
    EXPECT_NE(std::ranges::find(values, "\"7"), values.end()) << line;
}

TEST(Lists, TextAndHtmlListsAreTheGoldenFiles) {
    ListLog log;
    const fs::path text = TestFolder() / "list.txt";
    const fs::path html = TestFolder() / "list.htm";

    ASSERT_EQ(WriteTextList(text, log.dm.Logg, log.L.OwnCall, false), "");
    ASSERT_EQ(WriteTextList(html, log.dm.Logg, log.L.OwnCall, true), "");

    EXPECT_EQ(FileBytes(text), FileBytes(Fixtures / "list.txt"));
    EXPECT_EQ(FileBytes(html), FileBytes(Fixtures / "list.htm"));
    // The HTML file is the text list with one line before and one after.
    const std::string htmlBytes = FileBytes(html);
    // Both wrapper lines end in CRLF, like the list lines between them.
    EXPECT_EQ(htmlBytes, "<HTML><BODY><PRE><FONT FACE=\"COURIER\">\r\n" + FileBytes(text) +
                             "</FONT></PRE></BODY></HTML>\r\n");
}

TEST(Lists, ACallOfTwelveCharactersOrMoreShiftsTheRestOfItsLine) {
    ListLog log;
    const std::vector<std::string> lines = TextListLines(log.dm.Logg, log.L.OwnCall, false);
    ASSERT_EQ(lines.size(), 8u);
    // The sent report starts right after the call column of 12, or after a longer call.
    EXPECT_EQ(lines[3].substr(23, 15), "SM5ABC      599");
    // A call of exactly 12 characters fills its column, so the report follows with no space. A
    // call of 14 characters pushes the rest of the line two characters to the right.
    EXPECT_EQ(lines[4].substr(23, 14), "OH0/SM6XYZ/P59");
    EXPECT_EQ(lines[5].substr(23, 17), "OH0/SM6XYZ/QRP599");
}

// A value that looks like markup is shown as itself in the HTML list, not read as markup.
TEST(Lists, HtmlListEscapesMarkup) {
    ListLog log;
    TMemTable& rows = log.dm.Logg;
    rows.First();
    rows.Edit();
    rows.SetText("MsgRe", "<B>&");
    rows.Post();
    const std::vector<std::string> html = TextListLines(rows, log.L.OwnCall, true);
    const std::vector<std::string> text = TextListLines(rows, log.L.OwnCall, false);
    EXPECT_NE(text[3].find("<B>&"), std::string::npos);
    EXPECT_NE(html[4].find("&lt;B&gt;&amp;"), std::string::npos);
    EXPECT_EQ(html[4].find("<B>"), std::string::npos);
}

TEST(Lists, CsvCommandChecksTheLogAndOffersItsName) {
    TDM1 closed;
    ListLog log;
    // A TDM1 whose table was never created is refused before any file prompt.
    EXPECT_EQ(CSV2Click(closed.Logg, log.L, log.dialogs), TListResult::Refused);
    closed.CreateLogTable();
    // Once the table is created but still empty, the command is refused again with a second,
    // warning-kind message.
    EXPECT_EQ(CSV2Click(closed.Logg, log.L, log.dialogs), TListResult::Refused);
    ASSERT_EQ(log.dialogs.asked.size(), 2u);
    EXPECT_EQ(log.dialogs.asked[0].text, "Loggfilen är inte öppen!");
    EXPECT_EQ(log.dialogs.asked[1].text, "Loggfilen är tom!");
    EXPECT_EQ(log.dialogs.asked[1].kind, DlgKind::Warning);
    EXPECT_TRUE(log.dialogs.fileTitles.empty());

    // No file name is queued, so the save prompt is cancelled and nothing is written. The cursor
    // stays on row 0.
    EXPECT_EQ(CSV2Click(log.dm.Logg, log.L, log.dialogs), TListResult::Cancelled);
    EXPECT_EQ(log.dm.Logg.RecNo(), 0);

    // The name has no extension, and the command adds .csv, as the check on utdrag.csv shows.
    log.dialogs.files.push_back((TestFolder() / "utdrag").string());
    EXPECT_EQ(CSV2Click(log.dm.Logg, log.L, log.dialogs), TListResult::Saved);
    EXPECT_EQ(log.dialogs.fileTitles.back(), "Spara till CSV fil");
    EXPECT_EQ(log.dialogs.fileFilters.back(), "Tarvo Kommaseparerad fil (*.csv)|*.csv");
    EXPECT_EQ(log.dialogs.fileProposals.back(), "SM5XYZ-MT-CW.csv");
    EXPECT_EQ(FileBytes(TestFolder() / "utdrag.csv"), FileBytes(Fixtures / "list.csv"));
    EXPECT_EQ(log.dm.Logg.RecNo(), 2); // the walk ends on the last row
}

TEST(Lists, AsciiAndHtmlCommandsCheckTheSourceAndForceTheirExtension) {
    struct Case {
        // ASCII2Click and HTML1Click share this signature, so one loop runs both.
        TListResult (*command)(TDataSet&, const TLogg&, Dialogs&);
        const char* filter;
        const char* extension;
    };
    const Case cases[] = {{ASCII2Click, "Textfil (*.txt)|*.txt", ".txt"},
                          {HTML1Click, "HTM fil (*.htm)|*.htm", ".htm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        ListLog log;
        TDM1 source;
        // The source table is refused first uncreated and then empty, with the source-file
        // messages instead of the log-file ones.
        EXPECT_EQ(c.command(source.Logg, log.L, log.dialogs), TListResult::Refused);
        source.CreateLogTable();
        EXPECT_EQ(c.command(source.Logg, log.L, log.dialogs), TListResult::Refused);
        ASSERT_EQ(log.dialogs.asked.size(), 2u);
        EXPECT_EQ(log.dialogs.asked[0].text, "Källfilen är inte öppen");
        EXPECT_EQ(log.dialogs.asked[1].text, "Källfilen är tom");
        EXPECT_EQ(log.dialogs.asked[1].title, "OK");
        EXPECT_TRUE(log.dialogs.fileTitles.empty());

        EXPECT_EQ(c.command(log.dm.Logg, log.L, log.dialogs), TListResult::Cancelled);
        // The queued name ends in .csv. Each command still writes under its own extension, and no
        // .csv file appears.
        log.dialogs.files.push_back((TestFolder() / "lista.csv").string());
        EXPECT_EQ(c.command(log.dm.Logg, log.L, log.dialogs), TListResult::Saved);
        // Both commands use the shared SaveDialog1Title, and only the filter and the extension
        // differ between them.
        EXPECT_EQ(log.dialogs.fileTitles.back(), SaveDialog1Title);
        EXPECT_EQ(log.dialogs.fileFilters.back(), c.filter);
        EXPECT_EQ(log.dialogs.fileProposals.back(), std::string("SM5XYZ-MT-CW") + c.extension);
        EXPECT_FALSE(fs::exists(TestFolder() / "lista.csv"));
        EXPECT_EQ(FileBytes(TestFolder() / ("lista" + std::string(c.extension))),
                  FileBytes(Fixtures / ("list" + std::string(c.extension))));
        EXPECT_EQ(log.dm.Logg.RecNo(), 2);
    }
}

} // namespace
} // namespace tarvo::test
