/*
 * Tests for TRateStats, which reads the rows of an open log table and writes its recent QSO
 * counts, rates and an hourly chart to a RateView, and fills the hourly band table tblRate.
 * RateLog gives each case a fresh data module with a log table, an open log, a FakeClock and a
 * recording view, so no state passes between cases. Rows are added with Date, UTC, Band and Call
 * before any statistic is computed. Kollatiden1Click depends on the clock's `now`; CalcQPH and
 * CalcHourRate depend only on the rows. The tests then compare the recorded labels and charts, and
 * the rows of tblRate, with worked figures.
 */
#include "support/FakeClock.h"

#include "scoring/RateStats.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

using namespace std::chrono;

// Keeps each label under the name of the method that set it, so a label the code never writes
// stays absent rather than empty. Every chart shown is kept in order, but only the names of the
// last chart are kept.
struct RecordingRateView final : RateView {
    std::map<std::string, std::string> labels;
    // One entry per showHourChart call, so the size tells how often the chart was drawn.
    std::vector<std::array<int, 24>> charts;
    std::array<std::string_view, 24> chartLabels{};

    void lblL10(std::string_view t) override { labels["lblL10"] = t; }
    void lbl10Rate(std::string_view t) override { labels["lbl10Rate"] = t; }
    void lblL60(std::string_view t) override { labels["lblL60"] = t; }
    void lbl10QRate(std::string_view t) override { labels["lbl10QRate"] = t; }
    void lbl100QRate(std::string_view t) override { labels["lbl100QRate"] = t; }
    void showHourChart(const std::array<int, 24>& counts,
                       const std::array<std::string_view, 24>& names) override {
        charts.push_back(counts);
        chartLabels = names;
    }

    // nullopt means the label was never written, which is what the expected std::nullopt values in
    // the rate cases compare against.
    std::optional<std::string> label(const std::string& name) const {
        const auto it = labels.find(name);
        return it == labels.end() ? std::nullopt : std::optional(it->second);
    }
};

// Day 0 is the contest's first date; days before and after it are counted from there.
std::string DateOf(int day) {
    // The day offset is added in sys_days, so negative days give the dates before day 0 and
    // offsets past the month end roll into the next month. The text is zero-padded as
    // year-month-day.
    const year_month_day ymd{sys_days{year{2026} / 9 / 19} + days{day}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

// Counts from the same base as DateOf, so At(d, ...) falls on the date that DateOf(d) writes into
// a row.
system_clock::time_point At(int day, int hour, int minute, int second = 0) {
    return sys_days{year{2026} / 9 / 19} + days{day} + hours{hour} + minutes{minute} +
           seconds{second};
}

// An open SAC log with its rate statistics on a recording view.
struct RateLog {
    // The log table must exist before Add appends to it, and LogOpen is set because a closed log
    // makes every statistic do nothing.
    RateLog() {
        dm.CreateLogTable();
        logg.LogOpen = true;
    }

    // Appends and posts one row with only the four fields the statistics read.
    void Add(int day, const std::string& utc, const std::string& band = "80",
             const std::string& call = "SM5ABC") {
        dm.Logg.Append();
        dm.Logg.SetText("Date", DateOf(day));
        dm.Logg.SetText("UTC", utc);
        dm.Logg.SetText("Band", band);
        dm.Logg.SetText("Call", call);
        dm.Logg.Post();
    }

    // `count` QSOs `step` minutes apart from `first` minutes after 00:00 on day 0.
    void AddEvery(int count, int first, int step) {
        for (int i = 0; i < count; ++i) {
            const int at = first + i * step;
            char utc[8];
            // Minutes are split into hour and minute of the day, and the day comes from whole days
            // of minutes: first = 23 * 60 + 50, step 2, i = 6 gives at = 1452, so day 1 at "0012".
            std::snprintf(utc, sizeof utc, "%02d%02d", at / 60 % 24, at % 60);
            // Calls count down from SM9000, so later rows get smaller calls and an index by Call
            // sorts the rows in reverse order of time.
            Add(at / (24 * 60), utc, "80", "SM" + std::to_string(9000 - i));
        }
    }

    // One row of tblRate as "Hour 80 40 20 15 10 Tot Acc".
    std::string RateRow(int recNo) {
        // Moves tblRate's cursor, so reading a row changes the table's current record.
        dm.tblRate.MoveTo(recNo);
        std::string row = dm.tblRate.Text("Hour");
        // Fields are joined by single spaces, so empty fields show as runs of spaces: a row
        // holding only Hour "xx" reads "xx" followed by seven spaces.
        for (const char* column : {"80", "40", "20", "15", "10", "Tot", "Acc"})
            row += " " + dm.tblRate.Text(column);
        return row;
    }

    std::vector<std::string> RateRows() {
        std::vector<std::string> rows;
        for (int r = 0; r < dm.tblRate.RecordCount(); ++r)
            rows.push_back(RateRow(r));
        return rows;
    }

    TDM1 dm;
    TLogg logg;
    FakeClock clock;
    RecordingRateView view;
    // Declared last so that it is built after the members it is given, since members are
    // initialised in declaration order.
    TRateStats rates{dm, logg, clock, view};
};

TEST(RateStats, RecentCountsCompareDateAndTimeAcrossMidnight) {
    // Rows sit on day -1 at 23:58, day 0 at 23:04, 23:05 and 23:56, and day 1 at 00:05 and 00:06.
    // Just after midnight at 00:05:30 the last ten minutes hold 23:56 and 00:05, so 2 and a rate
    // of 2 × 6 = 12 per hour; the last hour also holds 23:05, so 3. At 23:30:59 only 23:04 and
    // 23:05 fall in the last hour. A day later nothing is recent.
    const struct {
        const char* name;
        system_clock::time_point now;
        const char* last10;
        const char* rate10;
        const char* last60;
    } cases[] = {
        // 23:56 of the evening before counts; 00:06 lies in the future, 23:04 too far back.
        {"just after midnight", At(1, 0, 5, 30), "2", "12", "3"},
        {"in the evening", At(0, 23, 30, 59), "0", "0", "2"},
        {"at the last QSO", At(0, 23, 56), "1", "6", "3"},
        {"a day later", At(2, 0, 5), "0", "0", "0"},
    };
    // A fresh log per case, so the labels of an earlier case cannot satisfy a later one.
    for (const auto& c : cases) {
        RateLog log;
        log.Add(-1, "2358"); // same clock time the day before: never counts
        for (const char* utc : {"2304", "2305", "2356"})
            log.Add(0, utc);
        log.Add(1, "0005");
        log.Add(1, "0006");
        // Set after the rows are in, since only Kollatiden1Click reads the clock.
        log.clock.now = c.now;
        log.rates.Kollatiden1Click();
        EXPECT_EQ(log.view.label("lblL10"), c.last10) << c.name;
        EXPECT_EQ(log.view.label("lbl10Rate"), c.rate10) << c.name;
        EXPECT_EQ(log.view.label("lblL60"), c.last60) << c.name;
    }
}

TEST(RateStats, RatesOverTheLastQsos) {
    // The rate over the last ten is taken from the last row and the row ten before it, so it needs
    // 11 rows; 101 rows give the rate over the last hundred. For example, 11 rows 2 minutes apart
    // span 20 minutes, and 10 QSOs in 20 minutes make 30 per hour. 12 rows 3 minutes apart span 30
    // minutes, so 20. A zero or negative span shows "-". With a 7-minute step, 10 × 60 / 70 = 8.57
    // rounds to 9, padded to three characters.
    const struct {
        const char* name;
        int count;
        int first; // minutes after 00:00 of day 0
        int step;
        std::optional<std::string> rate10;
        std::optional<std::string> rate100;
    } cases[] = {
        {"11 QSOs over 20 minutes", 11, 12 * 60, 2, " 30", std::nullopt},
        {"12 QSOs: the span starts 10 rows back", 12, 12 * 60, 3, " 20", std::nullopt},
        {"10 QSOs show no rate", 10, 12 * 60, 2, std::nullopt, std::nullopt},
        {"a span across midnight", 11, 23 * 60 + 50, 2, " 30", std::nullopt},
        {"the same minute", 11, 12 * 60, 0, "-", std::nullopt},
        {"rows out of time order", 11, 12 * 60 + 20, -2, "-", std::nullopt},
        {"101 QSOs a minute apart", 101, 12 * 60, 1, " 60", " 60"},
        {"rounded and padded", 101, 12 * 60, 7, "  9", "  9"},
        {"101 QSOs in the same minute", 101, 12 * 60, 0, "-", "-"},
    };
    for (const auto& c : cases) {
        RateLog log;
        log.AddEvery(c.count, c.first, c.step);
        // CalcQPH does not read the clock, so no time is set in this test.
        log.rates.CalcQPH();
        EXPECT_EQ(log.view.label("lbl10QRate"), c.rate10) << c.name;
        EXPECT_EQ(log.view.label("lbl100QRate"), c.rate100) << c.name;
    }
}

TEST(RateStats, HourlyChartCountsContestHours) {
    const struct {
        const char* name;
        std::vector<std::pair<int, const char*>> qsos; // day, UTC
        // Contest hour 1 is 12:00 to 12:59 UTC of the first row's day, 13 is 00:xx and 24 is 11:xx
        // of the day after, so a log starting at 00:30 of day 0 lands in hour 13. Counting stops
        // at a row on a later date after the contest day, at a row dated before the first, or at a
        // row earlier than the one before it. A row on the next day at 12:30 is left out, and
        // nothing after the row that stopped the count is counted.
        std::map<int, int> counts;                     // contest hour (1..24) -> QSOs
    } cases[] = {
        {"the first hour", {{0, "1205"}}, {{1, 1}}},
        {"next morning", {{0, "1205"}, {1, "0310"}}, {{1, 1}, {16, 1}}},
        {"a log that starts after midnight", {{0, "0030"}}, {{13, 1}}},
        {"empty hours between busy ones",
         {{0, "1210"}, {0, "1220"}, {0, "1500"}, {1, "1159"}},
         {{1, 2}, {4, 1}, {24, 1}}},
        {"a QSO after the contest day is left out",
         {{0, "1210"}, {1, "1130"}, {1, "1230"}, {2, "0100"}},
         {{1, 1}, {24, 1}}},
        {"a row two days on ends the count", {{0, "1210"}, {2, "0100"}}, {{1, 1}}},
        {"a row before the first date ends the count", {{0, "1210"}, {-1, "0300"}}, {{1, 1}}},
        {"a row back in time leaves the later hours empty",
         {{0, "1310"}, {0, "1210"}, {0, "1410"}},
         {{2, 1}}},
    };
    for (const auto& c : cases) {
        RateLog log;
        for (const auto& [day, utc] : c.qsos)
            log.Add(day, utc);
        log.rates.CalcQPH();
        log.rates.CalcQPH(); // the counters start again from 0
        // Hours in the cases run from 1, while the array runs from 0.
        std::array<int, 24> want{};
        for (const auto& [hour, count] : c.counts)
            want[static_cast<std::size_t>(hour - 1)] = count;
        // After two calls the counts still equal a single pass, and both calls drew the chart.
        EXPECT_EQ(log.rates.HourCounts(), want) << c.name;
        ASSERT_EQ(log.view.charts.size(), 2u) << c.name;
        EXPECT_EQ(log.view.charts.back(), want) << c.name;
        // The chart names start at hour 12 and wrap past midnight, so index 12 is "00" and index
        // 23 is "11".
        EXPECT_EQ(log.view.chartLabels[0], "12") << c.name;
        EXPECT_EQ(log.view.chartLabels[12], "00") << c.name;
        EXPECT_EQ(log.view.chartLabels[15], "03") << c.name;
        EXPECT_EQ(log.view.chartLabels[23], "11") << c.name;
    }
}

TEST(RateStats, HourlyTableCountsBandsWithRunningTotals) {
    RateLog log;
    log.Add(0, "1210", "80");
    log.Add(0, "1210", "80");
    log.Add(0, "1320", "40");
    log.rates.CalcHourRate();
    // Hour rows start at 12. Two 80 m QSOs at 12:10 give 80 = 2, Tot 2 and Acc 2. One 40 m QSO at
    // 13:20 gives Tot 1 and Acc 3. Acc keeps the running sum down all the rows.
    std::vector<std::string> want{"12 2 0 0 0 0 2 2", "13 0 1 0 0 0 1 3"};
    // The other hours have no QSOs, so every count is 0 and Acc stays at 3.
    for (std::size_t h = 2; h < HourLabels.size(); ++h)
        want.push_back(std::string(HourLabels[h]) + " 0 0 0 0 0 0 3");
    EXPECT_EQ(log.RateRows(), want);

    // The date does not count, bands outside the five do not count, and a new table
    // replaces the old one.
    log.Add(1, "1259", "20");
    // Band "2" is none of the five columns, so it adds neither to a band nor to Tot or Acc.
    log.Add(1, "1300", "2");
    // 11:00 falls in the last hour row, whose Acc of 5 counts all rows except the one on band "2".
    log.Add(1, "1100", "10");
    log.rates.CalcHourRate();
    const auto rows = log.RateRows();
    ASSERT_EQ(rows.size(), 24u);
    // The day-1 20 m QSO at 12:59 lands in the 12 row of day 0, and only 24 rows are left after
    // the rebuild.
    EXPECT_EQ(rows[0], "12 2 0 1 0 0 3 3");
    EXPECT_EQ(rows[1], "13 0 1 0 0 0 1 4");
    EXPECT_EQ(rows[23], "11 0 0 0 0 1 1 5");
}

TEST(RateStats, NothingHappensWithoutAnOpenLogWithRows) {
    const struct {
        const char* name;
        bool logOpen;
        bool withRows;
        bool tableOpen;
    } cases[] = {
        {"a closed log", false, true, true},
        {"an empty log", true, false, true},
        {"a closed table", true, false, false},
    };
    // Each case makes reading impossible in one way: the log is closed, the log has no rows, or
    // the log table is closed.
    for (const auto& c : cases) {
        RateLog log;
        log.logg.LogOpen = c.logOpen;
        if (c.withRows)
            log.AddEvery(101, 12 * 60, 1);
        if (!c.tableOpen)
            log.dm.Logg.Close();
        // A marker row in tblRate shows whether CalcHourRate touched the table: it must still be
        // the only row afterwards.
        log.dm.tblRate.Open();
        log.dm.tblRate.Append();
        log.dm.tblRate.SetText("Hour", "xx");
        log.dm.tblRate.Post();
        // Half an hour into the rows, so in the first case a log that was read would have produced
        // counts.
        log.clock.now = At(0, 12, 30);

        log.rates.Kollatiden1Click();
        log.rates.CalcQPH();
        log.rates.CalcHourRate();
        // No label or chart at all, so each method returns before writing to the view.
        EXPECT_TRUE(log.view.labels.empty()) << c.name;
        EXPECT_TRUE(log.view.charts.empty()) << c.name;
        EXPECT_EQ(log.RateRows(), std::vector<std::string>{"xx       "}) << c.name;
    }
}

// The statistics read the log through tblShadow. Each case gives tblShadow a filter or an index,
// then checks after every method that these are put back as they were and that the figures still
// count all 11 rows.
TEST(RateStats, ShadowKeepsItsFilterAndIndexAndIsReadWhole) {
    const struct {
        const char* name;
        std::vector<TFilterTerm> filter;
        std::string indexName;
        std::string indexFields;
    } cases[] = {
        {"no filter, no index", {}, "", ""},
        {"a filter and a named index", {{"Band", "40", false}}, "ixCAA", ""},
        {"an index by field names", {}, "", "Call"},
    };
    for (const auto& c : cases) {
        RateLog log;
        log.AddEvery(11, 12 * 60, 2); // calls in reverse order of time
        log.dm.tblShadow.SetFilter(c.filter);
        if (!c.indexName.empty())
            log.dm.tblShadow.SetIndexName(c.indexName);
        else
            log.dm.tblShadow.SetIndexFieldNames(c.indexFields);
        // With the Band = "40" filter put back, none of the 80 m rows passes it, so the count
        // reads 0 instead of 11.
        const auto check = [&](const char* step) {
            const auto& filter = log.dm.tblShadow.Filter();
            ASSERT_EQ(filter.size(), c.filter.size()) << c.name << ", " << step;
            for (std::size_t i = 0; i < filter.size(); ++i) {
                EXPECT_EQ(filter[i].Field, c.filter[i].Field) << c.name << ", " << step;
                EXPECT_EQ(filter[i].Value, c.filter[i].Value) << c.name << ", " << step;
            }
            EXPECT_EQ(log.dm.tblShadow.IndexName(), c.indexName) << c.name << ", " << step;
            EXPECT_EQ(log.dm.tblShadow.IndexFieldNames(), c.indexFields) << c.name << ", " << step;
            EXPECT_EQ(log.dm.tblShadow.RecordCount(), c.filter.empty() ? 11 : 0)
                << c.name << ", " << step;
        };

        // The rows run from 12:00 to 12:20, so at 12:20 all 11 are inside the last hour.
        log.clock.now = At(0, 12, 20);
        log.rates.Kollatiden1Click();
        check("recent counts");
        EXPECT_EQ(log.view.label("lblL60"), "11") << c.name;

        log.rates.CalcQPH();
        check("rates");
        // 11 rows 2 minutes apart give 30 per hour even though the index sorts the rows by call,
        // against time order.
        EXPECT_EQ(log.view.label("lbl10QRate"), " 30") << c.name;
        EXPECT_EQ(log.rates.HourCounts()[0], 11) << c.name;

        log.rates.CalcHourRate();
        check("hourly table");
        // All 11 QSOs fall on 80 m in hour 12, so Tot and Acc are both 11.
        EXPECT_EQ(log.RateRow(0), "12 11 0 0 0 0 11 11") << c.name;
    }
}

} // namespace
} // namespace tarvo::test
