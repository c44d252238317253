#pragma once

#include "logstore/MemTable.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "session/TSession.h"
#include "state/MainView.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// UTC of a local time: minutes west of Greenwich added, as the time-zone bias counts them.
std::chrono::sys_seconds GetGMTTime(std::chrono::local_seconds t, int biasMinutes);
// The bias in force at `now` in the system's time zone (minutes, positive west).
int GetLocalTZBias(std::chrono::sys_seconds now);

// "hh:mm:ss" one minute on or back, across midnight; the seconds become "00".
std::string StepLogTime(std::string_view time, int minutes);

// A typed log time "hhmm", "hh:mm" or "hh:mm:ss" as "hh:mm:00"; nothing when it is no
// time of day.
std::optional<std::string> TypedLogTime(std::string_view typed);

// The log time takes typing only while the clock is stopped or a paper log is typed in.
bool LogTimeTyped(const TLogg& L);
void ShowLogTimeEditable(EntryLineView& view, const TLogg& L);

// The log time: the real-time clock or a time and date set by hand.
class TLogTime {
public:
    TLogTime(TSession& session, MainView& view, Dialogs& dialogs, const Clock& clock,
             const TMemTable& log);

    // Up or Down in edCall, edNumRe, edMsgRe or lblUTC.
    void StepMinute(bool up);
    // lblUTC entered: the time to keep should what is typed be no time.
    void lblUTCEnter();
    // lblUTC left, or Enter in it: the typed time is taken, or refused with "Ogiltig tid!"
    // and the time before it kept. False when it was refused.
    bool lblUTCExit();
    // "Stäng av realtid" / "Sätt på realtid".
    void StoppaRealtidsklocka1Click();
    void BytLoggdatum1Click();

private:
    void StartClock();
    void StopClock(const std::string& date);
    void SetJultestPeriods(const std::string& date);
    // The last QSO's time "hh:mm:00" when it is dated on the day of the running Jultest
    // period, else "08:00:00".
    std::string JultestLogTime() const;

    TSession& s_;
    MainView& v_;
    Dialogs& dialogs_;
    const Clock& clock_;
    const TMemTable& log_;
    std::string timeBeforeTyping_;
};

} // namespace tarvo
