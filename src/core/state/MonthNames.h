#pragma once

#include <array>
#include <string_view>

namespace tarvo {

// The months as the program writes them: calendars, EDI headers and log names.
inline constexpr std::array<std::string_view, 12> SwedishMonthNames{
    "Januari", "Februari", "Mars",      "April",   "Maj",      "Juni",
    "Juli",    "Augusti",  "September", "Oktober", "November", "December"};

} // namespace tarvo
