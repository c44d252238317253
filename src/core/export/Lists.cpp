/*
 * Builds the log's exports as lists of lines: a CSV file and a fixed-column QSO list, either plain
 * or wrapped for HTML. Each menu command checks that the log is open and not empty, asks for a
 * path through the save dialog, then hands the lines to WriteTextLines, which encodes and writes
 * them. A write error is shown in a box and returned as WriteFailed. Field indices are looked up
 * by name once per export, and a missing field (index -1) gives empty cells through CellText. Rows
 * are read by record number, and the cursor is moved to the last row only after a successful
 * write.
 */
#include "export/Lists.h"

#include "export/TextFile.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <array>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

// The CSV columns, in the file's order.
constexpr std::array<std::string_view, 12> CsvFields{"Date",  "UTC",   "Call",  "Band",
                                                     "Mode",  "RstSe", "NumSe", "MsgSe",
                                                     "RstRe", "NumRe", "MsgRe", "Frq"};

// Written as the column header of the text list, between the own-call line and the first rule of
// hyphens.
constexpr std::string_view ListHeader =
    "Date       Mo Ba  UTC  Call             Sent          Received     Mu    Po ";
// Only the HTML form writes this line and HtmlLastLine; PRE keeps the list's blanks so the columns
// stay aligned in a browser.
constexpr std::string_view HtmlFirstLine = R"(<HTML><BODY><PRE><FONT FACE="COURIER">)";
constexpr std::string_view HtmlLastLine = "</FONT></PRE></BODY></HTML>";

// Counts characters as UTF-8 code points, so a multibyte character is never split. It skips the
// bytes Utf8Left gives for the first length - count characters. Example: "   12" (five characters)
// with count 4 drops one blank, giving "  12".
std::string Utf8Right(const std::string& text, std::size_t count) {
    const std::size_t length = Utf8Length(text);
    if (length <= count)
        return text;
    return text.substr(Utf8Left(text, length - count).size());
}

// Appends blanks up to width characters, counted with Utf8Length; a longer text is returned whole,
// never cut.
std::string PadRight(std::string text, std::size_t width) {
    const std::size_t length = Utf8Length(text);
    if (length < width)
        text.append(width - length, ' ');
    return text;
}

// The list's fields by name, looked up once per export.
struct ListFields {
    // Each index is whatever FieldIndex returns, so a missing field keeps -1 and its column comes
    // out empty through CellText.
    explicit ListFields(const TDataSet& log)
        : Date(log.FieldIndex("Date")), Mode(log.FieldIndex("Mode")), Band(log.FieldIndex("Band")),
          Utc(log.FieldIndex("UTC")), Call(log.FieldIndex("Call")), RstSe(log.FieldIndex("RstSe")),
          NumSe(log.FieldIndex("NumSe")), MsgSe(log.FieldIndex("MsgSe")),
          RstRe(log.FieldIndex("RstRe")), NumRe(log.FieldIndex("NumRe")),
          MsgRe(log.FieldIndex("MsgRe")), Mu(log.FieldIndex("Mu")), Po(log.FieldIndex("Po")) {}
    int Date, Mode, Band, Utc, Call, RstSe, NumSe, MsgSe, RstRe, NumRe, MsgRe, Mu, Po;
};

// One row of the list, read from record r. Date, UTC, the RST cells, the sent message and Po are
// written as stored; Mode, Band and Call are trimmed first.
std::string ListLine(const TDataSet& log, int r, const ListFields& f) {
    const auto cell = [&](int field) { return CellText(log, r, field); };
    // A number right-aligned in four; an empty one gives three blanks.
    const auto number = [&](int field) { return Utf8Right("   " + cell(field), 4); };
    std::string line = cell(f.Date) + " ";
    line += Trim(cell(f.Mode)) + " ";
    // The band gets an "m" appended, so a stored "20" is written as "20m".
    line += Trim(cell(f.Band)) + "m" + " ";
    line += cell(f.Utc) + " ";
    // A call of twelve characters or more is written whole and shifts the rest.
    line += PadRight(Trim(cell(f.Call)), 12);
    line += cell(f.RstSe) + " " + number(f.NumSe) + " ";
    line += cell(f.MsgSe) + "   ";
    line += cell(f.RstRe) + " " + number(f.NumRe) + " ";
    // Three blanks are appended before the cut to six characters, so a received message of three
    // or more characters fills exactly six, while "AB" gives the five characters "AB   ".
    line += Utf8Left(cell(f.MsgRe) + "   ", 6) + " ";
    // Seven blanks before the cut make Mu exactly six characters whatever its length; for example
    // "12" becomes "12" followed by four blanks.
    line += Utf8Left(cell(f.Mu) + "       ", 6) + " ";
    line += cell(f.Po) + " ";
    return line;
}

// Shows the writer's error text in an error box with only an OK button.
void ReportWriteError(Dialogs& dialogs, const std::string& error) {
    dialogs.message(error, DlgKind::Error, DlgButtons::Ok);
}

// Shared by the ASCII and HTML commands, where html picks the filter and the extension. A refusal,
// a cancelled dialog or a failed write each return before the cursor is touched.
TListResult SaveTextList(TDataSet& log, const TLogg& L, Dialogs& dialogs, bool html) {
    if (!SourceReady(log, dialogs))
        return TListResult::Refused;
    const auto path =
        html ? ChooseExportFile(dialogs, L, "HTM fil (*.htm)|*.htm", SaveDialog1Title, ".htm")
             : ChooseExportFile(dialogs, L, "Textfil (*.txt)|*.txt", SaveDialog1Title, ".txt");
    if (!path)
        return TListResult::Cancelled;
    // The writer returns empty text on success; any other text is the failure to show.
    if (const std::string error = WriteTextList(*path, log, L.OwnCall, html); !error.empty()) {
        ReportWriteError(dialogs, error);
        return TListResult::WriteFailed;
    }
    // Reached only after a successful write. The lines are built by record number, so moving the
    // cursor changes nothing in the file.
    log.Last();
    return TListResult::Saved;
}

// RFC 4180: a value with the separator, a quote or a line break goes in quotes, its
// quotes doubled.
std::string CsvValue(const std::string& value) {
    // Fast path: a value without a comma, quote, CR or LF is written unchanged.
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string quoted = "\"";
    // Each quote is doubled inside the surrounding quotes, so a"b is written as "a""b".
    for (const char c : value) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

} // namespace

// Indices are resolved once, in the CsvFields order. A missing column still takes its place, so
// every row has twelve values and eleven commas.
std::vector<std::string> CsvLines(const TDataSet& log, std::string_view versionText) {
    std::array<int, CsvFields.size()> fields{};
    for (std::size_t i = 0; i < CsvFields.size(); ++i)
        fields[i] = log.FieldIndex(CsvFields[i]);
    std::vector<std::string> lines;
    // The extra slot is for the program line written first.
    lines.reserve(static_cast<std::size_t>(log.RecordCount()) + 1);
    lines.push_back("! Tarvo " + std::string(versionText) + " log file CSV export");
    for (int r = 0; r < log.RecordCount(); ++r) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                line += ',';
            line += CsvValue(CellText(log, r, fields[i]));
        }
        // Each data line ends with a semicolon after its last value; the program line does not.
        lines.push_back(line + ";");
    }
    return lines;
}

// Order: the HTML opening line (HTML only), the own call, the header, a rule, one line per row, a
// rule, the own call again, and the HTML closing line (HTML only).
std::vector<std::string> TextListLines(const TDataSet& log, std::string_view ownCall, bool html) {
    const ListFields fields(log);
    const std::string hyphens(76, '-');
    std::vector<std::string> lines;
    // Seven is the most lines besides the rows, which is the count when html is true.
    lines.reserve(static_cast<std::size_t>(log.RecordCount()) + 7);
    if (html)
        lines.emplace_back(HtmlFirstLine);
    lines.emplace_back(ownCall);
    lines.emplace_back(ListHeader);
    lines.push_back(hyphens);
    // In the HTML form a value may not be read as markup.
    for (int r = 0; r < log.RecordCount(); ++r)
        lines.push_back(html ? MarkupEscaped(ListLine(log, r, fields)) : ListLine(log, r, fields));
    lines.push_back(hyphens);
    lines.emplace_back(ownCall);
    if (html)
        lines.emplace_back(HtmlLastLine);
    return lines;
}

// Builds every CSV line in memory before anything is written.
std::string WriteCsvFile(const fs::path& path, const TDataSet& log, std::string_view versionText) {
    return WriteTextLines(path, CsvLines(log, versionText));
}

std::string WriteTextList(const fs::path& path, const TDataSet& log, std::string_view ownCall,
                          bool html) {
    return WriteTextLines(path, TextListLines(log, ownCall, html));
}

// ValueText formats the cell according to the field's type from the table's field definitions, so
// dates come out as the grid shows them.
std::string CellText(const TDataSet& log, int recNo, int field) {
    if (field < 0)
        return {};
    return ValueText(log.CellValue(recNo, field),
                     log.Table().FieldDefs()[static_cast<std::size_t>(field)].Type);
}

// The closed-log check comes first, so a closed log never reaches RecordCount.
bool SourceReady(const TDataSet& log, Dialogs& dialogs) {
    if (!log.Active()) {
        dialogs.message("Källfilen är inte öppen", DlgKind::Information, DlgButtons::Ok, "OK");
        return false;
    }
    if (log.RecordCount() == 0) {
        dialogs.message("Källfilen är tom", DlgKind::Information, DlgButtons::Ok, "OK");
        return false;
    }
    return true;
}

// Proposes the log file's own name with the export's extension, in the log's folder. When the log
// name has no folder, AppFolder/Loggar is offered instead; for example, "test.log" is proposed as
// "test.txt" there.
std::optional<fs::path> ChooseExportFile(Dialogs& dialogs, const TLogg& L, std::string_view filter,
                                         std::string_view title, std::string_view extension) {
    fs::path proposal = fs::path(L.LogFileName).filename();
    proposal.replace_extension(extension);
    fs::path folder = fs::path(L.LogFileName).parent_path();
    if (folder.empty())
        folder = fs::path(L.AppFolder) / "Loggar";
    const auto chosen =
        dialogs.saveFileName(folder, filter, extension.substr(1), title, proposal.string());
    if (!chosen)
        return std::nullopt;
    // The extension is replaced whatever the user typed, so "lista.doc" saved from the HTML
    // command becomes "lista.htm".
    return fs::path(*chosen).replace_extension(extension);
}

// Uses its own warning boxes and title rather than SourceReady, but otherwise follows the same
// order as SaveTextList: checks, dialog, write, then the cursor moves.
TListResult CSV2Click(TDataSet& log, const TLogg& L, Dialogs& dialogs) {
    if (!log.Active()) {
        dialogs.message("Loggfilen är inte öppen!", DlgKind::Warning, DlgButtons::Ok);
        return TListResult::Refused;
    }
    if (log.RecordCount() == 0) {
        dialogs.message("Loggfilen är tom!", DlgKind::Warning, DlgButtons::Ok);
        return TListResult::Refused;
    }
    // The dialog's own title comes back by itself: the title is passed per call.
    const auto path = ChooseExportFile(dialogs, L, "Tarvo Kommaseparerad fil (*.csv)|*.csv",
                                       "Spara till CSV fil", ".csv");
    if (!path)
        return TListResult::Cancelled;
    // The version text goes only into the CSV program line.
    if (const std::string error = WriteCsvFile(*path, log, L.VersionText); !error.empty()) {
        ReportWriteError(dialogs, error);
        return TListResult::WriteFailed;
    }
    log.Last();
    return TListResult::Saved;
}

TListResult ASCII2Click(TDataSet& log, const TLogg& L, Dialogs& dialogs) {
    return SaveTextList(log, L, dialogs, false);
}

// Same flow as ASCII2Click, but each row is markup-escaped and the list is wrapped in the HTML
// lines.
TListResult HTML1Click(TDataSet& log, const TLogg& L, Dialogs& dialogs) {
    return SaveTextList(log, L, dialogs, true);
}

} // namespace tarvo
