/*
 * Turns each row of the log into one ADIF record line and writes the whole export. AdifRecord
 * reads the row's cells by field name, converts frequency, band, mode and date to ADIF's forms,
 * and emits them through AddField. AddContestPart then adds the fields that depend on the contest
 * kind. AdifLines puts the header lines before one line per row. WriteAdifFile converts those
 * lines to Windows-1252 with CR LF ends, writes them through a TDurableFile and moves the progress
 * window meanwhile. ADIF1Click wraps all of this in the menu's checks and dialogs.
 */
#include "export/Adif.h"

#include "export/Lists.h"
#include "geo/Locator.h"
#include "platform/DurableFile.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

// The log's propagation codes that ADIF names otherwise.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> PropRenames{{
    {"I0N", "ION"},
    {"AE", "AUE"},
}};

// ADIF's PROP_MODE values.
constexpr std::array<std::string_view, 20> AdifPropModes{
    "AS",       "AUE", "AUR", "BS",  "ECH", "EME", "ES", "F2",  "FAI", "GWAVE",
    "INTERNET", "ION", "IRL", "LOS", "MS",  "RPT", "RS", "SAT", "TEP", "TR"};

// Band codes that are not a number of metres; AdifBand appends "m" to any other code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> BandNames{{
    {"07", "70cm"},
    {"02", "23cm"},
}};

// "<TAG:n>value"; a field with an empty value is left out, so that no tag claims more
// characters than its value has.
void AddField(std::string& record, std::string_view tag, std::string_view value) {
    if (value.empty())
        return;
    record += '<';
    record += tag;
    record += ':';
    // Counts characters rather than UTF-8 bytes, so the count matches the value once it is written
    // in single-byte Windows-1252.
    record += std::to_string(Utf8Length(value));
    record += '>';
    record += value;
}

// "yyyy-mm-dd" as "yyyymmdd".
std::string AdifDate(const std::string& date) {
    // Text shorter than "yyyy-mm-dd" gives an empty date, so AddField leaves QSO_DATE out.
    if (date.size() < 10)
        return {};
    return date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2);
}

// A whole locator, or nothing: "------" and an empty message are no square.
std::string GridSquare(std::string_view text) {
    std::string grid = Trim(text);
    // A four-character square is dropped too: only six characters that also pass IsValidLocator
    // are kept.
    return grid.size() == 6 && IsValidLocator(grid) ? grid : std::string();
}

// SAC-SSB for a phone mode, SAC-CW for CW; empty for any other mode.
std::string SacContestId(std::string_view mode) {
    if (mode.empty())
        return {};
    // AdifRecord has already turned PH into SSB before the mode reaches this function.
    if (Contains("PH SSB", mode))
        return "SAC-SSB";
    if (Contains("CW", mode))
        return "SAC-CW";
    return {};
}

// Jultest and NRAU rows get only a comment, and SAC rows get a contest id when the mode allows
// one. Every other kind gets both grid squares, the propagation mode, the comment and QSO_COMPL.
void AddContestPart(std::string& record, const TAdifSources& src, std::string_view mode,
                    std::string_view msgRe, std::string_view prop) {
    const std::string comment = src.ContestName + " Contest";
    switch (src.ContestKind) {
    case ckJultest:
    case ckNRAU:
        AddField(record, "COMMENT", comment);
        return;
    case ckSAC:
        if (const std::string id = SacContestId(mode); !id.empty()) {
            AddField(record, "CONTEST_ID", id);
            AddField(record, "COMMENT", id + " Contest");
        } else {
            // A mode of neither SAC weekend: no contest identifier fits.
            AddField(record, "COMMENT", comment);
        }
        return;
    default:
        AddField(record, "GRIDSQUARE", GridSquare(msgRe));
        AddField(record, "MY_GRIDSQUARE", GridSquare(src.OwnLocator));
        // The code is trimmed and upper-cased before the lookup, so " i0n" becomes ION. An unknown
        // code yields empty, and PROP_MODE is left out.
        AddField(record, "PROP_MODE", AdifPropMode(AsciiUpper(Trim(prop))));
        AddField(record, "COMMENT", comment);
        AddField(record, "QSO_COMPL", "YES");
        return;
    }
}

} // namespace

TAdifSources TAdifSources::Of(const TLogg& L, ContestKindCode kind,
                              const TStationSettings& station) {
    // Aggregate initialisation follows the declaration order of TAdifSources: kind, own call,
    // contest name, locator, version text.
    return {kind, L.OwnCall, L.ContestName, station.edLocator, L.VersionText};
}

std::string AdifFrequency(std::string_view hertz) {
    std::string digits = Trim(hertz);
    // A sign, decimal point or blank inside the text gives an empty result, so FREQ and FREQ_RX
    // are both left out.
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    // Below 1 MHz the whole part is "0"; leading zeros of the text are dropped.
    if (digits.size() < 7)
        digits.insert(0, 7 - digits.size(), '0');
    // For "14050000" the whole part is "14" and the fraction is "050", giving "14.050". "500000"
    // is padded to "0500000" and gives "0.500".
    std::string whole = digits.substr(0, digits.size() - 6);
    // Strips leading zeros but always keeps one character. "0014" becomes "14", while "0" stays
    // "0" because the not-found position is capped at size - 1.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    return whole + "." + digits.substr(digits.size() - 6, 3);
}

std::string AdifBand(std::string_view band) {
    const std::string code = Trim(band);
    if (code.empty())
        return {};
    for (const auto& [from, name] : BandNames)
        if (code == from)
            return std::string(name);
    return code + "m";
}

std::string_view AdifPropMode(std::string_view prop) {
    // The renames are checked first because "I0N" and "AE" are not in ADIF's list.
    for (const auto& [from, to] : PropRenames)
        if (prop == from)
            return to;
    for (std::string_view mode : AdifPropModes)
        if (prop == mode)
            return mode;
    return {};
}

std::vector<std::string> AdifHeaderLines(std::string_view versionText) {
    std::string version;
    // This gives "<ADIF_VER:5>3.1.4" with no line end; the caller adds the line ends.
    AddField(version, "ADIF_VER", AdifVersion);
    // The version belongs before <EOH>: after it, readers take it for a field of the
    // first record.
    return {"Tarvo " + std::string(versionText) + " ADIF Export", version, "<EOH>"};
}

std::string AdifRecord(const TDataSet& log, int recNo, const TAdifSources& src) {
    const auto text = [&](std::string_view name) {
        return CellText(log, recNo, log.FieldIndex(name));
    };
    const std::string utc = text("UTC");
    // Appends "00" to the stored UTC. An empty UTC stays empty, so both time fields are left out.
    const std::string time = utc.empty() ? std::string() : utc + "00";
    const std::string frequency = AdifFrequency(text("Frq"));
    // ADIF knows only its own modes: phone is SSB, and the digital section runs FT8.
    std::string mode = Trim(text("Mode"));
    if (mode == "PH")
        mode = "SSB";
    else if (mode == "DIG")
        mode = "FT8";

    std::string record;
    AddField(record, "CALL", Trim(text("Call")));
    AddField(record, "TIME_ON", time);
    // The log keeps one time and one frequency, so the on and off times match, and so do the send
    // and receive frequencies.
    AddField(record, "TIME_OFF", time);
    AddField(record, "QSO_DATE", AdifDate(text("Date")));
    AddField(record, "FREQ", frequency);
    AddField(record, "FREQ_RX", frequency);
    AddField(record, "MODE", mode);
    AddField(record, "BAND", AdifBand(text("Band")));
    // The RST values are written untrimmed, as the cells hold them.
    AddField(record, "RST_RCVD", text("RstRe"));
    AddField(record, "RST_SENT", text("RstSe"));
    AddField(record, "STATION_CALLSIGN", src.OwnCall);
    // Passes the renamed mode, so the SAC check sees SSB rather than PH.
    AddContestPart(record, src, mode, text("MsgRe"), text("Prop"));
    record += "<EOR>";
    return record;
}

std::vector<std::string> AdifLines(const TDataSet& log, const TAdifSources& src,
                                   const std::function<void(int)>& step) {
    std::vector<std::string> lines = AdifHeaderLines(src.VersionText);
    const int rows = log.RecordCount();
    lines.reserve(lines.size() + static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        // The ordinal counts from 1, so the last call equals the maximum that WriteAdifFile sets
        // to RecordCount.
        if (step)
            step(r + 1);
        lines.push_back(AdifRecord(log, r, src));
    }
    return lines;
}

std::string WriteAdifFile(const fs::path& path, const TDataSet& log, const TAdifSources& src,
                          AdifProgressView& progress) {
    // A file that cannot be created fails before the progress window shows.
    TDurableFile file(path);
    if (std::string error = file.Open(); !error.empty())
        return error;
    // The old label is restored only on success. An error returns earlier and leaves the window as
    // it is.
    const std::string label = progress.labelText();
    progress.setLabelText("ADIF Export");
    progress.setMaximum(log.RecordCount());
    progress.showWindow();
    std::string bytes;
    // Every line, the header's "<EOH>" and the last record included, ends in CR LF. The whole text
    // is built in memory before anything is written.
    for (const std::string& line : AdifLines(log, src, [&](int n) { progress.setPosition(n); }))
        bytes += Utf8ToCp1252(line) + "\r\n";
    // Commit runs only after a successful Write, and the first error is the one returned.
    std::string error = file.Write(bytes);
    if (error.empty())
        error = file.Commit();
    if (!error.empty())
        return error;
    progress.setLabelText(label);
    progress.closeWindow();
    return {};
}

TAdifResult ADIF1Click(const TDataSet& log, const TLogg& L, const ContestKindCode& kind,
                       const TStationSettings& station, Dialogs& dialogs,
                       AdifProgressView& progress) {
    // An empty log is refused before the save dialog opens.
    if (log.RecordCount() == 0) {
        dialogs.message("Loggfilen är tom eller är inte öppen!", DlgKind::Error, DlgButtons::Ok);
        return TAdifResult::Refused;
    }
    // Its own dialog, which asks before it replaces a file.
    const auto path = ChooseExportFile(dialogs, L, "Tarvo ADIF fil (*.adi)|*.adi",
                                       "Exportera loggen till ADIF fil", ".adi");
    // An empty optional means the user cancelled the dialog.
    if (!path)
        return TAdifResult::Cancelled;
    const TAdifSources src = TAdifSources::Of(L, kind, station);
    if (const std::string error = WriteAdifFile(*path, log, src, progress); !error.empty()) {
        dialogs.message(error, DlgKind::Error, DlgButtons::Ok);
        return TAdifResult::WriteFailed;
    }
    return TAdifResult::Saved;
}

} // namespace tarvo
