/*
 * Builds a REG1TEST (EDI) file for the NAC contests: a header of key=value lines from the station
 * settings and the NAC counters, the soapbox memo as remarks, then one semicolon-separated record
 * per log row. The contest name and band come from the first row's date and band together with the
 * log's NAC flags. ExportEdi refuses an empty log, writes blank antenna heights back as "0", hands
 * the lines to `show`, warns when the ODX distance does not fit the locators, and then lets
 * SaveEdi ask for a path and write the file.
 */
#include "export/Edi.h"

#include "export/TextFile.h"
#include "geo/Locator.h"
#include "state/MonthNames.h"
#include "state/Version.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace tarvo {

namespace {

// Points per worked square: the header states it and multiplies it, so 12 squares give a square
// bonus of 6000.
constexpr int SquareBonus = 500;

struct NacBandName {
    bool TLogg::*Flag;
    std::string_view Contest;
};

// Checked in this order and the first set flag wins; each name ends in a blank so the month
// follows directly.
constexpr std::array<NacBandName, 5> ContestBands{{
    {&TLogg::IsNac28, "NAC 28 MHz "},
    {&TLogg::IsNac50, "NAC 50 MHz "},
    {&TLogg::IsNac144, "NAC 144 MHz "},
    {&TLogg::IsNac432, "NAC 432 MHz "},
    {&TLogg::IsNac1296, "NAC 1,3 GHz "},
}};

// Log band codes to their EDI names; any other code gives an empty name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> BandNames{{
    {"10", "28 MHz"},
    {"6", "50 MHz"},
    {"2", "144 MHz"},
    {"07", "432 MHz"},
    {"02", "1,3 GHz"},
}};

// PH and SSB share code "1". Matching is exact and case-sensitive, so "cw" gets the other-mode
// code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> ModeCodes{{
    {"CW", "2"},
    {"PH", "1"},
    {"SSB", "1"},
    {"FM", "6"},
    {"AM", "5"},
}};
// The format's code for "none of the listed modes": a digital QSO gets it rather than
// the code of whichever QSO came before.
constexpr std::string_view OtherModeCode = "0";

// Characters `pos`.. of a text that may be shorter than expected (a row without a date).
std::string_view Slice(std::string_view text, std::size_t pos, std::size_t count) {
    // substr also clamps `count`, so a cut-off "2008-0" gives "0" for the month slice rather than
    // failing.
    return pos < text.size() ? text.substr(pos, count) : std::string_view{};
}

std::string MonthName(std::string_view date) {
    // "2008-03-11" reads month 3 and takes index 2; a missing or out-of-range month gives an empty
    // name, leaving the contest name with its trailing blank.
    const std::optional<int> month = ParseInteger(Slice(date, 5, 2));
    if (!month || *month < 1 || *month > 12)
        return {};
    return std::string(SwedishMonthNames[static_cast<std::size_t>(*month - 1)]);
}

// "2008-03-11" as "20080311" and as "080311".
std::string LongDate(std::string_view date) {
    return std::string(Slice(date, 0, 4)) + std::string(Slice(date, 5, 2)) +
           std::string(Slice(date, 8, 2));
}

std::string ShortDate(std::string_view date) {
    return std::string(Slice(date, 2, 2)) + std::string(Slice(date, 5, 2)) +
           std::string(Slice(date, 8, 2));
}

// A non-blank box is returned as it is, untrimmed.
std::string HeightOrZero(const std::string& box) {
    return Trim(box).empty() ? "0" : box;
}

struct RecordFields {
    // Field indexes are resolved once per export; a field the log lacks reads as an empty cell
    // through CellText's negative check.
    explicit RecordFields(const TDataSet& log)
        : Date(log.FieldIndex("Date")), Utc(log.FieldIndex("UTC")), Call(log.FieldIndex("Call")),
          Mode(log.FieldIndex("Mode")), RstSe(log.FieldIndex("RstSe")),
          RstRe(log.FieldIndex("RstRe")), MsgRe(log.FieldIndex("MsgRe")), Po(log.FieldIndex("Po")),
          Mul(log.FieldIndex("Mul")), NDx(log.FieldIndex("NDx")) {}
    int Date, Utc, Call, Mode, RstSe, RstRe, MsgRe, Po, Mul, NDx;
};

// A cell as the grid shows it, the edit buffer included.
std::string CellText(const TDataSet& log, int recNo, int field) {
    // A negative index (a field the log lacks) gives an empty text.
    if (field < 0)
        return {};
    return ValueText(log.CellValue(recNo, field),
                     log.Table().FieldDefs()[static_cast<std::size_t>(field)].Type);
}

// date;time;call;mode;sent RST;;received RST;;;locator;points;;new square;new DXCC;dupe: the
// contest robots read the new country and the duplicate from fields 14 and 15 of REG1TEST.
std::string QsoRecord(const TDataSet& log, const RecordFields& f, int recNo) {
    const auto cell = [&](int field) { return CellText(log, recNo, field); };
    std::string r;
    r.reserve(64);
    // Fields by position: 1 date, 2 time, 3 call, 4 mode, 5 sent RST, 7 received RST, 10 locator,
    // 11 points, 13 new square; the empty ones are the serials and exchanges this log does not
    // send.
    r += ShortDate(cell(f.Date));
    r += ';';
    r += cell(f.Utc);
    r += ';';
    r += cell(f.Call);
    r += ';';
    r += EdiModeCode(cell(f.Mode));
    r += ';';
    r += cell(f.RstSe);
    r += ";;";
    r += cell(f.RstRe);
    r += ";;;";
    r += cell(f.MsgRe);
    r += ';';
    r += cell(f.Po);
    r += ";;";
    // A "1" in Mul marks a new square with "N".
    r += cell(f.Mul) == "1" ? "N" : "";
    r += ';';
    // One cell carries both marks, so a record is either a new DXCC or a dupe, never both.
    const std::string mark = cell(f.NDx);
    r += mark == "*" ? "N" : "";
    r += ';';
    r += mark == "D" ? "D" : "";
    return r;
}

// A memo's lines as a memo splits its text: at CR LF, LF or CR, and no empty line after
// a final line end.
std::vector<std::string> MemoLines(std::string_view text) {
    // "a\r\nb\n" gives {"a","b"}, "a\n\nb" gives {"a","","b"}, and an empty memo gives no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // CR LF is skipped as one line end, so it does not leave an empty line between its two
        // characters.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> HeaderLines(const TEdiSources& src, std::string_view date,
                                     std::string_view band) {
    const TStationSettings& st = src.Station;
    const TNacPts& n = src.Nac;
    const std::string d = LongDate(date);
    // The section is the 28 MHz contest's only; the other bands carry none.
    const std::string section = src.Logg.IsNac28 ? n.NacSect : "";
    // The array order is the key order of the file.
    const std::pair<const char*, std::string> fields[] = {
        {"TName=", EdiContestName(src.Logg, date)},
        {"TDate=", d + ";" + d},
        {"PCall=", st.edOwnCall},
        {"PWWLo=", st.edLocator},
        {"PExch=", ""},
        {"PAdr1=", st.edAdr1},
        {"PAdr2=", st.edAdr2},
        {"PSect=", section},
        {"PBand=", EdiBandName(band)},
        {"PClub=", st.edNacKlubb},
        {"RName=", st.edNamn},
        {"RCall=", st.edOwnCall},
        {"RAdr1=", st.edAdr1},
        {"RAdr2=", st.edAdr2},
        {"RPoCo=", st.edPostNr},
        {"RCity=", st.edAdr3},
        {"RCoun=", ""},
        {"RPhon=", ""},
        {"RHBBS=", st.edEmail},
        {"MOpe1=", st.edOperators},
        {"MOpe2=", st.edOp2},
        {"STXEq=", st.edTxEq},
        {"SPowe=", st.edPower},
        {"SRXEq=", st.edRxEq},
        {"SAnte=", st.edAntenn},
        {"SAntH=", HeightOrZero(st.edAntH) + ";" + HeightOrZero(st.edAntHasl)},
        {"CQSOs=", std::to_string(n.NacQsos - n.NacDupes) + ";1"},
        {"CQSOp=", std::to_string(n.NacPoints)},
        {"CWWLs=", std::to_string(n.NacSquares) + ";" + std::to_string(SquareBonus) + ";1"},
        {"CWWLB=", std::to_string(n.NacSquares * SquareBonus)},
        {"CExcs=", "0;0;1"},
        {"CExcB=", "0"},
        {"CDXCs=", std::to_string(n.NewDxccs) + ";0;0"},
        {"CDXCB=", "0"},
        {"CToSc=", std::string(src.ClaimedScore)},
        {"CODXC=", n.OdxCall + ";" + n.OdxLoc + ";" + std::to_string(n.OdxDist)},
    };
    // The section line opens the file; the loop keeps `fields` in order.
    std::vector<std::string> lines{"[REG1TEST;1]"};
    for (const auto& [key, value] : fields)
        lines.push_back(key + value);
    return lines;
}

} // namespace

// With no NAC flag set the name is empty, whatever the date.
std::string EdiContestName(const TLogg& L, std::string_view date) {
    for (const NacBandName& b : ContestBands)
        if (L.*b.Flag)
            return std::string(b.Contest) + MonthName(date);
    return {};
}

std::string EdiBandName(std::string_view band) {
    for (const auto& [code, name] : BandNames)
        if (code == band)
            return std::string(name);
    return {};
}

std::string_view EdiModeCode(std::string_view mode) {
    for (const auto& [name, code] : ModeCodes)
        if (name == mode)
            return code;
    return OtherModeCode;
}

// Every record is written, dupes included, in row order; the contest month and band come from row
// 0 only, and an empty log leaves them empty.
std::vector<std::string> EdiLines(const TDataSet& log, const TEdiSources& src) {
    const RecordFields f(log);
    const int rows = log.RecordCount();
    const std::string date = rows > 0 ? CellText(log, 0, f.Date) : "";
    const std::string band = rows > 0 ? CellText(log, 0, log.FieldIndex("Band")) : "";

    std::vector<std::string> lines = HeaderLines(src, date, band);
    lines.reserve(lines.size() + static_cast<std::size_t>(rows) + 8);
    lines.emplace_back("[Remarks]");
    for (std::string& line : MemoLines(src.NacSoapMemo))
        lines.push_back(std::move(line));
    // The count in the section line is NacQsos from the counters, not the number of rows written
    // below it.
    lines.push_back("[QSORecords;" + std::to_string(src.Nac.NacQsos) + "]");
    for (int r = 0; r < rows; ++r)
        lines.push_back(QsoRecord(log, f, r));
    lines.push_back("[END;" + std::string(AppTitle) + "]");
    return lines;
}

std::optional<std::string> EdiOdxMismatch(std::string_view ownLocator, const TNacPts& nac) {
    // Both locators are trimmed and uppercased before validation, so "jo89ab" is measured like
    // "JO89AB".
    const std::string own = AsciiUpper(Trim(ownLocator));
    const std::string odx = AsciiUpper(Trim(nac.OdxLoc));
    if (!IsValidLocator(own) || !IsValidLocator(odx))
        return std::nullopt;
    // Rounded up as the QSO's points are, so a QSO in the own sub-square is 1 km.
    const double km = std::max(1.0, std::ceil(LocDistance(own, odx)));
    // Compared exactly after rounding up: a distance of 123.2 km becomes 124, and a stored ODX
    // distance of 124 raises no message.
    if (km == nac.OdxDist)
        return std::nullopt;
    char distance[32];
    // The width of 3 pads short distances, so 7 km reads "  7 km".
    std::snprintf(distance, sizeof distance, "%3.0f km (avrundat uppåt)", km);
    return "ODX avstånd och lokator stämmer inte!\r\nLokator " + nac.OdxLoc + " - avståndet från " +
           own + " skall vara " + distance + "\r\nKontrollera loggen innan du skickar in!";
}

TEdiResult SaveEdi(const std::vector<std::string>& lines, const TLogg& L, Dialogs& dialogs) {
    // A log "nac.log" suggests "nac.edi", offered in the "Loggar" folder under the application
    // folder.
    std::filesystem::path name = std::filesystem::path(L.LogFileName).filename();
    const std::optional<std::string> chosen =
        dialogs.saveFileName(std::filesystem::path(L.AppFolder) / "Loggar", "EDI fil (*.edi)|*.edi",
                             "edi", {}, name.replace_extension(".edi").string());
    if (!chosen) {
        dialogs.message("Edi filen har inte sparats!", DlgKind::Warning, DlgButtons::Ok);
        return TEdiResult::NotSaved;
    }
    // WriteTextLines returns an empty text on success and the error text otherwise.
    if (const std::string error = WriteTextLines(*chosen, lines); !error.empty()) {
        dialogs.message("Filen kunde inte sparas: " + error, DlgKind::Error, DlgButtons::Ok);
        return TEdiResult::WriteFailed;
    }
    return TEdiResult::Saved;
}

TEdiResult ExportEdi(const TDataSet& log, const TLogg& L, TStationSettings& station,
                     const TNacPts& nac, std::string_view nacSoapMemo,
                     std::string_view claimedScore, Dialogs& dialogs,
                     const std::function<void(const std::vector<std::string>&)>& show) {
    // Checked before anything else, so an inactive or empty log changes no settings and shows no
    // editor.
    if (!log.Active() || log.RecordCount() == 0) {
        dialogs.message("Loggfilen är tom eller är inte öppen!", DlgKind::Error, DlgButtons::Ok);
        return TEdiResult::EmptyLog;
    }
    // Stored back in the settings, not only in the header text, so the next export starts from
    // "0".
    station.edAntH = HeightOrZero(station.edAntH);
    station.edAntHasl = HeightOrZero(station.edAntHasl);
    const std::vector<std::string> lines =
        EdiLines(log, {L, station, nac, nacSoapMemo, claimedScore});
    // The lines are shown before the ODX check and the save dialog, so they are seen even when
    // saving is cancelled.
    show(lines);
    // A mismatch only warns; the save dialog still follows.
    if (const std::optional<std::string> text = EdiOdxMismatch(station.edLocator, nac))
        dialogs.message(*text, DlgKind::Error, DlgButtons::Ok);
    return SaveEdi(lines, L, dialogs);
}

} // namespace tarvo
