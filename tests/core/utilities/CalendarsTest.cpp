#include "utilities/Calendars.h"

#include "state/MonthNames.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

std::string Mt(int y, unsigned m) {
    return CalendarDateText(MtSunday(y, m));
}
std::string Tuesday(int y, unsigned m) {
    return CalendarDateText(FirstTuesday(y, m));
}
std::string Thursday(int y, unsigned m) {
    return CalendarDateText(FirstThursday(y, m));
}

TEST(Calendars, MtSundaysOf2008) {
    const char* expected[] = {"2008-01-13", "2008-02-17", "2008-03-16", "2008-04-13",
                              "2008-05-18", "2008-06-15", "2008-07-13", "2008-08-17",
                              "2008-09-14", "2008-10-12", "2008-11-16", "2008-12-14"};
    const auto rows = CalendarRows(ContestCalendar::MT, 2008);
    for (unsigned m = 1; m <= 12; ++m) {
        EXPECT_EQ(Mt(2008, m), expected[m - 1]) << m;
        EXPECT_EQ(CalendarDateText(rows[m - 1].Date), expected[m - 1]) << m;
        EXPECT_EQ(rows[m - 1].Month, SwedishMonthNames[m - 1]);
    }
}

// Centuries with and without a leap day, the first and the last year of the year box.
TEST(Calendars, DatesAcrossCenturies) {
    struct Case {
        int year;
        unsigned month;
        const char *mt, *tuesday, *thursday;
    } cases[] = {
        {1900, 1, "1900-01-14", "1900-01-02", "1900-01-04"},
        {1900, 3, "1900-03-18", "1900-03-06", "1900-03-01"},
        {2000, 2, "2000-02-13", "2000-02-01", "2000-02-03"},
        {2000, 3, "2000-03-12", "2000-03-07", "2000-03-02"},
        {2100, 3, "2100-03-14", "2100-03-02", "2100-03-04"},
        {2400, 3, "2400-03-12", "2400-03-07", "2400-03-02"},
        {9999, 12, "9999-12-12", "9999-12-07", "9999-12-02"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mt(c.year, c.month), c.mt);
        EXPECT_EQ(Tuesday(c.year, c.month), c.tuesday);
        EXPECT_EQ(Thursday(c.year, c.month), c.thursday);
    }
}

// The first weekday on the 1st and on the 7th; MT on its earliest and latest day.
TEST(Calendars, EdgesOfTheMonth) {
    EXPECT_EQ(Tuesday(2008, 1), "2008-01-01");
    EXPECT_EQ(Tuesday(2008, 10), "2008-10-07");
    EXPECT_EQ(Thursday(2008, 1), "2008-01-03");
    EXPECT_EQ(Thursday(2008, 5), "2008-05-01");
    EXPECT_EQ(Thursday(2008, 2), "2008-02-07");
    EXPECT_EQ(Mt(2008, 10), "2008-10-12");
    EXPECT_EQ(Mt(2008, 5), "2008-05-18");
    for (int y = 1900; y <= 2400; ++y)
        for (unsigned m = 1; m <= 12; ++m) {
            const auto mt = MtSunday(y, m);
            ASSERT_EQ(std::chrono::weekday{std::chrono::sys_days{mt}}, std::chrono::Sunday);
            ASSERT_GE(static_cast<unsigned>(mt.day()), 12u);
            ASSERT_LE(static_cast<unsigned>(mt.day()), 18u);
            ASSERT_LE(static_cast<unsigned>(FirstTuesday(y, m).day()), 7u);
            ASSERT_EQ(FirstThursday(y, m).month(), std::chrono::month{m});
        }
}

TEST(Calendars, TimeColumns) {
    const auto mt = CalendarRows(ContestCalendar::MT, 2008);
    EXPECT_EQ(mt[0].Cw, "14:00 - 15.00");
    EXPECT_EQ(mt[0].Ssb, "15:15 - 16:15");
    EXPECT_EQ(mt[1].Cw, "15:15 - 16:15");
    EXPECT_EQ(mt[1].Ssb, "14:00 - 15.00");
    EXPECT_EQ(mt[10].Cw, "14:00 - 15.00");
    EXPECT_EQ(mt[11].Ssb, "14:00 - 15.00");
    const auto nac144 = CalendarRows(ContestCalendar::Nac144, 2008);
    EXPECT_EQ(CalendarDateText(nac144[0].Date), "2008-01-01");
    EXPECT_EQ(nac144[5].Cw, "19:00 - 23:00");
    EXPECT_EQ(nac144[5].Ssb, "19:00 - 23.00");
    const auto nac28 = CalendarRows(ContestCalendar::Nac28, 2008);
    EXPECT_EQ(CalendarDateText(nac28[0].Date), "2008-01-03");
    EXPECT_TRUE(nac28[0].Cw.empty() && nac28[0].Ssb.empty());
    EXPECT_FALSE(CalendarHasTimes(ContestCalendar::Nac28));
    EXPECT_TRUE(CalendarHasTimes(ContestCalendar::Nac144));
}

TEST(Calendars, YearTextIsCompleteFromFourCharacters) {
    EXPECT_FALSE(CalendarYearComplete(""));
    EXPECT_FALSE(CalendarYearComplete("200"));
    EXPECT_TRUE(CalendarYearComplete("2009"));
}

} // namespace
} // namespace tarvo
