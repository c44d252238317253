#include "logstore/LogRecognition.h"

#include "state/MonthNames.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvo {

namespace {

// The NAC bands by their session flags; 28 MHz is the only one whose name carries a mode.
struct NacBandName {
    bool TLogg::*Flag;
    std::string_view Name;
};

constexpr std::array<NacBandName, 5> NacBandNames{{{&TLogg::IsNac28, "NAC28MHz"},
                                                   {&TLogg::IsNac50, "NAC50MHz"},
                                                   {&TLogg::IsNac144, "NAC144MHz"},
                                                   {&TLogg::IsNac432, "NAC432MHz"},
                                                   {&TLogg::IsNac1296, "NAC1296MHz"}}};

// Contests whose names carry the year and the mode.
struct YearName {
    ContestKindCode Kind;
    std::string_view Name;
};

constexpr std::array<YearName, 5> YearNames{
    {{ckJultest, "JT"}, {ckSLTest, "SL"}, {ckSAC, "SAC"}, {ckNRAU, "NRAU"}, {ckPortabel, "PORT"}}};

// How the contest part of a file name is recognised. Two-letter codes must begin the
// part; the longer ones may stand anywhere in it.
struct ContestPart {
    std::string_view Key;
    bool AtStart;
    std::string_view Name;
};

constexpr std::array<ContestPart, 11> ContestParts{{{"NAC28", false, "NAC28MHz"},
                                                    {"NAC50", false, "NAC50MHz"},
                                                    {"NAC144", false, "NAC144MHz"},
                                                    {"NAC432", false, "NAC432MHz"},
                                                    {"NAC1296", false, "NAC1296MHz"},
                                                    {"NRAU", false, "NRAU"},
                                                    {"SAC", false, "SAC"},
                                                    {"MT", true, "MT"},
                                                    {"JT", true, "JT"},
                                                    {"SL", true, "SL"},
                                                    {"PORT", true, "PORT"}}};

// The mode written in a file name, as the contest names write it and as the session's Mode
// holds it. Digital modes come under many names ("DIG", "DIGI", "DIGITAL").
struct ModeName {
    std::string_view Written;
    bool AnyEnding;
    std::string_view Contest;
    std::string_view Session;
};

constexpr std::array<ModeName, 5> ModeNames{{{"PH", false, "SSB", "PH"},
                                             {"SSB", false, "SSB", "PH"},
                                             {"CW", false, "CW", "CW"},
                                             {"FM", false, "FM", "FM"},
                                             {"DI", true, "Digi", "DIG"}}};

// The contest code and the session's mode by a part of the recognised name, in the order
// the parts are tested.
struct KindByName {
    std::string_view Part;
    ContestKindCode Kind;
};

constexpr std::array<KindByName, 5> KindsByName{
    {{"SAC", ckSAC}, {"NAC", ckNAC}, {"MT", ckMT}, {"JT", ckJultest}, {"NRAU", ckNRAU}}};

struct ModeByName {
    std::string_view Part;
    std::string_view Mode;
};

constexpr std::array<ModeByName, 3> ModesByName{{{" SSB", "PH"}, {" CW", "CW"}, {" FM", "FM"}}};

enum class Message { None, Some, Length, SomeOrNordic };

// One counter of RecognitionCounters: the bands (separated by blanks), whether a received
// number is there, what the received message holds and the mode (empty: any).
struct Vote {
    std::string_view Bands;
    bool Number;
    Message Msg;
    std::size_t Length;
    std::string_view Mode;
};

constexpr std::array<Vote, RecognitionCounters.size()> Votes{{
    {"80 40", true, Message::Length, 6, "PH"},        // MT SSB: a locator
    {"80 40", true, Message::Length, 6, "CW"},        // MT CW
    {"10", false, Message::SomeOrNordic, 0, "CW"},    // NAC28MHz CW
    {"10", false, Message::Some, 0, "SSB"},           // NAC28MHz SSB
    {"10", false, Message::Some, 0, "FM"},            // NAC28MHz FM
    {"10", false, Message::Some, 0, "DIG"},           // NAC28MHz Digi
    {"6", false, Message::Some, 0, ""},               // NAC50MHz
    {"2", false, Message::Some, 0, ""},               // NAC144MHz
    {"07", false, Message::Some, 0, ""},              // NAC432MHz
    {"02", false, Message::Some, 0, ""},              // NAC1296MHz
    {"80 40 20 15 10", true, Message::None, 0, "PH"}, // SAC SSB
    {"80 40 20 15 10", true, Message::None, 0, "CW"}, // SAC CW
    {"80 40", true, Message::Length, 5, "CW"},        // JT: five letters
    {"80 40", true, Message::Length, 2, "CW"},        // NRAU CW: a district
    {"80 40", true, Message::Length, 2, "PH"},        // NRAU SSB
}};

constexpr std::array<std::string_view, 15> NordicPrefixes{
    "SA", "SB", "SC", "SD", "SE", "SF", "SG", "SH", "SI", "SJ", "SK", "SL", "SM", "7S", "8S"};

// The characters at `pos`, or as many as there are.
std::string Part(std::string_view text, std::size_t pos, std::size_t count) {
    return pos < text.size() ? std::string(text.substr(pos, count)) : std::string();
}

std::string MonthName(std::string_view month) {
    const std::optional<int> n = ParseInteger(month);
    if (!n || *n < 1 || *n > 12)
        return std::string(month);
    return std::string(SwedishMonthNames[static_cast<std::size_t>(*n - 1)]);
}

std::string_view NacBand(const TLogg& L) {
    for (const NacBandName& band : NacBandNames)
        if (L.*band.Flag)
            return band.Name;
    return NacBandNames.front().Name; // no band chosen: the NAC starts on 28 MHz
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator)) {
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    parts.push_back(text);
    return parts;
}

// The name without folder and without anything from its first ".".
std::string_view BareName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    return path.substr(0, path.find('.'));
}

std::string NormaliseContest(std::string_view part) {
    const std::string upper = AsciiUpper(part);
    for (const ContestPart& c : ContestParts) {
        const std::size_t at = upper.find(c.Key);
        if (at == 0 || (at != std::string::npos && !c.AtStart))
            return std::string(c.Name);
    }
    return std::string(part);
}

const ModeName* FindMode(std::string_view written) {
    const std::string upper = AsciiUpper(written);
    for (const ModeName& m : ModeNames)
        if (m.AnyEnding ? upper.starts_with(m.Written) : upper == m.Written)
            return &m;
    return nullptr;
}

// Whether `word` is one of the blank-separated words of `list`.
bool InList(std::string_view list, std::string_view word) {
    while (!list.empty()) {
        const std::size_t blank = list.find(' ');
        if (list.substr(0, blank) == word)
            return true;
        if (blank == std::string_view::npos)
            break;
        list.remove_prefix(blank + 1);
    }
    return false;
}

bool IsNordic(std::string_view call) {
    return call.size() >= 2 &&
           std::ranges::find(NordicPrefixes, call.substr(0, 2)) != NordicPrefixes.end();
}

// The trimmed fields of a row that vote; they point into the row or into the reader.
struct RowFacts {
    std::string_view Band, Mode;
    bool Number = false; // a received number
    std::size_t MsgLength = 0;
    bool Nordic = false;
};

bool Counts(const Vote& v, const RowFacts& row) {
    if (!InList(v.Bands, row.Band) || row.Number != v.Number)
        return false;
    if (!v.Mode.empty() && row.Mode != v.Mode)
        return false;
    switch (v.Msg) {
    case Message::None:
        return row.MsgLength == 0;
    case Message::Some:
        return row.MsgLength > 0;
    case Message::Length:
        return row.MsgLength == v.Length;
    case Message::SomeOrNordic:
        return row.MsgLength > 0 || row.Nordic;
    }
    return false;
}

class RowReader {
public:
    explicit RowReader(const TDataSet& log) : log_(log) {}

    // Valid until the next call.
    RowFacts Facts(const TRow& row) {
        RowFacts f;
        f.Band = Text(row, band_, 0);
        f.Number = !Text(row, numRe_, 1).empty();
        f.Mode = Text(row, mode_, 2);
        f.MsgLength = Utf8Length(Text(row, msgRe_, 3));
        f.Nordic = IsNordic(Text(row, call_, 4));
        return f;
    }

private:
    // A field the log lacks reads as empty. Text is read in place; other values are
    // written out into a buffer of their own, one for each field read.
    std::string_view Text(const TRow& row, int field, std::size_t buffer) {
        if (field < 0 || static_cast<std::size_t>(field) >= row.Values.size())
            return {};
        const TValue& value = row.Values[static_cast<std::size_t>(field)];
        if (const auto* text = std::get_if<std::string>(&value))
            return TrimView(*text);
        const TFieldType type = log_.Table().FieldDefs()[static_cast<std::size_t>(field)].Type;
        return TrimView(buffers_[buffer] = ValueText(value, type));
    }

    const TDataSet& log_;
    std::array<std::string, 5> buffers_;
    const int band_ = log_.FieldIndex("Band");
    const int numRe_ = log_.FieldIndex("NumRe");
    const int mode_ = log_.FieldIndex("Mode");
    const int call_ = log_.FieldIndex("Call");
    const int msgRe_ = log_.FieldIndex("MsgRe");
};

// The contest code and the session's mode follow from the winner's name.
void SetKindAndMode(TRecognition& r) {
    for (const KindByName& k : KindsByName)
        if (Contains(r.Winner, k.Part)) {
            r.Kind = k.Kind;
            break;
        }
    for (const ModeByName& m : ModesByName)
        if (Contains(r.Winner, m.Part))
            r.Mode = m.Mode;
}

void SetWinner(TRecognition& r) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < r.Counts.size(); ++i)
        if (r.Counts[i] > r.Counts[best])
            best = i;
    if (r.Counts[best] == 0) {
        r.Winner = NoWinner;
    } else {
        r.Winner = RecognitionCounters[best];
        r.Percent = static_cast<int>(std::nearbyint(100.0 * r.Counts[best] / r.Rows));
    }
    SetKindAndMode(r);
    r.Text = r.Winner + "-" + std::to_string(r.Percent);
}

} // namespace

std::string DefaultLogName(std::string_view ownCall, ContestKindCode kind, const TLogg& L,
                           std::string_view logDate) {
    std::string call(ownCall);
    std::ranges::replace(call, '/', '-');
    const std::string year = Part(logDate, 0, 4);
    const std::string month = Part(logDate, 5, 2);
    const std::string mode = "_" + L.Mode;
    if (kind == ckMT)
        return call + "_MT" + Part(logDate, 2, 2) + month + mode;
    if (kind == ckNAC) {
        const std::string_view band = NacBand(L);
        const std::string name = call + "_" + std::string(band) + "_" + MonthName(month);
        return band == NacBandNames.front().Name ? name + mode : name;
    }
    for (const YearName& y : YearNames)
        if (y.Kind == kind)
            return call + "_" + std::string(y.Name) + year + mode;
    return call + "_" + year + mode;
}

TNameContest ContestFromFileName(std::string_view path) {
    const std::vector<std::string_view> parts = Split(BareName(path), '_');
    TNameContest r;
    r.Call = parts[0];
    // The name was made with "/" written as "-"; the caller splits the text at its "-".
    std::ranges::replace(r.Call, '-', '/');
    if (parts.size() < 2 || parts[1].empty()) {
        r.Text = r.Call;
        return r;
    }
    r.Contest = NormaliseContest(parts[1]);
    const bool nac = r.Contest.starts_with("NAC");
    const std::size_t modeAt = nac ? 3 : 2;
    // The Jultest is CW only, whatever the name says.
    const std::string_view written =
        r.Contest == "JT" ? "CW" : (modeAt < parts.size() ? parts[modeAt] : "");
    if (const ModeName* m = FindMode(written)) {
        r.Mode = m->Contest;
        r.SessionMode = m->Session;
    } else {
        r.Mode = written;
    }
    // Only 28 MHz has a section per mode; the other NAC bands are one contest each.
    const bool modeInName = !r.Mode.empty() && (!nac || r.Contest == "NAC28MHz");
    r.Text = r.Call + "-" + r.Contest + (modeInName ? " " + r.Mode : "");
    return r;
}

TRecognition RecogniseContest(const TDataSet& log) {
    TRecognition r;
    r.Rows = log.RecordCount();
    if (r.Rows == 0)
        return r;
    // Rows of the same facts vote alike: a log has few kinds of rows, each voted once. The
    // kinds are so few that a row's is found by looking at each.
    struct Kind {
        std::string Band, Mode;
        bool Number;
        std::size_t MsgLength;
        bool Nordic;
        int Rows;
        bool Is(const RowFacts& f) const {
            return f.Number == Number && f.MsgLength == MsgLength && f.Nordic == Nordic &&
                   f.Band == Band && f.Mode == Mode;
        }
    };
    std::vector<Kind> kinds;
    RowReader reader(log);
    for (int i = 0; i < r.Rows; ++i) {
        const RowFacts row = reader.Facts(*log.RowAt(i));
        const auto known = std::ranges::find_if(kinds, [&row](const Kind& k) { return k.Is(row); });
        if (known != kinds.end())
            ++known->Rows;
        else
            kinds.push_back({std::string(row.Band), std::string(row.Mode), row.Number,
                             row.MsgLength, row.Nordic, 1});
    }
    for (const Kind& kind : kinds) {
        const RowFacts row{kind.Band, kind.Mode, kind.Number, kind.MsgLength, kind.Nordic};
        (row.Nordic ? r.Nordic : r.Others) += kind.Rows;
        for (std::size_t c = 0; c < Votes.size(); ++c)
            if (Counts(Votes[c], row))
                r.Counts[c] += kind.Rows;
    }
    SetWinner(r);
    return r;
}

std::optional<TRecognition> NamedContest(std::string_view name) {
    if (std::ranges::find(ContestIdentifiers, name) == ContestIdentifiers.end())
        return std::nullopt;
    TRecognition r;
    r.Winner = name;
    r.Text = r.Winner;
    SetKindAndMode(r);
    return r;
}

} // namespace tarvo
