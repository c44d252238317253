/*
 * Checks and reads a report definition: an HTML file whose body holds exactly one table of class
 * rader, with literal text and {Name} placeholders around it. Parse locates the body and the row
 * table with a small tag scanner (NextTag, TagAt, Attribute) that works on offsets into the
 * original bytes. ReadTemplate then splits the text before and after the table into page-name
 * templates, and ReadColumns turns the table's title row and cell row into columns. Every broken
 * rule throws a Refusal that carries the finished message, and ParseReportDefinition turns it into
 * an error result, so no partial definition is returned.
 */
#include "reports/ReportDefinition.h"

#include "platform/WholeFile.h"
#include "reports/ReportPage.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <array>

namespace tarvo {

namespace {

// The names a row-table cell may use; ReadTemplate refuses each of them in the text around the
// table.
constexpr std::array<std::string_view, 23> RowNames{
    "Nr",   "Date",  "UTC",   "Call", "RstSe", "MsgSe", "NumSe", "RstRe",
    "Band", "NumRe", "MsgRe", "Po",   "Mul",   "Grid",  "Mu",    "Mode",
    "Frq",  "QRB",   "QTF",   "DxNr", "NDx",   "TxNr",  "Prop"};

// The names the text around the table may use; inside a cell they are refused as out of place.
constexpr std::array<std::string_view, 11> PageNames{
    "Contest", "OwnCall",   "OwnLocator", "LogFile", "Version", "AntalQSO",
    "Poang",   "Multiplar", "Rutor",      "Bonus",   "Resultat"};

// The file is too broken to read; the message names it.
struct Refusal {
    // The whole message, already naming the file; it is shown as it stands.
    std::string Text;
};

// Begin and End are offsets into the string_view that was scanned, and Attributes views into it
// too, so a Tag means nothing apart from that text.
struct Tag {
    std::size_t Begin = 0; // at "<"
    std::size_t End = 0;   // past ">"
    std::string Name;      // lower case
    bool Closing = false;
    // Everything between the name and the '>', including the '/' of a self-closing tag.
    std::string_view Attributes;
};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The characters of tag, attribute and placeholder names; placeholders must also begin with a
// letter.
bool IsNameChar(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Only ASCII letters are lowered, so the bytes of UTF-8 letters pass through unchanged.
std::string AsciiLower(std::string_view s) {
    std::string lower(s);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Whether a tag's name begins after the "<" at `at`.
bool OpensTag(std::string_view text, std::size_t at) {
    // The at + 1 < size guard keeps a '<' at the very end from reading past the text. For "</td>"
    // at 0, nameAt is 2.
    const std::size_t nameAt = at + (at + 1 < text.size() && text[at + 1] == '/' ? 2 : 1);
    return text[at] == '<' && nameAt < text.size() && IsAsciiLetter(text[nameAt]);
}

// The element tag that begins at `at`, if one does.
std::optional<Tag> TagAt(std::string_view text, std::size_t at) {
    if (!OpensTag(text, at))
        return std::nullopt;
    // Reading at + 1 is safe here, because OpensTag found a letter at or after it.
    const bool closing = text[at + 1] == '/';
    const std::size_t nameAt = at + (closing ? 2 : 1);
    std::size_t nameEnd = nameAt;
    // The name stops at the first character that is not a name character, so "<td width=5>" gives
    // the name "td" and the attributes " width=5".
    while (nameEnd < text.size() && IsNameChar(text[nameEnd]))
        ++nameEnd;
    // The first '>' after the name ends the tag.
    const std::size_t close = text.find('>', nameEnd);
    if (close == std::string_view::npos)
        return std::nullopt;
    return Tag{at, close + 1, AsciiLower(text.substr(nameAt, nameEnd - nameAt)), closing,
               text.substr(nameEnd, close - nameEnd)};
}

// The next element tag at or after `from`; comments, declarations and a "<" that opens no
// tag are passed over. A tag or comment left open ends the search.
std::optional<Tag> NextTag(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find('<', from); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        // A comment may hold '<' and even tags, so its whole span is skipped. A comment that is
        // never closed ends the search.
        if (text.compare(at, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos)
                return std::nullopt;
            // at is set to the '>' of "-->", so the loop's find from at + 1 resumes just past the
            // comment.
            at = end + 2;
            continue;
        }
        if (std::optional<Tag> tag = TagAt(text, at))
            return tag;
        // find searched to the end, so this '<' has no '>' anywhere after it, and no later tag can
        // close either. Other '<', as in "<!DOCTYPE" or "a < b", are passed over.
        if (OpensTag(text, at)) // without a ">" after it, nor has any later one
            return std::nullopt;
    }
    return std::nullopt;
}

// An attribute's value ("class=rader", quoted or not); nothing when the tag has none.
std::optional<std::string> Attribute(std::string_view attributes, std::string_view name) {
    // Walks name[=value] pairs from left to right and returns the first one whose lowered name
    // equals `name`, so `name` must be given in lower case. An attribute without '=' matches with
    // an empty value: Attribute(" nowrap", "nowrap") gives "".
    std::size_t at = 0;
    while (at < attributes.size()) {
        // Skips spaces, quotes, stray '/' and anything else that is not a name character.
        while (at < attributes.size() && !IsNameChar(attributes[at]))
            ++at;
        const std::size_t nameAt = at;
        while (at < attributes.size() && IsNameChar(attributes[at]))
            ++at;
        const std::string found = AsciiLower(attributes.substr(nameAt, at - nameAt));
        while (at < attributes.size() && attributes[at] == ' ')
            ++at;
        std::string value;
        if (at < attributes.size() && attributes[at] == '=') {
            ++at;
            while (at < attributes.size() && attributes[at] == ' ')
                ++at;
            if (at < attributes.size() && (attributes[at] == '"' || attributes[at] == '\'')) {
                const char quote = attributes[at++];
                // An unclosed quote takes the rest of the attributes as the value. at then lies
                // past the end, and the loop stops.
                const std::size_t end = std::min(attributes.find(quote, at), attributes.size());
                value = attributes.substr(at, end - at);
                at = end + 1;
            } else {
                const std::size_t start = at;
                // An unquoted value ends at a space or a '/', so width=40mm/ gives "40mm".
                while (at < attributes.size() && attributes[at] != ' ' && attributes[at] != '/')
                    ++at;
                value = attributes.substr(start, at - start);
            }
        }
        // An empty name, left by trailing characters that are not name characters, never matches.
        if (!found.empty() && found == name)
            return value;
    }
    return std::nullopt;
}

// True for a start tag <table> whose space-separated class list holds the word rader. class="data
// rader" matches; class="raderna" does not. The class value is compared case-sensitively, while
// tag and attribute names are not.
bool IsRowTable(const Tag& tag) {
    if (tag.Name != "table" || tag.Closing)
        return false;
    const std::string classes = Attribute(tag.Attributes, "class").value_or("");
    std::size_t at = 0;
    while (at < classes.size()) {
        const std::size_t end = std::min(classes.find(' ', at), classes.size());
        if (std::string_view(classes).substr(at, end - at) == "rader")
            return true;
        at = end + 1;
    }
    return false;
}

// Only these entities are read; any other '&' prints as it stands. &nbsp; becomes an ordinary
// space, so it collapses with the spaces beside it.
constexpr std::pair<std::string_view, std::string_view> Entities[] = {
    {"&amp;", "&"},  {"&lt;", "<"},    {"&gt;", ">"},    {"&quot;", "\""},
    {"&apos;", "'"}, {"&nbsp;", " "},  {"&aring;", "å"}, {"&auml;", "ä"},
    {"&ouml;", "ö"}, {"&Aring;", "Å"}, {"&Auml;", "Ä"},  {"&Ouml;", "Ö"}};

// A cell's text as it prints: tags left out, entities read, white space collapsed.
std::string PlainText(std::string_view html) {
    std::string text;
    bool tagsAhead = true; // until a tag is found open to the end
    for (std::size_t at = 0; at < html.size();) {
        // Each tag becomes a space, so "A<br>B" prints "A B".
        if (tagsAhead && OpensTag(html, at)) {
            if (const std::optional<Tag> tag = TagAt(html, at)) {
                at = tag->End;
                text += ' ';
                continue;
            }
            // Once a '<' that opens a tag has no '>', none later can have one either. This '<' and
            // all the text after it print literally.
            tagsAhead = false;
        }
        const auto entity = html[at] != '&' ? std::end(Entities)
                                            : std::ranges::find_if(Entities, [&](const auto& e) {
                                                  return html.substr(at).starts_with(e.first);
                                              });
        if (entity != std::end(Entities)) {
            text += entity->second;
            at += entity->first.size();
            continue;
        }
        const char c = html[at++];
        // Line breaks and tabs count as spaces, so they collapse too.
        text += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    }
    std::string collapsed;
    // After Trim, each run of spaces is reduced to one, so a cell laid out over several source
    // lines prints on one line.
    for (const char c : Trim(text))
        if (c != ' ' || collapsed.empty() || collapsed.back() != ' ')
            collapsed += c;
    return collapsed;
}

// "{Name}" is a placeholder; any other brace prints as it stands. Every name must be one
// of `allowed`; one of `elsewhere` is refused as out of place.
TTemplate ReadTemplate(std::string_view text, std::span<const std::string_view> allowed,
                       std::span<const std::string_view> elsewhere, std::string_view place,
                       std::string_view file) {
    TTemplate parts;
    // Appends literal text to the last part when that part is literal too, so two literals never
    // follow each other. Empty pieces add nothing.
    const auto literal = [&](std::string_view s) {
        if (s.empty())
            return;
        if (parts.empty() || parts.back().IsName)
            parts.push_back({false, {}});
        parts.back().Text += s;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string_view::npos) {
            literal(text.substr(at));
            break;
        }
        std::size_t end = open + 1;
        while (end < text.size() &&
               (IsAsciiLetter(text[end]) || (end > open + 1 && IsNameChar(text[end]))))
            ++end;
        // Not a placeholder: "{1}", "{ x}", "{Da te}" and an unclosed "{Date" keep their '{' as
        // literal text. Scanning resumes after the brace, so the rest of the text can still hold
        // placeholders.
        if (end == open + 1 || end >= text.size() || text[end] != '}') {
            literal(text.substr(at, open + 1 - at));
            at = open + 1;
            continue;
        }
        literal(text.substr(at, open - at));
        const std::string_view name = text.substr(open + 1, end - open - 1);
        const std::string prefix =
            "Rapportunderlaget " + std::string(file) + ": {" + std::string(name) + "}";
        // Names of the other kind are checked first, so {Call} outside the table gets the
        // out-of-place message, not the unknown-field one. Names are case-sensitive, so {call} is
        // unknown.
        if (std::ranges::find(elsewhere, name) != elsewhere.end())
            throw Refusal{prefix + " hör inte hemma " + std::string(place)};
        if (std::ranges::find(allowed, name) == allowed.end())
            throw Refusal{prefix + " är inget känt fält"};
        parts.push_back({true, std::string(name)});
        at = end + 1;
    }
    return parts;
}

// Views into the table's inner HTML, valid only while the definition's bytes are.
struct Cell {
    std::string Name; // "th" or "td"
    std::string_view Attributes;
    std::string_view Html;
};

// The rows of the table's inner HTML, each a list of its cells.
std::vector<std::vector<Cell>> TableRows(std::string_view inner, std::string_view file) {
    std::vector<std::vector<Cell>> rows;
    // Each <tr> starts a new row. Each th or td is cut from its start tag to its matching close,
    // and other tags, closing tags and loose text are ignored.
    for (std::optional<Tag> tag = NextTag(inner, 0); tag; tag = NextTag(inner, tag->End)) {
        if (tag->Closing)
            continue;
        if (tag->Name == "tr") {
            rows.emplace_back();
            continue;
        }
        if (tag->Name != "th" && tag->Name != "td")
            continue;
        // The cell ends at the first closing tag of its own name; tags in between, such as <b>,
        // belong to its HTML.
        std::optional<Tag> close = NextTag(inner, tag->End);
        while (close && !(close->Closing && close->Name == tag->Name))
            close = NextTag(inner, close->End);
        // A cell before any <tr>, or one that is never closed, refuses the file.
        if (!close || rows.empty())
            throw Refusal{"Rapportunderlaget " + std::string(file) + ": en <" + tag->Name +
                          "> i radtabellen saknar sin rad eller sitt slut"};
        rows.back().push_back(
            {tag->Name, tag->Attributes, inner.substr(tag->End, close->Begin - tag->End)});
        // The scan continues past the close, so markup inside the cell is not read as further
        // cells.
        tag = close;
    }
    // A <tr> without cells is dropped, so an empty row does not count toward the two rows
    // required.
    std::erase_if(rows, [](const auto& row) { return row.empty(); });
    return rows;
}

// The title cell's width in millimetres, with or without "mm", read by ParseDecimal with '.' and
// ',' as separators. No width gives 0, which means a share of what the other columns leave; a
// width of "0" refuses the file.
double ColumnWidth(const Cell& title, std::string_view file) {
    const std::optional<std::string> width = Attribute(title.Attributes, "width");
    if (!width)
        return 0;
    std::string number = Trim(*width);
    if (number.ends_with("mm"))
        number.resize(number.size() - 2);
    const std::optional<double> mm = ParseDecimal(number, ".,");
    if (!mm || *mm <= 0)
        throw Refusal{"Rapportunderlaget " + std::string(file) + ": bredden \"" + *width +
                      "\" är inget antal millimeter"};
    return *mm;
}

// The cell's align wins over its title's, so a right-aligned td under a centred th is
// right-aligned. With neither, the column is left-aligned. Values are case-insensitive.
TReportAlign ColumnAlign(const Cell& title, const Cell& cell, std::string_view file) {
    std::optional<std::string> align = Attribute(cell.Attributes, "align");
    if (!align)
        align = Attribute(title.Attributes, "align");
    const std::string value = AsciiLower(align.value_or("left"));
    if (value == "left")
        return TReportAlign::Left;
    if (value == "center")
        return TReportAlign::Center;
    if (value == "right")
        return TReportAlign::Right;
    // align always holds a value here, because a missing attribute became "left" and returned
    // above.
    throw Refusal{"Rapportunderlaget " + std::string(file) + ": justeringen \"" + *align +
                  "\" är varken left, center eller right"};
}

// Exactly two non-empty rows are required: one of th cells, then one with as many td cells. Titles
// become plain text, and each td's plain text becomes a template of row names.
std::vector<TReportColumn> ReadColumns(std::string_view inner, std::string_view file) {
    const std::vector<std::vector<Cell>> rows = TableRows(inner, file);
    const auto all = [](const std::vector<Cell>& row, std::string_view name) {
        return std::ranges::all_of(row, [&](const Cell& c) { return c.Name == name; });
    };
    if (rows.size() != 2 || !all(rows[0], "th") || !all(rows[1], "td") ||
        rows[0].size() != rows[1].size())
        throw Refusal{"Rapportunderlaget " + std::string(file) +
                      ": radtabellen ska ha en rad rubriker (<th>) och en rad lika många "
                      "celler (<td>)"};
    std::vector<TReportColumn> columns;
    for (std::size_t i = 0; i < rows[0].size(); ++i) {
        const Cell& title = rows[0][i];
        const Cell& cell = rows[1][i];
        columns.push_back(
            {PlainText(title.Html),
             ReadTemplate(PlainText(cell.Html), RowNames, PageNames, "i radtabellen", file),
             ColumnWidth(title, file), ColumnAlign(title, cell, file)});
    }
    // The fixed widths must fit the content width, and any shared column needs more than nothing
    // left over. With 190 mm of content (210 less two 10 mm margins), widths 100 and 90 pass alone
    // but fail with a third column that has no width.
    double fixed = 0;
    bool shared = false;
    for (const TReportColumn& c : columns) {
        fixed += c.WidthMm;
        shared = shared || c.WidthMm == 0;
    }
    if (fixed > ReportContentWidthMm || (shared && fixed >= ReportContentWidthMm))
        throw Refusal{"Rapportunderlaget " + std::string(file) + ": kolumnerna är bredare än " +
                      std::to_string(static_cast<int>(ReportContentWidthMm)) + " mm"};
    return columns;
}

TReportDefinition Parse(std::string_view bytes, std::string_view file) {
    const std::string named = "Rapportunderlaget " + std::string(file);
    if (!IsValidUtf8(bytes))
        throw Refusal{named + " är inte UTF-8-text"};
    // The first start tag named body; a file without one is refused.
    std::optional<Tag> body = NextTag(bytes, 0);
    while (body && !(body->Name == "body" && !body->Closing))
        body = NextTag(bytes, body->End);
    if (!body)
        throw Refusal{named + " saknar <body>"};
    // Without </body>, the content runs to the end of the file.
    std::optional<Tag> bodyEnd = NextTag(bytes, body->End);
    while (bodyEnd && !(bodyEnd->Name == "body" && bodyEnd->Closing))
        bodyEnd = NextTag(bytes, bodyEnd->End);
    const std::string_view content =
        bytes.substr(body->End, (bodyEnd ? bodyEnd->Begin : bytes.size()) - body->End);

    std::optional<Tag> table = NextTag(content, 0);
    // Only the first tag that IsRowTable accepts counts. Tables before it belong to the text
    // before the table.
    while (table && !IsRowTable(*table))
        table = NextTag(content, table->End);
    if (!table)
        throw Refusal{named + " saknar radtabellen <table class=\"rader\">"};
    std::optional<Tag> tableEnd = NextTag(content, table->End);
    // The next table tag after the row table must close it, so a table nested inside the row table
    // refuses the file.
    while (tableEnd && tableEnd->Name != "table")
        tableEnd = NextTag(content, tableEnd->End);
    if (!tableEnd || !tableEnd->Closing)
        throw Refusal{named + ": radtabellen slutar inte med </table> före nästa tabell"};
    for (std::optional<Tag> t = NextTag(content, tableEnd->End); t; t = NextTag(content, t->End))
        if (IsRowTable(*t))
            throw Refusal{named + " har mer än en radtabell"};

    TReportDefinition d;
    // Head keeps the bytes before the <body tag unchanged; no placeholders are read from it.
    d.Head = bytes.substr(0, body->Begin);
    d.Before = ReadTemplate(content.substr(0, table->Begin), PageNames, RowNames,
                            "utanför radtabellen", file);
    d.After = ReadTemplate(content.substr(tableEnd->End), PageNames, RowNames,
                           "utanför radtabellen", file);
    // Only the table's inner HTML is passed on, so the table's own tag is not read as a cell.
    d.Columns = ReadColumns(content.substr(table->End, tableEnd->Begin - table->End), file);
    return d;
}

} // namespace

std::span<const std::string_view> ReportRowNames() {
    return RowNames;
}

std::span<const std::string_view> ReportPageNames() {
    return PageNames;
}

// Only Refusal is caught; any other exception passes to the caller.
TReportDefinitionResult ParseReportDefinition(std::string_view bytes, std::string_view file) {
    try {
        return {Parse(bytes, file), {}};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.Text};
    }
}

TReportDefinitionResult ReadReportDefinition(const std::filesystem::path& path) {
    const TWholeFile file = ReadWholeFile(path);
    if (!file.Ok())
        return {std::nullopt, file.Error};
    // Parse messages name the file by its file name, not by its whole path.
    return ParseReportDefinition(file.Bytes, path.filename().string());
}

} // namespace tarvo
