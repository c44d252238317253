#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// Dates in the log are day numbers: day 0 is 30 December 1899, the fraction the time of
// day. The program writes them year-month-day, "2026-12-24".

std::string DateNumberText(double days);
// "yyyy-mm-dd" (month and day may have one digit) to a day number; nothing for text
// that is not a calendar date.
std::optional<double> ParseDateText(std::string_view text);
bool IsDate(std::string_view text);

} // namespace tarvo
