#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tarvo {

// Field types by their file codes 0..37.
enum class TFieldType : std::uint8_t {
    Unknown,
    String,
    SmallInt,
    Integer,
    Word,
    Boolean,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    Bytes,
    VarBytes,
    AutoInc,
    Blob,
    Memo,
    Graphic,
    FmtMemo,
    ParadoxOle,
    DBaseOle,
    TypedBinary,
    Cursor,
    FixedChar,
    WideString,
    LargeInt,
    ADT,
    Array,
    Reference,
    DataSet,
    HugeBlob,
    HugeClob,
    Variant,
    Interface,
    Dispatch,
    Guid,
    SQLTimeStamp,
    FMTBcd,
};

std::string_view FieldTypeName(TFieldType type);
std::optional<TFieldType> FieldTypeByName(std::string_view name);
// Whether a table can hold values of the type (text, numbers, booleans and dates).
bool TableHoldsType(TFieldType type);
bool IsStringType(TFieldType type);
bool IsIntegerType(TFieldType type);
bool IsDateType(TFieldType type);

struct TFieldDef {
    std::string Name;
    TFieldType Type = TFieldType::String;
    int Size = 0;
    std::string DisplayLabel;
    std::string EditMask;
    int DisplayWidth = 0;
    bool Required = false;
    bool ReadOnly = false;
    std::string Kind = "Data";
    std::string DefaultExpression;
    bool operator==(const TFieldDef&) const = default;
};

struct TIndexDef {
    std::string Name;
    std::string Fields; // names joined by ";"
    std::string DisplayName;
    bool Descending = false;
    bool CaseInsensitive = false;
    bool NotMaintained = false;
    bool Unique = false;
    bool operator==(const TIndexDef&) const = default;
};

// A date as a day number: day 0 is 30 December 1899, the fraction the time of day.
struct TDateTime {
    double Days = 0;
    bool operator==(const TDateTime&) const = default;
    bool operator<(const TDateTime& o) const { return Days < o.Days; }
};

// One cell: empty (null), text (UTF-8), integer, floating point, boolean or date.
using TValue = std::variant<std::monostate, std::string, std::int32_t, double, bool, TDateTime>;

inline bool IsNull(const TValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

// Text of a value as a field of `type` shows it: dates "yyyy-mm-dd", decimals with ",",
// empty for null.
std::string ValueText(const TValue& value, TFieldType type);
// Parses text into a value of `type`; empty text is null. Nothing when the text does
// not fit the type.
std::optional<TValue> ParseValue(std::string_view text, TFieldType type);
// The value as a field of `type` holds it (an integer in a float field becomes a double,
// a number in a date field a date); nothing when the field cannot hold it.
std::optional<TValue> FitValue(TValue value, TFieldType type);
// The value as a field of this definition keeps it: fitted to the type, text cut to the
// field's size, empty text null; nothing when the field cannot hold it.
std::optional<TValue> StoredValue(TValue value, const TFieldDef& def);
// The value typed text gives a field of this definition, as StoredValue keeps it; nothing
// when the text does not fit the field's type.
std::optional<TValue> TextValue(std::string_view text, const TFieldDef& def);
// TextValue's value put straight into `value`; false, leaving it as it was, when the text
// does not fit the field's type. Text costs no value built and moved on the way.
bool PutTextValue(TValue& value, std::string_view text, const TFieldDef& def);
// Orders two values of one field: null first, text by bytes (or without case).
int CompareValues(const TValue& a, const TValue& b, bool caseInsensitive);

} // namespace tarvo
