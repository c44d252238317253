#include "utilities/Calendars.h"

#include "state/MonthNames.h"

namespace tarvo {

namespace {

using namespace std::chrono;

// The first given weekday on or after the day.
year_month_day OnOrAfter(sys_days day, weekday wanted) {
    return year_month_day{day + (wanted - weekday{day})};
}

year_month_day DayOf(int year, unsigned month, unsigned day) {
    return year_month_day{std::chrono::year{year}, std::chrono::month{month},
                          std::chrono::day{day}};
}

// Odd months run CW first; the end of the first hour is written with a point.
constexpr const char* MtFirstHour = "14:00 - 15.00";
constexpr const char* MtSecondHour = "15:15 - 16:15";
constexpr const char* Nac144Cw = "19:00 - 23:00";
constexpr const char* Nac144Ssb = "19:00 - 23.00";

} // namespace

year_month_day MtSunday(int year, unsigned month) {
    const sys_days fifteenth{DayOf(year, month, 15)};
    const unsigned fromSunday = weekday{fifteenth}.c_encoding();
    // Monday to Wednesday go back to the Sunday before, Thursday to Saturday forward.
    return year_month_day{fromSunday <= 3 ? fifteenth - days{fromSunday}
                                          : fifteenth + days{7 - fromSunday}};
}

year_month_day FirstTuesday(int year, unsigned month) {
    return OnOrAfter(sys_days{DayOf(year, month, 1)}, Tuesday);
}

year_month_day FirstThursday(int year, unsigned month) {
    return OnOrAfter(sys_days{DayOf(year, month, 1)}, Thursday);
}

bool CalendarHasTimes(ContestCalendar calendar) {
    return calendar != ContestCalendar::Nac28;
}

std::array<CalendarRow, 12> CalendarRows(ContestCalendar calendar, int year) {
    std::array<CalendarRow, 12> rows;
    for (unsigned m = 1; m <= 12; ++m) {
        CalendarRow& row = rows[m - 1];
        row.Month = SwedishMonthNames[m - 1];
        switch (calendar) {
        case ContestCalendar::MT: {
            row.Date = MtSunday(year, m);
            const bool odd = m % 2 == 1;
            row.Cw = odd ? MtFirstHour : MtSecondHour;
            row.Ssb = odd ? MtSecondHour : MtFirstHour;
            break;
        }
        case ContestCalendar::Nac144:
            row.Date = FirstTuesday(year, m);
            row.Cw = Nac144Cw;
            row.Ssb = Nac144Ssb;
            break;
        case ContestCalendar::Nac28:
            row.Date = FirstThursday(year, m);
            break;
        }
    }
    return rows;
}

std::string CalendarDateText(year_month_day date) {
    // By hand: cheaper than a formatted print, and the same in every locale.
    std::string text = "0000-00-00";
    const auto put = [&text](std::size_t end, unsigned value, int digits) {
        for (int i = 1; i <= digits; ++i, value /= 10)
            text[end - static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    };
    put(4, static_cast<unsigned>(static_cast<int>(date.year())), 4);
    put(7, static_cast<unsigned>(date.month()), 2);
    put(10, static_cast<unsigned>(date.day()), 2);
    return text;
}

bool CalendarYearComplete(std::string_view yearText) {
    return yearText.size() > 3;
}

} // namespace tarvo
