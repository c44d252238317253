#include "session/EntryChecks.h"

#include "scoring/MtSquares.h"
#include "text/Text.h"

#include <array>
#include <optional>

namespace tarvo {

namespace {

constexpr std::array<std::string_view, 26> NordicPrefixes{
    "SA", "SB", "SC", "SD", "SE", "SF", "SG", "SH", "SI", "SJ", "SK", "SL", "SM",
    "7S", "8S", "LA", "LB", "LC", "OH", "OI", "OJ", "OF", "OG", "OZ", "OY", "OX"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// The number of the first two characters, when both are digits.
std::optional<int> TwoDigits(std::string_view text) {
    if (text.size() < 2 || !IsDigit(text[0]) || !IsDigit(text[1]))
        return std::nullopt;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// Letters of the Swedish alphabet, in UTF-8.
bool IsSwedishLetters(std::string_view text) {
    static constexpr std::array<std::string_view, 6> Extra{"Å", "Ä", "Ö", "å", "ä", "ö"};
    while (!text.empty()) {
        const char c = text.front();
        if (IsUpper(c) || (c >= 'a' && c <= 'z')) {
            text.remove_prefix(1);
            continue;
        }
        bool matched = false;
        for (std::string_view letter : Extra)
            if (text.starts_with(letter)) {
                text.remove_prefix(letter.size());
                matched = true;
                break;
            }
        if (!matched)
            return false;
    }
    return true;
}

} // namespace

bool IsValidRst(std::string_view text) {
    const std::optional<int> n = TwoDigits(text);
    if (!n || *n < 11 || *n > 59)
        return false;
    if (text.size() != 3)
        return true;
    const char last = text[2];
    return (last >= '1' && last <= '9') || last == 'A' || last == 'a' || last == ' ';
}

std::string StepReport(std::string_view text, bool up, const TLogg& L,
                       std::string_view defaultReport) {
    int n = TwoDigits(text).value_or(TwoDigits(defaultReport).value_or(59));
    if (up && n < 59) {
        ++n;
        if (n % 10 == 0)
            ++n;
    } else if (!up && n > 11) {
        --n;
        if (n % 10 == 0)
            --n;
    }
    std::string suffix = L.Mode == "CW" ? "9" : "";
    if (L.PropMode == "AUR")
        suffix = "A";
    if (L.Mode == "DIG")
        suffix.clear();
    return std::to_string(n) + suffix;
}

bool MsgReValid(std::string_view text, const TSession& s) {
    const std::string t = Trim(text);
    if (s.ContestKind == ckJultest)
        return IsSwedishLetters(t);
    if (s.ContestKind == ckNRAU)
        return t.size() == 2 && IsSwedishLetters(t);
    if (t.size() < 6 || !IsUpper(t[4]) || !IsUpper(t[5]))
        return false;
    return s.Logg.IsNac || s.ContestKind == ckSAC || FindMtSquare(t.substr(0, 4)).has_value();
}

bool IsLocOrCall(std::string_view text, TLogg& L) {
    if (text.size() <= 3)
        return false;
    L.LastFieldKind = "Call";
    for (std::string_view prefix : NordicPrefixes)
        if (text.starts_with(prefix))
            return false;
    const bool locator =
        IsUpper(text[0]) && IsUpper(text[1]) && IsDigit(text[2]) && IsDigit(text[3]);
    if (locator)
        L.LastFieldKind = "Loc";
    return locator;
}

bool IsDupeOnBand(const TMemTable& tblWS, std::string_view call, std::string_view band,
                  const TSession& s) {
    if (Trim(band).empty())
        return true;
    std::string column = Trim(band);
    switch (s.ContestKind) {
    case ckPortabel:
    case ckSLTest:
        return false;
    case ckJultest:
        if (!s.Logg.JtPeriod1 && !s.Logg.JtPeriod2)
            return false;
        column = (s.Logg.JtPeriod1 ? "P1_" : "P2_") + column;
        break;
    default:
        break;
    }
    const int callField = tblWS.FieldIndex("Call");
    const int bandField = tblWS.FieldIndex(column);
    if (callField < 0 || bandField < 0)
        return false;
    // The rows with the callsign in any case, the first stored first.
    for (const TRow* row : tblWS.KeyRange(callField, call, false)) {
        const auto& values = row->Values;
        const auto* stored = std::get_if<std::string>(&values[static_cast<std::size_t>(callField)]);
        if (stored != nullptr && *stored == call) {
            const auto* mark =
                std::get_if<std::string>(&values[static_cast<std::size_t>(bandField)]);
            return mark != nullptr && *mark == "X";
        }
    }
    return false;
}

} // namespace tarvo
