/*
 * Builds the text of a Cabrillo 3.0 log: header lines from the station settings and the category
 * combos, then one fixed-column QSO line per log row, then END-OF-LOG. Category texts come from
 * the texts the window shows when given, else from the combo's item index looked up in the
 * property controls' bar-separated item lists. CabrilloHeaderLines writes back into the settings:
 * it sets the mode combo, trims the name and fills a blank club. CabrilloQsoLines reads each row's
 * cells by field name and stops at the first row whose frequency or serials cannot be parsed,
 * recording that row.
 */
#include "export/Cabrillo.h"

#include "callsigns/CallParser.h"
#include "export/TextFile.h"
#include "geo/Locator.h"
#include "scoring/MtSquares.h"
#include "scoring/SacScoring.h"
#include "settings/PropertyControls.h"
#include "state/Version.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

namespace tarvo {

namespace {

// --- Writer ----------------------------------------------------------------------------

struct TContestName {
    ContestKindCode Kind;
    std::string_view Mode;
    std::string_view Name;
};

// Looked up by kind and mode together; a pair not listed, such as Jultest on PH, gives an empty
// contest name.
constexpr std::array<TContestName, 7> ContestNames{{
    {ckMT, "CW", "SSA-MT-CW"},
    {ckMT, "PH", "SSA-MT-SSB"},
    {ckJultest, "CW", "SSA-JULTEST-CW"},
    {ckSAC, "CW", "SAC-CW"},
    {ckSAC, "PH", "SAC-SSB"},
    {ckNRAU, "CW", "NRAU-BALTIC-CW"},
    {ckNRAU, "PH", "NRAU-BALTIC-SSB"},
}};

// The settings window lists no multi-operator category for the 80/40 m contests.
constexpr std::array<std::string_view, 2> EightyFortyCategories{"SINGLE-OP", "CHECKLOG"};

// Empty items are kept: "A||B" gives three items, and an empty text gives one empty item. The last
// item is taken with npos - start, which substr clamps to the rest of the text.
std::vector<std::string_view> SplitItems(std::string_view items) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t bar = items.find('|', start);
        out.push_back(items.substr(start, bar - start));
        if (bar == std::string_view::npos)
            return out;
        start = bar + 1;
    }
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

// The line is added only when `test` is non-blank, while `value` is written, so the city can gate
// a line that also carries the postcode.
void AddAddress(std::vector<std::string>& lines, std::string_view test, std::string_view value) {
    if (!IsBlank(test))
        lines.push_back("ADDRESS: " + std::string(value));
}

// A field padded on the right to its width; a longer value is kept whole.
// A value padded to its column width. After a field that filled its column (a serial of
// 1000 and more) a blank comes first, so a robot that splits at whitespace finds every field.
void AddField(std::string& line, std::string_view value, std::size_t width) {
    if (!value.empty() && !line.empty() && line.back() != ' ')
        line += ' ';
    line += value;
    // The width is counted in UTF-8 characters, not bytes, so a name with "Å" still lines up.
    const std::size_t length = Utf8Length(value);
    if (length < width)
        line.append(width - length, ' ');
}

// A report takes 7 - L columns: one blank after "599", three after "59".
void AddReport(std::string& line, std::string_view report) {
    // Worked numbers: "599" has length 3, so the field width is 4; "59" gives width 5. A report of
    // seven or more characters gets no padding.
    const std::size_t length = Utf8Length(Trim(report));
    AddField(line, report, length < 7 ? 7 - length : 0);
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
    const std::string t = Trim(text);
    std::int64_t value = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole trimmed text must be digits, with an optional leading minus: "12a" and "" give
    // nothing rather than 12 or 0.
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
        return std::nullopt;
    return value;
}

// kHz with the remainder dropped; four digits get a leading blank (" 3525").
std::optional<std::string> FrequencyField(std::string_view frq) {
    // The cell holds Hz: "3525400" becomes 3525 kHz, then " 3525"; "14025000" gives "14025" with
    // no blank, as it already has five digits.
    const auto hz = WholeNumber(frq);
    if (!hz || *hz < 0)
        return std::nullopt;
    std::string khz = std::to_string(*hz / 1000);
    if (khz.size() == 4)
        khz.insert(0, " ");
    return khz;
}

// At least three digits, zero-filled: "7" is "007".
std::optional<std::string> SerialField(std::string_view number) {
    const auto n = ParseInteger(number);
    if (!n)
        return std::nullopt;
    std::array<char, 16> text{};
    // The precision sets a minimum digit count: 7 gives "007" and 1234 stays "1234".
    std::snprintf(text.data(), text.size(), "%.3d", *n);
    return std::string(text.data());
}

std::string TrimRight(std::string text) {
    // Drops trailing blanks and control bytes, so empty fields at the end of a QSO line leave no
    // trailing spaces.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.pop_back();
    return text;
}

std::string CellText(const TDataSet& log, const TRow& row, int field) {
    // A negative index (a field the log lacks) or one past the row gives an empty text instead of
    // reading outside the row.
    if (field < 0 || static_cast<std::size_t>(field) >= row.Values.size())
        return {};
    return ValueText(row.Values[static_cast<std::size_t>(field)],
                     log.Table().FieldDefs()[static_cast<std::size_t>(field)].Type);
}

} // namespace

// --- Writer ------------------------------------------------------------------------------

std::string_view CabrilloContestName(ContestKindCode kind, std::string_view mode) {
    for (const TContestName& c : ContestNames)
        if (c.Kind == kind && c.Mode == mode)
            return c.Name;
    return {};
}

// `index` is the combo's item index; a negative one (nothing chosen) gives an empty text.
std::string CategoryItemText(std::string_view control, int index, ContestKindCode kind) {
    if (index < 0)
        return {};
    const auto i = static_cast<std::size_t>(index);
    // For MT, Jultest and NRAU the category combo holds only the two items above, so index 1 is
    // "CHECKLOG" whatever the general control lists.
    const bool eightyForty = kind == ckMT || kind == ckJultest || kind == ckNRAU;
    if (control == "CategoryCombo" && eightyForty)
        return i < EightyFortyCategories.size() ? std::string(EightyFortyCategories[i])
                                                : std::string();
    for (const TPropControl& c : PropertyControls())
        if (c.Name == control) {
            const auto items = SplitItems(c.Items);
            return i < items.size() ? std::string(items[i]) : std::string();
        }
    return {};
}

// True when the name has no blank, such as a lone first name.
bool NeedsFullName(const TStationSettings& st) {
    return !Contains(st.edNamn, " ");
}

std::vector<std::string> CabrilloHeaderLines(TStationSettings& st, const TCabrilloHeaderInput& in) {
    const ContestKindCode kind = in.Kind;
    // A text the window shows for a control takes precedence over the lookup by index; both are
    // trimmed.
    const auto item = [&](std::string_view control, int index) {
        if (const auto shown = in.ShownTexts.find(control); shown != in.ShownTexts.end())
            return Trim(shown->second);
        return Trim(CategoryItemText(control, index, kind));
    };
    std::vector<std::string> lines{"START-OF-LOG: 3.0"};
    lines.push_back("CONTEST: " + std::string(CabrilloContestName(kind, in.Mode)));
    lines.push_back("CALLSIGN: " + Trim(st.edOwnCall));
    // Band and transmitter go through neither the shown texts nor Trim, and are written only for
    // SAC.
    if (kind == ckSAC)
        lines.push_back("CATEGORY-BAND: " + CategoryItemText("BandCombo", st.BandCombo, kind));
    lines.push_back("CATEGORY-OPERATOR: " + item("CategoryCombo", st.CategoryCombo));
    // The combo is set from the export mode before its text is read, so CATEGORY-MODE always
    // matches the mode in CONTEST; any other mode leaves the stored index.
    if (in.Mode == "CW")
        st.ModeCombo = 0;
    else if (in.Mode == "PH")
        st.ModeCombo = 1;
    lines.push_back("CATEGORY-MODE: " + item("ModeCombo", st.ModeCombo));
    lines.push_back("CATEGORY-POWER: " + item("PowerCombo", st.PowerCombo));
    lines.push_back("CATEGORY-STATION: " + item("StationCombo", st.StationCombo));
    if (kind == ckSAC)
        lines.push_back("CATEGORY-TRANSMITTER: " + CategoryItemText("TxCombo", st.TxCombo, kind));
    if (const std::string overlay = item("OverlayCombo", st.OverlayCombo); !overlay.empty())
        lines.push_back("CATEGORY-OVERLAY: " + overlay);
    lines.push_back("CLAIMED-SCORE: " + in.edScore);
    st.edNamn = Trim(st.edNamn);
    lines.push_back("NAME: " + st.edNamn);
    AddAddress(lines, st.edAdr1, st.edAdr1);
    AddAddress(lines, st.edAdr2, st.edAdr2);
    // Postcode and city share one line, written only when the city is non-blank.
    AddAddress(lines, st.edAdr3, st.edPostNr + " " + st.edAdr3);
    AddAddress(lines, st.edLand, st.edLand);
    if (!IsBlank(st.edEmail))
        lines.push_back("EMAIL: " + st.edEmail);
    const std::string operators = Trim(st.edOperators);
    lines.push_back(operators.empty() ? "OPERATORS:" : "OPERATORS: " + operators);
    // The default club is stored back into the settings as well as written.
    if (IsBlank(st.edClub))
        st.edClub = CabNoClub;
    lines.push_back("CLUB: " + st.edClub);
    lines.push_back("CREATED-BY: Tarvo " + std::string(VersionText));
    const std::vector<std::string> soap = TextLines(in.SoapMemo);
    // An empty memo still yields one bare "SOAPBOX:" line.
    if (soap.empty())
        lines.emplace_back("SOAPBOX:");
    for (const std::string& line : soap)
        lines.push_back("SOAPBOX: " + line);
    return lines;
}

// Gives nothing when the frequency or either serial cannot be parsed; the caller treats that as a
// failed row.
std::optional<std::string> CabrilloQsoLine(const TCabrilloQso& q, ContestKindCode kind,
                                           std::string_view ownCall) {
    const auto frequency = FrequencyField(q.Frq);
    const auto sent = SerialField(q.NumSe);
    const auto received = SerialField(q.NumRe);
    if (!frequency || !sent || !received)
        return std::nullopt;
    // SAC lines carry no exchange messages and end with a transmitter ID of "0".
    const bool sac = kind == ckSAC;
    std::string line;
    line.reserve(96);
    AddField(line, "QSO: ", 5);
    AddField(line, *frequency, 6);
    AddField(line, q.Mode, 3);
    AddField(line, q.Date, 11);
    AddField(line, q.UTC, 5);
    AddField(line, ownCall, 14);
    AddReport(line, q.RstSe);
    AddField(line, *sent, 4);
    AddField(line, sac ? std::string_view() : q.MsgSe, 7);
    AddField(line, q.Call, 14);
    AddReport(line, q.RstRe);
    AddField(line, *received, 4);
    AddField(line, sac ? std::string_view() : q.MsgRe, 7);
    // For other contests an empty one-column field adds a blank that TrimRight removes.
    AddField(line, sac ? "0" : "", 1);
    return TrimRight(std::move(line));
}

TCabrilloQsoLines CabrilloQsoLines(const TDataSet& log, ContestKindCode kind,
                                   std::string_view ownCall) {
    const auto at = [&](std::string_view name) { return log.FieldIndex(name); };
    const int frq = at("Frq"), mode = at("Mode"), date = at("Date"), utc = at("UTC");
    const int rstSe = at("RstSe"), numSe = at("NumSe"), msgSe = at("MsgSe"), call = at("Call");
    const int rstRe = at("RstRe"), numRe = at("NumRe"), msgRe = at("MsgRe");
    TCabrilloQsoLines out;
    const int rows = log.RecordCount();
    // The two extra slots are END-OF-LOG and the empty final entry.
    out.Lines.reserve(static_cast<std::size_t>(rows) + 2);
    for (int i = 0; i < rows; ++i) {
        const TRow& row = *log.RowAt(i);
        const auto cell = [&](int field) { return CellText(log, row, field); };
        const TCabrilloQso q{cell(frq),   cell(mode),  cell(date),  cell(utc),
                             cell(rstSe), cell(numSe), cell(msgSe), cell(call),
                             cell(rstRe), cell(numRe), cell(msgRe)};
        auto line = CabrilloQsoLine(q, kind, ownCall);
        // Rows already converted stay in Lines; FailedRow is the zero-based row index, and
        // END-OF-LOG is still appended.
        if (!line) {
            out.Failed = true;
            out.FailedRow = i;
            break;
        }
        out.Lines.push_back(std::move(*line));
    }
    out.Lines.emplace_back("END-OF-LOG:");
    out.Lines.emplace_back();
    return out;
}

} // namespace tarvo
