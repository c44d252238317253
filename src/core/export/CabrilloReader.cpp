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
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <span>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace tarvo {

namespace {

// --- Reader ----------------------------------------------------------------------------

struct TMark {
    std::string_view Text;
    std::string_view Mode;
};

// Tested in this order; the last match wins.
constexpr std::array<TMark, 6> ModeMarks{{
    {"PH", "PH"},
    {"SSB", "PH"},
    {"FM", "FM"},
    {"DI", "DIG"},
    {"CW", "CW"},
    {"RY", "RY"},
}};

struct TContestMark {
    std::string_view Text;
    ContestKindCode Kind;
};

// "JULTEST" is what the writer names the Jultest; "JT" alone would miss it.
constexpr std::array<TContestMark, 5> ContestMarks{{
    {"JT", ckJultest},
    {"JULTEST", ckJultest},
    {"MT", ckMT},
    {"SAC", ckSAC},
    {"NRAU", ckNRAU},
}};

struct TBandOfMhz {
    std::int64_t Mhz;
    std::string_view Band;
};

constexpr std::array<TBandOfMhz, 5> BandsOfMhz{{
    {3, "80"},
    {7, "40"},
    {14, "20"},
    {21, "15"},
    {28, "10"},
}};

// The fields of a QSO line, by the log field they go to.
enum Slot : std::uint8_t {
    sFreq,
    sMode,
    sDate,
    sTime,
    sOwnCall,
    sRstSe,
    sNumSe,
    sMsgSe,
    sCall,
    sRstRe,
    sNumRe,
    sMsgRe,
    sTx,
    SlotCount
};

enum class Shape : std::uint8_t {
    Any,
    Digits, // the frequency
    Number, // a serial number: digits, "?" where one was missed
    Report, // up to three characters beginning with a digit ("599", "59", "59A")
    Digit,  // the transmitter
};

// One field of a contest's template: whether it may be missing (an empty message leaves
// no field between the blanks), its shape, and the column it starts at in a fixed-column
// file, which settles the rare line that two ways of reading fit.
struct TSlotDef {
    Slot Field;
    bool Optional;
    Shape Form;
    int Column;
};

constexpr std::array<TSlotDef, 12> ExchangeTemplate{{
    {sFreq, false, Shape::Digits, 6},
    {sMode, false, Shape::Any, 12},
    {sDate, false, Shape::Any, 15},
    {sTime, false, Shape::Any, 26},
    {sOwnCall, false, Shape::Any, 31},
    {sRstSe, false, Shape::Report, 45},
    {sNumSe, false, Shape::Number, 49},
    {sMsgSe, true, Shape::Any, 54},
    {sCall, false, Shape::Any, 61},
    {sRstRe, false, Shape::Report, 75},
    {sNumRe, false, Shape::Number, 79},
    {sMsgRe, true, Shape::Any, 84},
}};

// The standard template: no messages, the transmitter last.
constexpr std::array<TSlotDef, 11> SacTemplate{{
    {sFreq, false, Shape::Digits, 6},
    {sMode, false, Shape::Any, 12},
    {sDate, false, Shape::Any, 15},
    {sTime, false, Shape::Any, 26},
    {sOwnCall, false, Shape::Any, 31},
    {sRstSe, false, Shape::Report, 45},
    {sNumSe, false, Shape::Number, 49},
    {sCall, false, Shape::Any, 56},
    {sRstRe, false, Shape::Report, 70},
    {sNumRe, false, Shape::Number, 74},
    {sTx, true, Shape::Digit, 81},
}};

constexpr std::size_t MaxFrequencyDigits = 12; // "Frq" holds 15 characters with "000"
constexpr std::string_view UnknownCountryLocator = "??????";

struct TToken {
    std::string_view Text;
    int Column; // 1-based, in characters
};

using TFields = std::array<std::string_view, SlotCount>;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAlnum(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Fits(std::string_view text, Shape shape) {
    switch (shape) {
    case Shape::Any:
        return true;
    case Shape::Digits:
        return std::ranges::all_of(text, IsDigit);
    case Shape::Number:
        return std::ranges::all_of(text, [](char c) { return IsDigit(c) || c == '?'; });
    case Shape::Report:
        return !text.empty() && text.size() <= 3 && (IsDigit(text[0]) || text[0] == '?') &&
               std::ranges::all_of(text, [](char c) { return IsAlnum(c) || c == '?'; });
    case Shape::Digit:
        return text.size() == 1 && IsDigit(text[0]);
    }
    return false;
}

// The blank-separated fields after "QSO:", with the columns they start at, in `tokens`:
// one vector serves every line of a file.
void Tokens(std::string_view line, std::vector<TToken>& tokens) {
    tokens.clear();
    constexpr std::size_t Tag = 4;
    int column = static_cast<int>(Tag);
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    // A column is a character: in a line of ASCII, as nearly every one is, each byte is one.
    const bool ascii = IsAscii(line);
    for (std::size_t i = Tag; i < line.size();) {
        if (blank(line[i])) {
            ++i;
            ++column;
            continue;
        }
        const std::size_t start = i;
        const int startColumn = column + 1;
        if (ascii) {
            while (i < line.size() && !blank(line[i]))
                ++i;
            column += static_cast<int>(i - start);
        } else {
            for (; i < line.size() && !blank(line[i]); ++i)
                if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
                    ++column;
        }
        tokens.push_back({line.substr(start, i - start), startColumn});
    }
}

struct TMatch {
    TFields Fields;
    long Distance; // from the template's columns
};

// The fields by the template: of the ways to leave out optional fields that give as many
// fields as the line has, those whose fields fit their shapes; the nearest to the
// template's columns wins, all fields present first on a tie.
std::optional<TMatch> MatchTemplate(const std::vector<TToken>& tokens,
                                    std::span<const TSlotDef> tpl) {
    const auto optionals = std::ranges::count_if(tpl, [](const TSlotDef& d) { return d.Optional; });
    std::optional<TMatch> best;
    for (unsigned missing = 0; missing < (1u << optionals); ++missing) {
        if (tpl.size() - static_cast<std::size_t>(std::popcount(missing)) != tokens.size())
            continue;
        TMatch m{};
        bool fits = true;
        std::size_t t = 0;
        unsigned optional = 0;
        for (const TSlotDef& def : tpl) {
            if (def.Optional && ((missing >> optional++) & 1u) != 0)
                continue;
            const TToken& token = tokens[t++];
            if (!Fits(token.Text, def.Form)) {
                fits = false;
                break;
            }
            m.Fields[def.Field] = token.Text;
            m.Distance += std::abs(token.Column - def.Column);
        }
        if (fits && (!best || m.Distance < best->Distance))
            best = m;
    }
    return best;
}

// A serial of four digits fills its field, so the writer leaves no blank before a sent
// or received message: "1234JO89WK" is a number and a message.
std::optional<std::pair<TToken, TToken>> SplitNumberAndMessage(const TToken& token) {
    const std::string_view text = token.Text;
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits]))
        ++digits;
    if (digits < 4 || digits == text.size() || text[digits] == '?')
        return std::nullopt;
    return std::pair{TToken{text.substr(0, digits), token.Column},
                     TToken{text.substr(digits), token.Column + static_cast<int>(digits)}};
}

// The 80/40 m template, also with a number and a message that run together split apart.
std::optional<TFields> MatchExchange(const std::vector<TToken>& tokens) {
    constexpr std::size_t FirstNumber = 6; // no number comes before the sent one
    constexpr std::size_t MaxGlued = 2;    // a sent and a received number
    std::vector<std::size_t> glued;
    for (std::size_t k = FirstNumber; k < tokens.size() && glued.size() < MaxGlued; ++k)
        if (SplitNumberAndMessage(tokens[k]))
            glued.push_back(k);
    // Most lines glue nothing: they are matched as they stand, without a copy.
    if (glued.empty()) {
        const auto m = MatchTemplate(tokens, ExchangeTemplate);
        return m ? std::optional(m->Fields) : std::nullopt;
    }
    std::optional<TMatch> best;
    for (unsigned split = 0; split < (1u << glued.size()); ++split) {
        std::vector<TToken> variant;
        variant.reserve(tokens.size() + glued.size());
        for (std::size_t k = 0, g = 0; k < tokens.size(); ++k) {
            bool splitHere = false;
            if (g < glued.size() && glued[g] == k)
                splitHere = ((split >> g++) & 1u) != 0;
            if (!splitHere) {
                variant.push_back(tokens[k]);
                continue;
            }
            const auto parts = SplitNumberAndMessage(tokens[k]);
            variant.push_back(parts->first);
            variant.push_back(parts->second);
        }
        const auto m = MatchTemplate(variant, ExchangeTemplate);
        if (m && (!best || m->Distance < best->Distance))
            best = m;
    }
    if (!best)
        return std::nullopt;
    return best->Fields;
}

std::string_view BandOfFrequency(std::string_view khz, std::string_view previous) {
    std::int64_t value = 0;
    std::from_chars(khz.data(), khz.data() + khz.size(), value);
    for (const TBandOfMhz& b : BandsOfMhz)
        if (b.Mhz == value / 1000)
            return b.Band;
    return previous;
}

void ReadContestLine(std::string_view line, TCabrilloReadResult& r) {
    const std::string_view name = line.substr(Utf8Left(line, 9).size());
    for (const TMark& m : ModeMarks)
        if (Contains(name, m.Text)) {
            r.Mode = m.Mode;
            r.ModeFound = true;
        }
    for (const TContestMark& m : ContestMarks)
        if (Contains(name, m.Text)) {
            r.ContestKind = m.Kind;
            r.ContestFound = true;
        }
}

// The square of an MT message, as the MT's square check takes it.
std::string MtGrid(std::string_view message) {
    const std::string square = Utf8Left(message, 4);
    return IsInMtSquares(square) ? square : std::string();
}

double Finite(double value) {
    return std::isfinite(value) ? value : 0;
}

// The row's values besides those taken from the line itself.
struct TDerived {
    int Po = 0;
    std::string Grid;
    int DxNr = 0;
    bool Sac = false;
    double Qrb = 0;
    int Qtf = 0;
};

// What a QSO row takes from the country of its call.
struct TCountry {
    int DxNr = 0;
    bool Known = false; // not the unknown country "999"
    bool Europe = false;
    // An entry of the prefix list without a position gives no locator to measure to.
    bool Positioned = false;
    double Lat = 0;
    double Lon = 0;
};

// The countries of the calls read so far: a contest log holds most stations more than once.
class TCountries {
public:
    TCountries(TCallParser& parser, std::size_t calls) : parser_(parser) { index_.reserve(calls); }

    const TCountry& Of(std::string_view call) {
        if (const auto known = index_.find(call); known != index_.end())
            return known->second;
        const TCallCountry found = parser_.CountryOf(call);
        const std::string_view dxcc = found.Dxcc.empty() ? "999" : found.Dxcc;
        const double lat = found.Lat / 180.0;
        const double lon = found.Lon / 180.0;
        return index_
            .emplace(std::string(call),
                     TCountry{ParseInteger(dxcc).value_or(0), dxcc != "999",
                              found.Continent == "EU", std::abs(lat) <= 90 && std::abs(lon) <= 180,
                              lat, lon})
            .first->second;
    }

private:
    TCallParser& parser_;
    // Found by the call as it stands in the line, without a copy of it.
    struct THash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    std::unordered_map<std::string, TCountry, THash, std::equal_to<>> index_;
};

// The log's fields a QSO line fills, looked up once for the whole file.
struct TLogFields {
    explicit TLogFields(const TDataSet& log)
        : Date(log.FieldIndex("Date")), UTC(log.FieldIndex("UTC")), Band(log.FieldIndex("Band")),
          Mode(log.FieldIndex("Mode")), RstSe(log.FieldIndex("RstSe")), Frq(log.FieldIndex("Frq")),
          Call(log.FieldIndex("Call")), NumSe(log.FieldIndex("NumSe")),
          MsgSe(log.FieldIndex("MsgSe")), RstRe(log.FieldIndex("RstRe")),
          NumRe(log.FieldIndex("NumRe")), MsgRe(log.FieldIndex("MsgRe")),
          Mul(log.FieldIndex("Mul")), Mu(log.FieldIndex("Mu")), Po(log.FieldIndex("Po")),
          Grid(log.FieldIndex("Grid")), DxNr(log.FieldIndex("DxNr")), QRB(log.FieldIndex("QRB")),
          QTF(log.FieldIndex("QTF")), TxNr(log.FieldIndex("TxNr")) {}

    int Date, UTC, Band, Mode, RstSe, Frq, Call, NumSe, MsgSe, RstRe, NumRe, MsgRe, Mul, Mu, Po,
        Grid, DxNr, QRB, QTF, TxNr;
};

TDerived ExchangeValues(ContestKindCode kind, const TFields& f, TCountries& countries) {
    const TCountry& country = countries.Of(f[sCall]);
    TDerived d;
    d.Po = 2;
    d.DxNr = country.DxNr;
    if (kind == ckMT)
        d.Grid = MtGrid(f[sMsgRe]);
    else if (kind == ckNRAU)
        d.Grid = f[sMsgRe];
    return d;
}

TDerived SacValues(const TFields& f, TCountries& countries, std::string_view ownLocator) {
    const TCountry& country = countries.Of(f[sCall]);
    TDerived d;
    d.Sac = true;
    d.DxNr = country.DxNr;
    std::string locator(UnknownCountryLocator);
    if (country.Known) {
        d.Po = country.Europe ? 2 : 3;
        if (country.Positioned) {
            locator = LatLonToLoc(country.Lon, country.Lat);
            TLocator l;
            CalcQrbQtf(l, Trim(ownLocator), locator);
            d.Qrb = StoredQrb(Finite(l.Qrb));
            d.Qtf = static_cast<int>(std::nearbyint(Finite(l.Qtf)));
        }
    }
    d.Grid = Utf8Left(locator, 4);
    return d;
}

std::string LineError(std::size_t index, std::string_view reason) {
    return "Fel i Cabrillofilen, rad " + std::to_string(index + 1) + ": " + std::string(reason);
}

// A QSO line read: its fields, what its call gives and the row it makes, or why it cannot
// be read.
struct TQsoRead {
    std::optional<std::string> Error;
    ContestKindCode Kind = ckMT; // of the "CONTEST:" lines before it
    TFields Fields{};
    TDerived Derived;
    std::string Band;           // of the row, from its frequency or the row before
    std::vector<TValue> Values; // the row as the log keeps it
};

// Reads a QSO line into `q`, a read not yet filled, with `tokens` to split it in.
void ReadQsoFields(std::string_view line, ContestKindCode kind, TCountries& countries,
                   std::string_view ownLocator, std::vector<TToken>& tokens, TQsoRead& q) {
    q.Kind = kind;
    Tokens(line, tokens);
    if (tokens.empty()) {
        q.Error = "QSO-raden är tom";
        return;
    }
    if (!Fits(tokens[0].Text, Shape::Digits)) {
        q.Error = "frekvensen \"" + std::string(tokens[0].Text) + "\" är inget tal";
        return;
    }
    if (tokens[0].Text.size() > MaxFrequencyDigits) {
        q.Error = "frekvensen \"" + std::string(tokens[0].Text) + "\" är för stor";
        return;
    }
    std::optional<TFields> fields;
    if (kind == ckSAC) {
        if (const auto m = MatchTemplate(tokens, SacTemplate))
            fields = m->Fields;
    } else {
        fields = MatchExchange(tokens);
    }
    if (!fields) {
        q.Error = "QSO-raden har " + std::to_string(tokens.size()) +
                  " fält som inte passar mallen för tävlingen";
        return;
    }
    q.Fields = *fields;
    if (kind == ckSAC)
        q.Derived = SacValues(q.Fields, countries, ownLocator);
    else if (kind == ckMT || kind == ckJultest || kind == ckNRAU)
        q.Derived = ExchangeValues(kind, q.Fields, countries);
}

// The date of the rows made last: a contest's QSOs fall on a day or two, each date
// written on thousands of lines.
struct TLastDate {
    std::string Text;
    TValue Value;
};

// Makes the row of a QSO line read, with the values its fields keep as they would were
// they typed into the log; or tells why the log cannot take it.
std::optional<std::string> MakeRow(TQsoRead& q, const std::vector<TFieldDef>& defs,
                                   const TLogFields& to, std::string_view lastBand,
                                   TLastDate& lastDate) {
    const TFields& f = q.Fields;
    const TDerived& d = q.Derived;
    const bool exchange = q.Kind == ckMT || q.Kind == ckJultest || q.Kind == ckNRAU;
    q.Band = BandOfFrequency(f[sFreq], lastBand);
    q.Values.assign(defs.size(), TValue{});
    const auto keep = [&](int field, std::optional<TValue> value) {
        if (!value)
            return false;
        q.Values[static_cast<std::size_t>(field)] = std::move(*value);
        return true;
    };
    const auto put = [&](int field, TValue value) {
        return field >= 0 &&
               keep(field, StoredValue(std::move(value), defs[static_cast<std::size_t>(field)]));
    };
    const auto putText = [&](int field, std::string_view text) {
        const auto at = static_cast<std::size_t>(field);
        return field >= 0 && PutTextValue(q.Values[at], text, defs[at]);
    };
    if (to.Date >= 0 && f[sDate] == lastDate.Text)
        q.Values[static_cast<std::size_t>(to.Date)] = lastDate.Value;
    else if (putText(to.Date, f[sDate]))
        lastDate = {std::string(f[sDate]), q.Values[static_cast<std::size_t>(to.Date)]};
    else
        return "datumet \"" + std::string(f[sDate]) + "\" kan inte läsas";
    bool stored = putText(to.UTC, f[sTime]) && putText(to.Band, q.Band) &&
                  putText(to.Mode, f[sMode]) && putText(to.RstSe, f[sRstSe]) &&
                  putText(to.Frq, std::string(f[sFreq]) + "000");
    if (exchange || d.Sac) {
        stored = stored && putText(to.Call, f[sCall]) && putText(to.NumSe, f[sNumSe]) &&
                 putText(to.MsgSe, f[sMsgSe]) && putText(to.RstRe, f[sRstRe]) &&
                 putText(to.NumRe, f[sNumRe]) && putText(to.MsgRe, f[sMsgRe]) &&
                 put(to.Mul, std::int32_t{0}) && putText(to.Mu, "") &&
                 put(to.Po, std::int32_t{d.Po}) && putText(to.Grid, d.Grid) &&
                 put(to.DxNr, std::int32_t{d.DxNr});
    }
    if (d.Sac) {
        const int tx = f[sTx].empty() ? 1 : f[sTx][0] - '0';
        stored = stored && put(to.QRB, d.Qrb) && put(to.QTF, std::int32_t{d.Qtf}) &&
                 put(to.TxNr, std::int32_t{tx});
    }
    if (!stored)
        return std::string("loggen tog inte emot raden");
    return std::nullopt;
}

// Lines are handed over between threads in batches: a wake-up for each would cost more
// than its line.
constexpr std::size_t HandOver = 64;

// The lines of a file as they are made: one thread appends them into room made for all
// beforehand, so that another may read those made so far while it goes on.
class TLineFeed {
public:
    // Lines still to be made into `lines`, at most `room` of them.
    TLineFeed(std::vector<std::string>& lines, std::size_t room) : lines_(lines), room_(room) {
        lines.reserve(room);
    }
    // Lines all made already.
    explicit TLineFeed(const std::vector<std::string>& lines)
        : lines_(lines), room_(lines.size()), state_(lines.size() * 2 + 1) {}

    std::size_t Room() const { return room_; }
    // The lines made so far may be read; `last` once they are all.
    void Made(std::size_t count, bool last) {
        state_.store(count * 2 + (last ? 1 : 0), std::memory_order_release);
        state_.notify_one();
    }
    // The line at this index once it is made; null when the lines ended before it.
    const std::string* Line(std::size_t index) const {
        std::size_t state = state_.load(std::memory_order_acquire);
        while (index >= state / 2 && state % 2 == 0) {
            state_.wait(state, std::memory_order_acquire);
            state = state_.load(std::memory_order_acquire);
        }
        return index < state / 2 ? &lines_[index] : nullptr;
    }

private:
    const std::vector<std::string>& lines_; // appended to by their maker alone
    const std::size_t room_;
    // The lines made, doubled, and 1 once they are all: one value, so a waiter sees both.
    std::atomic<std::size_t> state_{0};
};

// Reads the QSO lines on a thread of its own, ahead of the rows being appended: a long
// log is read in about the time its rows take to append. It alone uses the parser until
// it has ended.
class TQsoLineReader {
public:
    TQsoLineReader(const TLineFeed& lines, TCallParser& parser, const TCabrilloReadInput& in)
        : lines_(lines), read_(lines.Room()), countries_(parser, lines.Room()),
          ownLocator_(in.OwnLocator), kind_(in.ContestKind), thread_([this] { ReadAll(); }) {}
    ~TQsoLineReader() {
        stop_.store(true, std::memory_order_relaxed);
        thread_.join();
    }
    TQsoLineReader(const TQsoLineReader&) = delete;
    TQsoLineReader& operator=(const TQsoLineReader&) = delete;

    // The QSO line at this index, once read; the caller may complete it.
    TQsoRead& At(std::size_t index) {
        std::size_t done = done_.load(std::memory_order_acquire);
        while (done <= index) {
            done_.wait(done, std::memory_order_acquire);
            done = done_.load(std::memory_order_acquire);
        }
        return read_[index];
    }

private:
    void ReadAll() {
        TCabrilloReadResult contest;
        contest.ContestKind = kind_;
        // Room for the fields of any template: growing it line by line cost more than
        // reading the line.
        constexpr std::size_t UsualTokens = 16;
        std::vector<TToken> tokens;
        tokens.reserve(UsualTokens);
        std::size_t i = 1;
        for (; !stop_.load(std::memory_order_relaxed); ++i) {
            const std::string* line = lines_.Line(i);
            if (line == nullptr)
                break;
            if (Contains(*line, "CONTEST:"))
                ReadContestLine(*line, contest);
            if (line->starts_with("QSO:"))
                ReadQsoFields(*line, contest.ContestKind, countries_, ownLocator_, tokens,
                              read_[i]);
            if (i % HandOver == 0)
                Publish(i + 1);
        }
        Publish(i);
    }
    void Publish(std::size_t done) {
        done_.store(done, std::memory_order_release);
        done_.notify_one();
    }

    const TLineFeed& lines_;
    std::vector<TQsoRead> read_;
    TCountries countries_;
    std::string ownLocator_;
    ContestKindCode kind_;
    std::atomic<std::size_t> done_{1};
    std::atomic<bool> stop_{false};
    std::thread thread_; // last: it starts once the rest is built
};

} // namespace

// --- Reader ------------------------------------------------------------------------------

namespace {

// The rows of the QSO lines, once all lines are made and as the reader reads them.
TCabrilloReadResult AppendQsoRows(const std::vector<std::string>& lines, TQsoLineReader& reader,
                                  TMemTable& log, const TCabrilloReadInput& in) {
    TCabrilloReadResult r;
    r.ContestKind = in.ContestKind;
    r.Mode = in.Mode;
    ProgressView* progress = in.ContestKind == ckSAC ? in.Progress : nullptr;
    if (progress != nullptr)
        progress->openProgress(CabImportText,
                               lines.empty() ? 0 : static_cast<int>(lines.size()) - 1);
    // A pending edit of the log is posted first, as appending a row would.
    const bool open = log.Active() && log.CheckBrowseMode();
    const TLogFields to(log);
    TLastDate lastDate;
    std::vector<std::vector<TValue>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (Contains(line, "CONTEST:"))
            ReadContestLine(line, r);
        if (!line.starts_with("QSO:"))
            continue;
        if (progress != nullptr && r.ContestKind == ckSAC)
            progress->setProgress(static_cast<int>(i));
        TQsoRead& q = reader.At(i);
        std::optional<std::string> error = q.Error;
        if (!error && !open)
            error = "loggen är inte öppen";
        if (!error)
            error = MakeRow(q, log.FieldDefs(), to, r.LastBand, lastDate);
        if (error) {
            r.ErrorLine = static_cast<int>(i) + 1;
            r.Error = LineError(i, *error);
            break;
        }
        rows.push_back(std::move(q.Values));
        ++r.RowsAdded;
        r.LastBand = q.Band;
        r.LastMode = q.Fields[sMode];
    }
    log.AppendRows(std::move(rows));
    if (progress != nullptr)
        progress->closeProgress();
    return r;
}

// At least as many as the text has lines: one more than its line ends, each a line feed or
// a carriage return without one after it. Windows-1252 and UTF-8 end lines alike.
std::size_t LineRoom(std::string_view text) {
    std::size_t ends = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
         lf = text.find('\n', lf + 1))
        ++ends;
    for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
         cr = text.find('\r', cr + 1))
        if (cr + 1 == text.size() || text[cr + 1] != '\n')
            ++ends;
    return ends + 1;
}

// Appends the lines of the Windows-1252 bytes in UTF-8, telling `made` the count after
// each. A line end is the same byte in both, and no other character holds one: the bytes
// are split first, each line then converted on its own.
template <class Made>
void AppendTextLines(std::string_view bytes, std::vector<std::string>& lines, const Made& made) {
    std::string_view rest = bytes;
    // A line ends at "\r\n", "\n" or "\r": the line feeds are found first, a carriage
    // return then only within the line found.
    while (!rest.empty()) {
        const std::size_t feed = std::min(rest.find('\n'), rest.size());
        const std::size_t end = std::min(rest.substr(0, feed).find('\r'), feed);
        lines.push_back(Cp1252ToUtf8(rest.substr(0, end)));
        made(lines.size());
        if (end == rest.size())
            break;
        const bool crlf = rest[end] == '\r' && end + 1 == feed && feed < rest.size();
        rest.remove_prefix(end + (crlf ? 2 : 1));
    }
}

} // namespace

TCabrilloReadResult ReadCabrilloLines(const std::vector<std::string>& lines, TMemTable& log,
                                      TCallParser& parser, const TCabrilloReadInput& in) {
    const TLineFeed feed(lines);
    TQsoLineReader reader(feed, parser, in);
    return AppendQsoRows(lines, reader, log, in);
}

TCabrilloReadResult ReadCabrilloText(std::string_view bytes, std::vector<std::string>& lines,
                                     TMemTable& log, TCallParser& parser,
                                     const TCabrilloReadInput& in) {
    lines.clear();
    TLineFeed feed(lines, LineRoom(bytes));
    TQsoLineReader reader(feed, parser, in);
    try {
        AppendTextLines(bytes, lines, [&feed](std::size_t made) {
            if (made % HandOver == 0)
                feed.Made(made, false);
        });
    } catch (...) {
        // The reader is not left waiting for lines that will not come.
        feed.Made(lines.size(), true);
        throw;
    }
    feed.Made(lines.size(), true);
    return AppendQsoRows(lines, reader, log, in);
}

std::vector<std::string> CabrilloTextLines(std::string_view bytes) {
    std::vector<std::string> lines;
    lines.reserve(LineRoom(bytes));
    AppendTextLines(bytes, lines, [](std::size_t) {});
    return lines;
}

} // namespace tarvo
