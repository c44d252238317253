#include "tools/CalendarCommand.h"

#include "utilities/Calendars.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::cli {

namespace {

std::optional<ContestCalendar> CalendarNamed(std::string_view name) {
    if (name == "mt")
        return ContestCalendar::MT;
    if (name == "nac144")
        return ContestCalendar::Nac144;
    if (name == "nac28")
        return ContestCalendar::Nac28;
    return std::nullopt;
}

// Four digits within the year box's range.
std::optional<int> YearOf(std::string_view text) {
    if (text.size() != 4)
        return std::nullopt;
    int year = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        year = year * 10 + (c - '0');
    }
    if (year < CalendarFirstYear || year > CalendarLastYear)
        return std::nullopt;
    return year;
}

int Refuse(std::string_view why) {
    std::cerr << "tarvo-cli: " << why << "\n"
              << "Användning: tarvo-cli calendar mt|nac144|nac28 ÅR (" << CalendarFirstYear << "-"
              << CalendarLastYear << ")\n";
    return 2;
}

} // namespace

int CalendarCommand(int argc, char* argv[]) {
    if (argc != 4)
        return Refuse("calendar tar en kalender och ett år");
    const std::optional<ContestCalendar> calendar = CalendarNamed(argv[2]);
    if (!calendar)
        return Refuse(std::string("okänd kalender: ") + argv[2]);
    const std::optional<int> year = YearOf(argv[3]);
    if (!year)
        return Refuse(std::string("ogiltigt år: ") + argv[3]);
    for (const CalendarRow& row : CalendarRows(*calendar, *year)) {
        std::cout << row.Month << '\t' << CalendarDateText(row.Date);
        if (CalendarHasTimes(*calendar))
            std::cout << '\t' << row.Cw << '\t' << row.Ssb;
        std::cout << '\n';
    }
    return 0;
}

} // namespace tarvo::cli
