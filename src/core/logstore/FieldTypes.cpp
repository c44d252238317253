#include "logstore/FieldTypes.h"

#include "logstore/DateNumber.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace tarvo {

namespace {

constexpr std::array<std::string_view, 38> TypeNames{
    "Unknown",     "String",       "SmallInt",   "Integer",    "Word",     "Boolean",    "Float",
    "Currency",    "BCD",          "Date",       "Time",       "DateTime", "Bytes",      "VarBytes",
    "AutoInc",     "Blob",         "Memo",       "Graphic",    "FmtMemo",  "ParadoxOle", "dBaseOle",
    "TypedBinary", "Cursor",       "FixedChar",  "WideString", "LargeInt", "ADT",        "Array",
    "Reference",   "DataSet",      "HugeBlob",   "HugeClob",   "Variant",  "Interface",  "Dispatch",
    "Guid",        "SQLTimeStamp", "FMTBcdField"};

std::string TimeOfDayText(double days) {
    const double frac = days - std::floor(days);
    const long seconds = std::lround(frac * 86400.0) % 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}

std::optional<double> ParseFloat(const std::string& t) {
    std::string dotted = t;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    double v = 0;
    const auto res = std::from_chars(dotted.data(), dotted.data() + dotted.size(), v);
    if (res.ec != std::errc() || res.ptr != dotted.data() + dotted.size())
        return std::nullopt;
    return v;
}

} // namespace

std::string_view FieldTypeName(TFieldType type) {
    return TypeNames.at(static_cast<std::size_t>(type));
}

std::optional<TFieldType> FieldTypeByName(std::string_view name) {
    for (std::size_t i = 0; i < TypeNames.size(); ++i)
        if (TypeNames[i] == name)
            return static_cast<TFieldType>(i);
    return std::nullopt;
}

bool IsStringType(TFieldType type) {
    return type == TFieldType::String || type == TFieldType::FixedChar ||
           type == TFieldType::WideString;
}

bool IsIntegerType(TFieldType type) {
    return type == TFieldType::SmallInt || type == TFieldType::Integer ||
           type == TFieldType::Word || type == TFieldType::AutoInc;
}

bool IsDateType(TFieldType type) {
    return type == TFieldType::Date || type == TFieldType::Time || type == TFieldType::DateTime;
}

bool TableHoldsType(TFieldType type) {
    return IsStringType(type) || IsIntegerType(type) || IsDateType(type) ||
           type == TFieldType::Boolean || type == TFieldType::Float ||
           type == TFieldType::Currency || type == TFieldType::BCD || type == TFieldType::LargeInt;
}

std::string ValueText(const TValue& value, TFieldType type) {
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value))
        return FormatShortestDecimal(*d);
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? "True" : "False";
    if (const auto* dt = std::get_if<TDateTime>(&value)) {
        if (type == TFieldType::Time)
            return TimeOfDayText(dt->Days);
        if (type == TFieldType::DateTime && dt->Days != std::floor(dt->Days))
            return DateNumberText(dt->Days) + " " + TimeOfDayText(dt->Days);
        return DateNumberText(dt->Days);
    }
    return {};
}

std::optional<TValue> ParseValue(std::string_view text, TFieldType type) {
    if (IsStringType(type))
        return text.empty() ? TValue{} : TValue{std::string(text)};
    const std::string t = Trim(text);
    if (t.empty())
        return TValue{};
    if (IsIntegerType(type)) {
        std::int32_t v = 0;
        const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
        if (res.ec != std::errc() || res.ptr != t.data() + t.size())
            return std::nullopt;
        return TValue{v};
    }
    if (type == TFieldType::Boolean) {
        if (strcasecmp(t.c_str(), "true") == 0)
            return TValue{true};
        if (strcasecmp(t.c_str(), "false") == 0)
            return TValue{false};
        return std::nullopt;
    }
    if (IsDateType(type)) {
        const auto days = ParseDateText(t);
        return days ? std::optional<TValue>(TValue{TDateTime{*days}}) : std::nullopt;
    }
    if (TableHoldsType(type)) {
        const auto v = ParseFloat(t);
        return v ? std::optional<TValue>(TValue{*v}) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<TValue> FitValue(TValue value, TFieldType type) {
    if (IsNull(value))
        return value;
    if (IsStringType(type))
        return std::holds_alternative<std::string>(value) ? std::optional(std::move(value))
                                                          : std::nullopt;
    if (IsIntegerType(type))
        return std::holds_alternative<std::int32_t>(value) ? std::optional(std::move(value))
                                                           : std::nullopt;
    if (type == TFieldType::Boolean)
        return std::holds_alternative<bool>(value) ? std::optional(std::move(value)) : std::nullopt;
    std::optional<double> number;
    if (const auto* i = std::get_if<std::int32_t>(&value))
        number = *i;
    else if (const auto* d = std::get_if<double>(&value))
        number = *d;
    else if (const auto* dt = std::get_if<TDateTime>(&value))
        number = dt->Days;
    if (!number || !TableHoldsType(type))
        return std::nullopt;
    return IsDateType(type) ? TValue{TDateTime{*number}} : TValue{*number};
}

int CompareValues(const TValue& a, const TValue& b, bool caseInsensitive) {
    if (a.index() != b.index())
        return a.index() < b.index() ? -1 : 1;
    if (const auto* s = std::get_if<std::string>(&a)) {
        const auto& o = std::get<std::string>(b);
        const int c = caseInsensitive ? strcasecmp(s->c_str(), o.c_str()) : s->compare(o);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}

std::optional<TValue> StoredValue(TValue value, const TFieldDef& def) {
    // A value of another kind would be written with a tag the reader refuses.
    auto fitting = FitValue(std::move(value), def.Type);
    if (!fitting)
        return std::nullopt;
    if (auto* s = std::get_if<std::string>(&*fitting)) {
        if (def.Size > 0 && Utf8Length(*s) > static_cast<std::size_t>(def.Size))
            *s = Utf8Left(*s, static_cast<std::size_t>(def.Size));
        if (s->empty())
            return TValue{};
    }
    return fitting;
}

std::optional<TValue> TextValue(std::string_view text, const TFieldDef& def) {
    TValue value;
    if (!PutTextValue(value, text, def))
        return std::nullopt;
    return value;
}

bool PutTextValue(TValue& value, std::string_view text, const TFieldDef& def) {
    // Text goes into a text field as it stands, cut only when longer than the field in
    // bytes already: the common case without a round trip through parsing.
    if (IsStringType(def.Type)) {
        const auto size = static_cast<std::size_t>(def.Size);
        if (text.empty())
            value = TValue{};
        else if (def.Size > 0 && text.size() > size && Utf8Length(text) > size)
            value = Utf8Left(text, size);
        else
            value.emplace<std::string>(text);
        return true;
    }
    auto parsed = ParseValue(text, def.Type);
    auto stored = parsed ? StoredValue(std::move(*parsed), def) : std::nullopt;
    if (!stored)
        return false;
    value = std::move(*stored);
    return true;
}

} // namespace tarvo
