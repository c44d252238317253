/*
 * Tests the log-time rules. The free helpers cover minute stepping across midnight, local-to-UTC
 * conversion and parsing of typed times. The TLogTime commands cover the arrow keys, stopping and
 * starting the real-time clock, and choosing a new log date in Jultest and NRAU. The LogTimeTest
 * fixture sets the clock to 18:00 UTC on the 24th, creates an empty log table, and sets LogDate
 * and the UTC label to match before each command runs.
 */
#include "support/LogStoreFixture.h"
#include "support/TestFolder.h"
#include "support/TestSession.h"

#include "session/LogTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace tarvo::test {
namespace {

using namespace std::chrono;

// The cases show that a step always sets the seconds to zero, whichever way it goes. "13:00:00"
// minus one becomes "12:59:00", and the day wraps both ways: "23:59:30" plus one becomes
// "00:00:00".
TEST(LogTime, StepsAMinuteAcrossMidnight) {
    const struct {
        const char* from;
        int step;
        const char* to;
    } cases[] = {{"23:59:30", 1, "00:00:00"},
                 {"00:00:10", -1, "23:59:00"},
                 {"12:59:59", 1, "13:00:00"},
                 {"13:00:00", -1, "12:59:00"},
                 {"08:00:00", 1, "08:01:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(StepLogTime(c.from, c.step), c.to) << c.from;
}

TEST(LogTime, ConvertsLocalTimeWithTheBias) {
    const local_seconds one = local_days{year{2026} / 1 / 15} + hours{13};
    // The bias is in minutes added to local time to reach UTC. A bias of -60 turns 13:00 local
    // into 12:00 UTC.
    EXPECT_EQ(GetGMTTime(one, -60), sys_days{year{2026} / 1 / 15} + hours{12});
    // The system's zone database: Stockholm is one hour east in winter, two in summer.
    const char* old = std::getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    setenv("TZ", "Europe/Stockholm", 1);
    tzset();
    EXPECT_EQ(GetLocalTZBias(sys_days{year{2026} / 1 / 15}), -60);
    EXPECT_EQ(GetLocalTZBias(sys_days{year{2026} / 7 / 15}), -120);
    old != nullptr ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
    tzset();
}

// Members are built in declaration order, so `log` exists before `logTime` binds to its Logg
// table. The constructor body runs after both are built.
struct LogTimeTest : ::testing::Test, TestSession {
    LogTimeTest() {
        clock.now = sys_days{year{2026} / 12 / 24} + hours{18};
        log.dm.CreateLogTable();
        session.Logg.LogDate = "2026-12-24";
        view.setText(Field::lblUTC, "18:00:00");
    }
    LogStoreFixture log{TestFolder()};
    TLogTime logTime{session, view, dialogs, clock, log.dm.Logg};
};

// With the clock running and no manual entry, the arrows do nothing. Once ManualEntry is set, the
// first arrow stops the clock, and the steps run 18:00 → 18:01 → 18:00 → 17:59.
TEST_F(LogTimeTest, TheArrowsStepOnlyAStoppedClock) {
    logTime.StepMinute(true);
    EXPECT_EQ(view.text(Field::lblUTC), "18:00:00");
    session.Logg.ManualEntry = true; // manual entry stops the clock for the arrows
    logTime.StepMinute(true);
    EXPECT_FALSE(session.Logg.RealTimeClock);
    EXPECT_EQ(view.text(Field::lblUTC), "18:01:00");
    logTime.StepMinute(false);
    logTime.StepMinute(false);
    EXPECT_EQ(view.text(Field::lblUTC), "17:59:00");
}

TEST_F(LogTimeTest, StoppingAndStartingTheClock) {
    // No date is queued in dialogs, so the question counts as cancelled and the clock stays on.
    // The rfind at position 0 checks that the text starts with the question.
    logTime.StoppaRealtidsklocka1Click(); // cancelled
    EXPECT_TRUE(session.Logg.RealTimeClock);
    EXPECT_EQ(dialogs.asked.back().title, "RealTid & Post Contest");
    EXPECT_EQ(dialogs.asked.back().text.rfind("Vill du stänga av realtidsklockan?\r\n", 0), 0u);

    // Answering with a date stops the clock and moves the log to that date. The UTC label becomes
    // "08:00:00" and the date menu is enabled.
    dialogs.dates = {"2026-12-20"};
    logTime.StoppaRealtidsklocka1Click();
    EXPECT_FALSE(session.Logg.RealTimeClock);
    EXPECT_EQ(session.Logg.LogDate, "2026-12-20");
    EXPECT_EQ(view.buttons[Button::btnDate], "2026-12-20");
    EXPECT_EQ(view.fields[Field::lblUTC].color, FieldColor::Manual);
    EXPECT_EQ(view.menus[MenuItem::StoppaRealtidsklocka1].caption, "Sätt på realtid");
    EXPECT_TRUE(view.menus[MenuItem::BytLoggdatum1].enabled);
    EXPECT_EQ(view.text(Field::lblUTC), "08:00:00");
    EXPECT_EQ(view.focus, Field::edCall);

    logTime.StoppaRealtidsklocka1Click(); // starts it again, no question
    EXPECT_TRUE(session.Logg.RealTimeClock);
    // Restarting the clock asks nothing and returns LogDate to the clock's own day, the 24th.
    EXPECT_EQ(session.Logg.LogDate, "2026-12-24");
    EXPECT_EQ(view.fields[Field::lblUTC].color, FieldColor::Window);
    EXPECT_EQ(view.menus[MenuItem::StoppaRealtidsklocka1].caption, "Stäng av realtid");
    EXPECT_FALSE(view.menus[MenuItem::BytLoggdatum1].enabled);
}

// One QSO at 0915 is moved to the 26th, which makes that the last QSO's day.
TEST_F(LogTimeTest, ANewLogDateInJultestChoosesTheDay) {
    contests.SSAJULTEST1Click();
    log.AddQso("SM5ABC", "80", "0915");
    log.dm.Logg.Last();
    log.dm.Logg.Edit();
    log.dm.Logg.SetText("Date", "2026-12-26");
    log.dm.Logg.Post();
    const struct {
        const char* date;
        bool day1, day2;
        const char* time;
    } cases[] = {{"2026-12-26", false, true, "09:15:00"}, // the last QSO is on that day
                 {"2026-12-25", true, false, "08:00:00"},
                 {"2026-12-24", false, true, "09:15:00"}}; // no day: the second
    for (const auto& c : cases) {
        dialogs.dates = {c.date};
        logTime.BytLoggdatum1Click();
        EXPECT_EQ(session.Logg.JtPeriod1, c.day1) << c.date;
        EXPECT_EQ(session.Logg.JtPeriod2, c.day2) << c.date;
        EXPECT_EQ(view.text(Field::lblUTC), c.time) << c.date;
        EXPECT_EQ(session.Logg.LogDate, c.date);
    }
    // The prompt is asked before the date changes, so the last question shows the date set by the
    // case before it, the 25th.
    EXPECT_EQ(dialogs.asked.back().text, "Aktuellt loggdatum : 2026-12-25\r\nNytt datum");

    // Out of the Jultest the periods run no more: a QSO on the 26th sets no log time.
    contests.SSAMT1Click();
    logTime.StoppaRealtidsklocka1Click(); // starts the clock
    dialogs.dates = {"2026-12-26"};
    logTime.StoppaRealtidsklocka1Click();
    EXPECT_EQ(view.text(Field::lblUTC), "08:00:00");
}

TEST_F(LogTimeTest, ANewLogDateInNrauTakesTheLastQsosTime) {
    session.Station.edLaen = "UP";
    contests.NRAU1Click();
    for (const char* mode : {"CW", "PH"}) {
        session.Logg.Mode = mode;
        dialogs.dates = {"2026-01-05"};
        logTime.BytLoggdatum1Click();
        // With no QSOs, NRAU starts at 05:30 in CW and 08:00 in PH.
        EXPECT_EQ(view.text(Field::lblUTC), std::string(mode) == "CW" ? "05:30:00" : "08:00:00");
    }
    // Mode is still "PH" here. The last QSO's 06:42 still wins over the 08:00 phone start.
    log.AddQso("SM5ABC", "80", "0642");
    dialogs.dates = {"2026-01-05"};
    logTime.BytLoggdatum1Click();
    EXPECT_EQ(view.text(Field::lblUTC), "06:42:00");
    EXPECT_EQ(session.Logg.LogDate, "2026-01-05");
}

// Accepts HHMM, HH:MM and HH:MM:SS, and drops the seconds. It rejects hours over 23, minutes or
// seconds over 59, one-digit hours, wrong lengths, other separators, letters and empty text.
TEST(LogTime, ATypedTimeIsAUtcTimeOfDay) {
    const struct {
        const char* typed;
        std::optional<std::string> time;
    } cases[] = {
        {"0000", "00:00:00"},     {"2359", "23:59:00"},       {"23:59", "23:59:00"},
        {"12:34:56", "12:34:00"}, {"2400", std::nullopt},     {"1260", std::nullopt},
        {"12:60", std::nullopt},  {"9:05", std::nullopt},     {"123", std::nullopt},
        {"12345", std::nullopt},  {"", std::nullopt},         {"12.34", std::nullopt},
        {"ab:cd", std::nullopt},  {"12:34:60", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedLogTime(c.typed), c.time) << c.typed;
}

} // namespace
} // namespace tarvo::test
