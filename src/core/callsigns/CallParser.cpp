#include "callsigns/CallParser.h"

#include "platform/WholeFile.h"
#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace tarvo {

namespace {

constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view Digits = "0123456789";
constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view Designators[] = {"AM", "MM", "QRP", "A", "B", "BCN", "SIX"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::size_t WholeCallBits = std::size_t{1} << 18;

std::size_t WholeCallBit(std::string_view call) {
    return std::hash<std::string_view>{}(call) & (WholeCallBits - 1);
}

int AlphabetIndex(char c) {
    const auto at = Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int Hex(std::string_view text) {
    int value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return res.ec == std::errc() && res.ptr == text.data() + text.size() ? value : 0;
}

std::int32_t Position(std::string_view text) {
    std::int32_t value = 0;
    const std::string t = Trim(text);
    const auto res = std::from_chars(t.data(), t.data() + t.size(), value);
    return res.ec == std::errc() && res.ptr == t.data() + t.size() && !t.empty() ? value
                                                                                 : NoPosition;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// Whether the mask's first element stands for c; takes the element off the mask. The
// same sets as ExpandClass, without building them: this runs for every key character.
bool ElementHas(std::string_view& mask, char c) {
    const char e = mask.front();
    mask.remove_prefix(1);
    switch (e) {
    case '#':
        return IsDigit(c);
    case '?':
        return IsDigit(c) || (c >= 'A' && c <= 'Z');
    case '@':
        return c >= 'A' && c <= 'Z';
    case '[': {
        const auto close = mask.find(']');
        const std::string_view inside = mask.substr(0, close);
        mask.remove_prefix(close == std::string_view::npos ? mask.size() : close + 1);
        for (std::size_t i = 0; i < inside.size(); ++i) {
            if (inside[i] == '-' && i > 0 && i + 1 < inside.size()) {
                if (c > inside[i - 1] && c <= inside[i + 1])
                    return true;
                ++i;
            } else if (inside[i] == c) {
                return true;
            }
        }
        return false;
    }
    default:
        return e == c;
    }
}

// Calls fn(mask) for each comma-separated mask until it returns true.
template <typename Fn> bool AnyMask(std::string_view masks, Fn fn) {
    while (true) {
        const auto comma = masks.find(',');
        if (fn(masks.substr(0, comma)))
            return true;
        if (comma == std::string_view::npos)
            return false;
        masks.remove_prefix(comma + 1);
    }
}

bool OneOf(std::string_view text, std::string_view set) {
    return text.size() == 1 && set.find(text[0]) != std::string_view::npos;
}

} // namespace

std::string TCallParser::ExpandClass(std::string_view& mask) {
    if (mask.empty())
        return {};
    const char c = mask.front();
    mask.remove_prefix(1);
    switch (c) {
    case '#':
        return std::string(Digits);
    case '?':
        return std::string(Alphabet);
    case '@':
        return std::string(Letters);
    case '[': {
        const auto close = mask.find(']');
        const std::string_view inside = mask.substr(0, close);
        mask.remove_prefix(close == std::string_view::npos ? mask.size() : close + 1);
        std::string set;
        for (std::size_t i = 0; i < inside.size(); ++i) {
            // "A-Z" is a range; a "-" first or last is itself.
            if (inside[i] == '-' && i > 0 && i + 1 < inside.size()) {
                for (char r = static_cast<char>(inside[i - 1] + 1); r <= inside[i + 1]; ++r)
                    set += r;
                ++i;
            } else {
                set += inside[i];
            }
        }
        return set;
    }
    default:
        return std::string(1, c);
    }
}

int TCallParser::MaskMatch(std::string_view key, std::string_view mask) {
    key = key.substr(0, key.find('/'));
    mask = mask.substr(0, mask.find('/'));
    if (key.empty() || mask.empty())
        return 0;
    for (const char k : key) {
        if (mask.empty())
            return 2;
        if (!ElementHas(mask, k))
            return 0;
    }
    if (mask.empty() || mask == ".")
        return 2;
    if (mask.back() == '.')
        return IsDigit(key.back()) ? 1 : 0;
    return 1;
}

int TCallParser::SuffixKind(std::string_view key, std::string_view mask) {
    const auto k = key.find('/');
    const auto m = mask.find('/');
    if (k == std::string_view::npos && m != std::string_view::npos)
        return 2;
    if (k != std::string_view::npos && m == std::string_view::npos) {
        const std::string_view after = key.substr(k + 1);
        return after == "M" || after == "P" ? 3 : 1;
    }
    if (k == std::string_view::npos)
        return 3;
    return key.substr(k) == mask.substr(m) ? 3 : 0;
}

std::optional<std::string> TCallParser::NormalizeCall(std::string_view call) {
    std::string u = AsciiUpper(Trim(call));
    if (u.size() < 2 || u.front() == '/' || u.find("//") != std::string::npos)
        return std::nullopt;
    if (u.back() == '/')
        u.pop_back();
    for (const char c : u)
        if (c != '/' && !IsDigit(c) && (c < 'A' || c > 'Z'))
            return std::nullopt;
    // A call of one part, as most are, is its own prefix key: the rules below change
    // nothing of two characters or more without a stroke.
    if (u.find('/') == std::string::npos)
        return u;

    std::vector<std::string> parts;
    for (std::string_view p : Split(u, '/'))
        parts.emplace_back(p);
    for (std::size_t i = parts.size(); i-- > 1;)
        if (std::find(std::begin(Designators), std::end(Designators), parts[i]) !=
            std::end(Designators))
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
    if (parts.size() > 3)
        return std::nullopt;
    parts.resize(3);
    std::string& a = parts[0];
    std::string& b = parts[1];
    const std::string& c = parts[2];
    if (c.size() > 1)
        return std::nullopt;

    if ((a.substr(0, 2) == "HK" && b == "0M") || (a.substr(0, 2) == "FR" && b == "G"))
        return a + "/" + b;

    if (b.size() == 1 && IsDigit(b[0])) {
        if (!c.empty() && IsDigit(c[0]))
            return std::nullopt;
        if (a.size() > 1 && IsDigit(a[1]) &&
            std::string_view("IKNRW").find(a[0]) != std::string_view::npos)
            a.resize(1);
        else if (a.size() > 2 && IsDigit(a[2]))
            a.resize(2);
        else if (a.size() > 3 && IsDigit(a[3]))
            a.resize(3);
        else
            return std::nullopt;
        a += b;
        b.clear();
    }

    constexpr std::string_view ZeroLetters = "BFGIKMNRSUW";
    if (OneOf(a, ZeroLetters))
        a += "0";
    else if (b.size() == 1 && c.size() == 1 && !a.empty() &&
             ZeroLetters.find(a[0]) != std::string_view::npos)
        b += "0";
    else if (OneOf(b, "FGIKNUW"))
        b += "0";

    const std::string p = b.size() >= 2 && b.size() < a.size() ? b : a;
    if (p.size() < 2)
        return std::nullopt;
    std::string s;
    if (b.size() == 1) {
        if (!c.empty())
            return std::nullopt;
        s = b;
    } else {
        s = c;
    }
    return s.empty() ? p : p + "/" + s;
}

void TCallParser::LoadList(std::string_view text) {
    entries_.clear();
    for (auto& cell : index_)
        cell.clear();
    wholeCalls_.clear();
    wholeCallBits_.assign(WholeCallBits / 64, 0);
    std::vector<std::string_view> lines = Split(text, '\n');
    for (std::size_t n = 3; n < lines.size(); ++n) {
        std::string_view line = lines[n];
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto cols = Split(line, '|');
        if (cols.size() < 4)
            continue;
        std::string_view head = cols[0];
        if (!head.empty() && (head[0] == '-' || head[0] == 'L' || head[0] == 'M'))
            head.remove_prefix(1);
        const int kind = Hex(head.substr(0, 2));
        const int level = head.size() > 2 ? Hex(head.substr(2, 2)) : 0;
        if ((kind != 1 && kind != 2 && kind != 3 && kind != 6 && kind != 9) || cols.size() < 14)
            continue;
        TPrefixEntry e;
        e.Index = static_cast<std::int32_t>(entries_.size());
        e.Kind = kind;
        e.Level = level;
        e.Lon = Position(cols[1]);
        e.Lat = Position(cols[2]);
        e.Name = cols[3];
        e.Prefix = cols[4];
        e.Col5 = cols[5];
        e.Col6 = cols[6];
        e.Continent = cols[7];
        e.Col8 = cols[8];
        e.Dxcc = cols[9];
        e.Col10 = cols[10];
        e.Masks = cols[13];
        entries_.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        TPrefixEntry& e = entries_[i];
        if (e.Level == 0)
            continue;
        for (std::size_t j = i; j-- > 0;)
            if (entries_[j].Level < e.Level) {
                e.Parent = static_cast<int>(j);
                entries_[j].Children.push_back(static_cast<int>(i));
                break;
            }
    }
    for (const TPrefixEntry& e : entries_) {
        if (e.Kind != 1 && e.Kind != 6)
            continue;
        for (std::string_view mask : Split(e.Masks, ',')) {
            if (mask.starts_with('=')) {
                const std::size_t bit = WholeCallBit(mask.substr(1));
                wholeCallBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
                auto& entries = wholeCalls_[std::string(mask.substr(1))];
                if (entries.empty() || entries.back() != e.Index)
                    entries.push_back(e.Index);
                continue;
            }
            const std::string_view withSuffix = mask;
            mask = mask.substr(0, mask.find('/'));
            const std::string first = ExpandClass(mask);
            const std::string second = mask.empty() ? std::string(Alphabet) : ExpandClass(mask);
            for (const char c1 : first)
                for (const char c2 : second) {
                    const int i1 = AlphabetIndex(c1);
                    const int i2 = AlphabetIndex(c2);
                    if (i1 < 0 || i2 < 0)
                        continue;
                    auto& cell = index_[static_cast<std::size_t>(i1 * 36 + i2)];
                    if (cell.empty() || cell.back().Entry != e.Index ||
                        cell.back().Mask != withSuffix)
                        cell.push_back({e.Index, std::string(withSuffix)});
                }
        }
    }
}

void TCallParser::SetPrefixFile(const std::filesystem::path& file,
                                const std::filesystem::path& programFolder) {
    const std::filesystem::path path = file.is_absolute() ? file : programFolder / file;
    // A list that cannot be read leaves the one loaded before.
    const TWholeFile list = ReadWholeFile(path);
    if (list.Ok())
        LoadList(list.Bytes);
}

bool TCallParser::AcceptedAtTop(std::string_view mask) const {
    const int m = MaskMatch(key_, mask);
    return m == 1 || (m == 2 && SuffixKind(key_, mask) == 3);
}

bool TCallParser::AcceptedBelow(const TPrefixEntry& e) const {
    if (e.Kind != 2 && e.Kind != 3 && e.Kind != 9)
        return false;
    return AnyMask(e.Masks, [this](std::string_view mask) {
        return MaskMatch(key_, mask) == 2 && SuffixKind(key_, mask) == 3;
    });
}

void TCallParser::Descend(int entry, int parentMatch) {
    for (const int child : entries_[static_cast<std::size_t>(entry)].Children) {
        if (!AcceptedBelow(entries_[static_cast<std::size_t>(child)]))
            continue;
        matches_.push_back({child, parentMatch, false, {}});
        Descend(child, static_cast<int>(matches_.size()) - 1);
    }
}

void TCallParser::Accept(int entry) {
    matches_.push_back({entry, -1, false, {}});
    Descend(entry, static_cast<int>(matches_.size()) - 1);
}

bool TCallParser::MayBeWholeCall(std::string_view call) const {
    if (wholeCallBits_.empty())
        return false;
    const std::size_t bit = WholeCallBit(call);
    return (wholeCallBits_[bit / 64] >> (bit % 64) & 1) != 0;
}

const TPrefixEntry* TCallParser::FindMatches(std::string_view call) {
    matches_.clear();
    const auto key = NormalizeCall(call);
    key_ = key.value_or("");

    std::string written = AsciiUpper(Trim(call));
    if (!written.empty() && written.back() == '/')
        written.pop_back();
    const auto found = MayBeWholeCall(written) ? wholeCalls_.find(written) : wholeCalls_.end();
    const std::vector<int> noEntries;
    const std::vector<int>& wholeEntries = found == wholeCalls_.end() ? noEntries : found->second;
    if (!key && wholeEntries.empty())
        return nullptr;

    if (key_.starts_with("ADIF")) {
        int number = 0;
        const std::string_view rest = std::string_view(key_).substr(4);
        const auto res = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        if (res.ec == std::errc() && res.ptr == rest.data() + rest.size() && number != 0) {
            const std::string dxcc = std::to_string(number);
            for (const TPrefixEntry& e : entries_)
                if (e.Kind == 1 && e.Dxcc == dxcc)
                    return &e;
            return nullptr;
        }
    }

    const int i1 = key ? AlphabetIndex(key_[0]) : -1;
    const int i2 = key ? AlphabetIndex(key_[1]) : -1;
    const std::vector<CellMask> noMasks;
    const std::vector<CellMask>& cell =
        i1 < 0 || i2 < 0 ? noMasks : index_[static_cast<std::size_t>(i1 * 36 + i2)];
    // The entries of the call's whole-call masks take their place in file order among the
    // candidates of the index cell.
    auto w = wholeEntries.begin();
    auto c = cell.begin();
    while (w != wholeEntries.end() || c != cell.end()) {
        const bool whole = w != wholeEntries.end() && (c == cell.end() || *w <= c->Entry);
        const int entry = whole ? *w++ : c->Entry;
        bool accepted = whole;
        for (; c != cell.end() && c->Entry == entry; ++c)
            accepted = accepted || AcceptedAtTop(c->Mask);
        if (accepted)
            Accept(entry);
    }

    for (std::size_t i = matches_.size(); i-- > 0;) {
        Match& m = matches_[i];
        const TPrefixEntry& e = entries_[static_cast<std::size_t>(m.Entry)];
        if (e.Lon != NoPosition)
            continue;
        m.Used = true;
        if (m.Parent >= 0)
            matches_[static_cast<std::size_t>(m.Parent)].Notes.push_back(e.Name);
    }
    return nullptr;
}

const std::vector<TPrefixData>& TCallParser::ParseCall(std::string_view call) {
    results_.clear();
    if (const TPrefixEntry* adif = FindMatches(call)) {
        results_.push_back(*adif);
        return results_;
    }
    for (std::size_t i = matches_.size(); i-- > 0;) {
        if (matches_[i].Used)
            continue;
        TPrefixData result;
        for (int at = static_cast<int>(i); at >= 0;
             at = matches_[static_cast<std::size_t>(at)].Parent) {
            Match& m = matches_[static_cast<std::size_t>(at)];
            const TPrefixEntry& e = entries_[static_cast<std::size_t>(m.Entry)];
            m.Used = true;
            const bool positioned = e.Lon != NoPosition;
            if (e.Kind == 1 || e.Kind == 6)
                result.Name = e.Name;
            else if (e.Kind == 2)
                result.SubNames =
                    result.SubNames.empty() ? e.Name : e.Name + ", " + result.SubNames;
            if (e.Kind == 9 || (e.Kind == 3 && positioned))
                result.SubName = e.Name;
            if (result.Lon == NoPosition && positioned) {
                result.Lon = e.Lon;
                result.Lat = e.Lat;
            }
            if (positioned)
                for (auto field : {&TPrefixData::Prefix, &TPrefixData::Col5, &TPrefixData::Col6,
                                   &TPrefixData::Continent, &TPrefixData::Col8, &TPrefixData::Dxcc,
                                   &TPrefixData::Col10})
                    if ((result.*field).empty())
                        result.*field = e.*field;
            result.Notes.insert(result.Notes.end(), m.Notes.begin(), m.Notes.end());
        }
        results_.push_back(std::move(result));
    }
    return results_;
}

TCallCountry TCallParser::CountryOf(std::string_view call) {
    if (const TPrefixEntry* adif = FindMatches(call))
        return {adif->Dxcc, adif->Continent, adif->Lon, adif->Lat};
    // The country is the last result a parse gives: the first match left to start one
    // once the later matches have taken their chains.
    int last = -1;
    for (std::size_t i = matches_.size(); i-- > 0;) {
        if (matches_[i].Used)
            continue;
        last = static_cast<int>(i);
        for (int at = last; at >= 0; at = matches_[static_cast<std::size_t>(at)].Parent)
            matches_[static_cast<std::size_t>(at)].Used = true;
    }
    TCallCountry country;
    for (int at = last; at >= 0; at = matches_[static_cast<std::size_t>(at)].Parent) {
        const TPrefixEntry& e =
            entries_[static_cast<std::size_t>(matches_[static_cast<std::size_t>(at)].Entry)];
        if (e.Lon == NoPosition)
            continue;
        if (country.Lon == NoPosition) {
            country.Lon = e.Lon;
            country.Lat = e.Lat;
        }
        if (country.Dxcc.empty())
            country.Dxcc = e.Dxcc;
        if (country.Continent.empty())
            country.Continent = e.Continent;
    }
    return country;
}

void TCallParser::ClearCountry(TDxc& dxc) {
    dxc = TDxc{};
}

void TCallParser::LookupCountry(TDxc& dxc, std::string_view call) {
    dxc.DxccNr.clear();
    dxc.DxName = "?????";
    for (const TPrefixData& r : ParseCall(call)) {
        dxc.DxPrefix = r.Prefix;
        dxc.DxCol5 = r.Col5;
        dxc.DxCol6 = r.Col6;
        dxc.DxContinent = r.Continent;
        dxc.DxCol8 = r.Col8;
        dxc.DxName = r.Name;
        dxc.DxSubNames = r.SubNames;
        dxc.DxSubName = r.SubName;
        dxc.DxLat = r.Lat / 180.0;
        dxc.DxLon = r.Lon / 180.0;
        dxc.DxccNr = r.Dxcc;
    }
    if (dxc.DxccNr.empty()) {
        dxc.DxName = "?????";
        dxc.DxPrefix = "?????";
        dxc.DxccNr = "999";
    }
}

} // namespace tarvo
