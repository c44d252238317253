#include "session/LogTime.h"

#include "text/TimeText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tarvo {

using namespace std::chrono;

sys_seconds GetGMTTime(local_seconds t, int biasMinutes) {
    return sys_seconds{t.time_since_epoch()} + minutes{biasMinutes};
}

int GetLocalTZBias(sys_seconds now) {
    // The system's zone database (TZ, /etc/localtime) says how far east of UTC it is.
    const std::time_t t = now.time_since_epoch().count();
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return 0;
    return -static_cast<int>(local.tm_gmtoff / 60);
}

namespace {

// A logged "hhmm" as the log time "hh:mm:00"; the fallback when it is not one.
std::string QsoLogTime(const std::string& utc, const char* fallback) {
    if (utc.size() < 4)
        return fallback;
    return utc.substr(0, 2) + ":" + utc.substr(2, 2) + ":00";
}

std::string LastQsoUtc(const TMemTable& log) {
    const TRow* last = log.Active() ? log.RowAt(log.RecordCount() - 1) : nullptr;
    const int utc = log.FieldIndex("UTC");
    return last == nullptr || utc < 0
               ? std::string()
               : ValueText(last->Values[static_cast<std::size_t>(utc)], TFieldType::String);
}

} // namespace

std::string StepLogTime(std::string_view time, int step) {
    const int h = std::atoi(std::string(time.substr(0, 2)).c_str());
    const int m = time.size() >= 5 ? std::atoi(std::string(time.substr(3, 2)).c_str()) : 0;
    const int total = ((h * 60 + m + step) % 1440 + 1440) % 1440;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:00", total / 60, total % 60);
    return text;
}

std::optional<std::string> TypedLogTime(std::string_view typed) {
    constexpr std::string_view Shapes[] = {"9999", "99:99", "99:99:99"};
    const auto fits = [typed](std::string_view shape) {
        if (typed.size() != shape.size())
            return false;
        for (std::size_t i = 0; i < shape.size(); ++i)
            if (shape[i] == ':' ? typed[i] != ':' : (typed[i] < '0' || typed[i] > '9'))
                return false;
        return true;
    };
    if (std::ranges::none_of(Shapes, fits))
        return std::nullopt;
    const auto number = [typed](std::size_t at) {
        return (typed[at] - '0') * 10 + typed[at + 1] - '0';
    };
    const std::size_t minute = typed.size() == 4 ? 2 : 3;
    const int seconds = typed.size() == 8 ? number(6) : 0;
    if (number(0) > 23 || number(minute) > 59 || seconds > 59)
        return std::nullopt;
    return std::string(typed.substr(0, 2)) + ":" + std::string(typed.substr(minute, 2)) + ":00";
}

bool LogTimeTyped(const TLogg& L) {
    return !L.RealTimeClock || L.ManualEntry;
}

void ShowLogTimeEditable(EntryLineView& view, const TLogg& L) {
    view.setReadOnly(Field::lblUTC, !LogTimeTyped(L));
}

TLogTime::TLogTime(TSession& session, MainView& view, Dialogs& dialogs, const Clock& clock,
                   const TMemTable& log)
    : s_(session), v_(view), dialogs_(dialogs), clock_(clock), log_(log) {}

void TLogTime::StepMinute(bool up) {
    TLogg& L = s_.Logg;
    if (L.ManualEntry)
        L.RealTimeClock = false;
    if (L.RealTimeClock)
        return;
    v_.setText(Field::lblUTC, StepLogTime(v_.text(Field::lblUTC), up ? 1 : -1));
}

void TLogTime::lblUTCEnter() {
    timeBeforeTyping_ = v_.text(Field::lblUTC);
}

bool TLogTime::lblUTCExit() {
    if (!LogTimeTyped(s_.Logg))
        return true;
    const std::string typed = v_.text(Field::lblUTC);
    if (const auto time = TypedLogTime(typed)) {
        if (*time != typed)
            v_.setText(Field::lblUTC, *time);
        timeBeforeTyping_ = *time;
        return true;
    }
    v_.setText(Field::lblUTC, timeBeforeTyping_);
    dialogs_.message("Ogiltig tid!", DlgKind::Error, DlgButtons::Ok);
    return false;
}

void TLogTime::StartClock() {
    TLogg& L = s_.Logg;
    L.RealTimeClock = true;
    v_.setMenuCaption(MenuItem::StoppaRealtidsklocka1, "Stäng av realtid");
    v_.setColor(Field::lblUTC, FieldColor::Window);
    ShowLogTimeEditable(v_, L);
    L.LogDate = UtcDateText(clock_.nowUtc());
    v_.setMenuEnabled(MenuItem::BytLoggdatum1, false);
    v_.setButtonText(Button::btnDate, L.LogDate);
}

void TLogTime::StopClock(const std::string& date) {
    TLogg& L = s_.Logg;
    L.RealTimeClock = false;
    L.LogDate = date;
    v_.setButtonText(Button::btnDate, L.LogDate);
    v_.setMenuCaption(MenuItem::StoppaRealtidsklocka1, "Sätt på realtid");
    v_.setColor(Field::lblUTC, FieldColor::Manual);
    ShowLogTimeEditable(v_, L);
    v_.setMenuEnabled(MenuItem::BytLoggdatum1, true);
}

void TLogTime::SetJultestPeriods(const std::string& date) {
    TLogg& L = s_.Logg;
    const std::string day = date.size() >= 10 ? date.substr(8, 2) : std::string();
    L.JtPeriod1 = day == "25";
    L.JtPeriod2 = day == "26";
}

std::string TLogTime::JultestLogTime() const {
    const TLogg& L = s_.Logg;
    const TRow* last = log_.Active() ? log_.RowAt(log_.RecordCount() - 1) : nullptr;
    if (last == nullptr || !L.IsJultest || !(L.JtPeriod1 || L.JtPeriod2))
        return "08:00:00";
    const int dateField = log_.FieldIndex("Date");
    const std::string date =
        dateField < 0
            ? std::string()
            : ValueText(last->Values[static_cast<std::size_t>(dateField)], TFieldType::Date);
    // The running period's day in the log date's December.
    const std::string periodDay = L.LogDate.substr(0, 8) + (L.JtPeriod1 ? "25" : "26");
    if (date != periodDay)
        return "08:00:00";
    return QsoLogTime(LastQsoUtc(log_), "08:00:00");
}

void TLogTime::StoppaRealtidsklocka1Click() {
    if (!s_.Logg.RealTimeClock) {
        StartClock();
        return;
    }
    const auto date = dialogs_.chooseDate(
        "RealTid & Post Contest",
        "Vill du stänga av realtidsklockan?\r\nOm JA så se till att QSO datumet blir rätt!\r\n"
        "Byt datumet i kalendern vid behov\r\n\r\nAvstängning av realtidsklockan är egentligen "
        "en parallellfunktion för Manuell Inmatning (PostContest loggning)\r\nByt tid med Pil "
        "Upp / Pil Ner!\r\nHögerklicka på \"klockan\" för att återgå till realtid.",
        s_.Logg.LogDate, "&OK - stäng av realtid", "&Avbryt");
    if (!date)
        return;
    StopClock(*date);
    if (s_.Logg.IsJultest)
        SetJultestPeriods(*date);
    v_.setText(Field::lblUTC, JultestLogTime());
    v_.setFocus(Field::edCall);
}

void TLogTime::BytLoggdatum1Click() {
    TLogg& L = s_.Logg;
    const auto date =
        dialogs_.chooseDate("Byt loggdatum", "Aktuellt loggdatum : " + L.LogDate + "\r\nNytt datum",
                            L.LogDate, "&OK", {});
    if (!date)
        return;
    StopClock(*date);
    if (L.IsJultest) {
        SetJultestPeriods(*date);
        if (!L.JtPeriod1 && !L.JtPeriod2)
            L.JtPeriod2 = true;
        v_.setText(Field::lblUTC, JultestLogTime());
    }
    if (s_.ContestKind == ckNRAU)
        v_.setText(Field::lblUTC,
                   QsoLogTime(LastQsoUtc(log_), L.Mode == "CW" ? "05:30:00" : "08:00:00"));
    v_.setFocus(Field::edCall);
}

} // namespace tarvo
