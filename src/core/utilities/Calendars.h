#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// The three contest calendars of the "Visa" menu.
enum class ContestCalendar { MT, Nac144, Nac28 };

inline constexpr int CalendarFirstYear = 1900;
inline constexpr int CalendarLastYear = 9999;

// The Sunday nearest to the 15th: between the 12th and the 18th.
std::chrono::year_month_day MtSunday(int year, unsigned month);
std::chrono::year_month_day FirstTuesday(int year, unsigned month);
std::chrono::year_month_day FirstThursday(int year, unsigned month);

// One row of a calendar's grid; Cw and Ssb are empty where the calendar has no such column.
struct CalendarRow {
    std::string_view Month;
    std::chrono::year_month_day Date;
    std::string_view Cw;
    std::string_view Ssb;
};

std::array<CalendarRow, 12> CalendarRows(ContestCalendar calendar, int year);

// Whether the calendar shows the "CW" and "SSB" columns.
bool CalendarHasTimes(ContestCalendar calendar);

// "2008-01-13", whatever the locale: short locale formats may print 1908 and 2008 alike.
std::string CalendarDateText(std::chrono::year_month_day date);

// The year box's text while typed: up to three characters the operator is not done yet.
bool CalendarYearComplete(std::string_view yearText);

} // namespace tarvo
