// The three contest calendars for every year the year box offers, rows and date texts as
// the windows and tarvo-cli calendar show them.
#include "utilities/Calendars.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvo;

void BM_AllCalendarsAllYears(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t chars = 0;
        for (ContestCalendar c :
             {ContestCalendar::MT, ContestCalendar::Nac144, ContestCalendar::Nac28})
            for (int year = CalendarFirstYear; year <= CalendarLastYear; ++year)
                for (const CalendarRow& row : CalendarRows(c, year))
                    chars += CalendarDateText(row.Date).size() + row.Cw.size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_AllCalendarsAllYears)->Unit(benchmark::kMillisecond);

} // namespace
