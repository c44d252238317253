#pragma once

#include "logstore/FieldTypes.h"

#include <cstdint>
#include <string>

namespace tarvo {

// The values of a log row as the scoring reads and writes them: a missing text is empty,
// a missing number 0, and empty text is stored as no value.
inline std::string TextOf(const TValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

// The same without a copy, for a pass over every row; valid while the value is.
inline const std::string& TextRef(const TValue& value) {
    static const std::string none;
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : none;
}

inline int IntOf(const TValue& value) {
    const auto* number = std::get_if<std::int32_t>(&value);
    return number != nullptr ? *number : 0;
}

inline TValue TextValue(std::string text) {
    return text.empty() ? TValue{} : TValue{std::move(text)};
}

} // namespace tarvo
