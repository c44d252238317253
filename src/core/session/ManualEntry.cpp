// Manual entry: a paper log typed in after the contest, with a log time set by hand.
#include "session/LogCommands.h"
#include "session/LogTime.h"

#include "session/QsoServices.h"
#include "text/Text.h"

namespace tarvo {

namespace {

constexpr std::string_view Reminder = "Kom ihåg att ställa QSO tid med\r\nPil-Upp resp. Pil-Ner "
                                      "tangenterna!\r\n\r\nUTC tid skall anges! ";

int MonthOf(std::string_view date) {
    return date.size() >= 7 ? ParseInteger(date.substr(5, 2)).value_or(0) : 0;
}

} // namespace

void TLogCommands::Skapanylogg1Click() {
    if (!StationCheck())
        return;
    StartManualEntry();
    if (AskManualEntryDate() && CreateLog()) {
        PresetStartTime();
        if (s_.ContestKind == ckMT) {
            AskCw();
            deps_.BandMode.SelectBandIndex(1);
        }
        ManualEntryReminder();
        return;
    }
    TLogg& L = s_.Logg;
    L.ManualEntry = false;
    L.RealTimeClock = true;
    v_.setMenuCaption(MenuItem::StoppaRealtidsklocka1, "Stäng av realtid");
    v_.setMenuEnabled(MenuItem::StoppaRealtidsklocka1, true);
    v_.setColor(Field::lblUTC, FieldColor::Window);
    ShowLogTimeEditable(v_, L);
    deps_.Life.EnableActions();
}

void TLogCommands::OppnabefintligloggClick() {
    if (!StationCheck())
        return;
    StartManualEntry();
    Open1Click();
    TLogg& L = s_.Logg;
    if (!L.LogOpen || !L.ManualEntry) {
        L.ManualEntry = false;
        L.RealTimeClock = true;
        v_.setColor(Field::lblUTC, FieldColor::Window);
        ShowLogTimeEditable(v_, L);
        deps_.Life.EnableActions();
        return;
    }
    L.RealTimeClock = false;
    ManualOpenTimes();
    ManualEntryReminder();
    AskCw();
}

void TLogCommands::StartManualEntry() {
    TLogg& L = s_.Logg;
    deps_.Life.DisableActions();
    L.ManualEntry = true;
    L.RealTimeClock = false;
    v_.setColor(Field::lblUTC, FieldColor::Manual);
    ShowLogTimeEditable(v_, L);
}

// The date of the paper log, and in MT its mode.
bool TLogCommands::AskManualEntryDate() {
    TLogg& L = s_.Logg;
    if (s_.ContestKind == ckNAC) {
        const auto date = dialogs_.chooseDate("Manuell inmatning -  NAC", "Datum för loggen",
                                              LogDateOrToday(), "OK", "Avbryt");
        if (!date)
            return false;
        L.LogDate = *date;
        return true;
    }
    std::string mode = L.Mode;
    std::string date = LogDateOrToday();
    while (true) {
        const auto chosen = deps_.Files.askMtManualEntry(mode, date);
        if (!chosen)
            return false;
        std::tie(mode, date) = *chosen;
        if (mode == "CW" || mode == "PH")
            break;
        dialogs_.message("Du måste välja trafiksätt CW eller PH", DlgKind::Warning, DlgButtons::Ok);
    }
    deps_.BandMode.SetMode(mode);
    L.LogDate = date;
    manualMonth_ = MonthOf(date);
    return true;
}

std::string TLogCommands::StartTime(int month) const {
    const bool cw = s_.Logg.Mode == "CW";
    switch (s_.ContestKind) {
    case ckNAC: {
        static constexpr const char* Sections[] = {"18:00:00", "19:00:00", "20:00:00", "21:00:00"};
        return s_.Logg.IsNac28 && s_.NacSection < 4 ? Sections[s_.NacSection] : "18:00:00";
    }
    case ckJultest:
        return "08:00:00";
    case ckNRAU:
        return cw ? "05:30:00" : "08:00:00";
    case ckMT:
        return (month % 2 == 1) == cw ? "14:00:00" : "15:15:00";
    default:
        return "08:00:00";
    }
}

void TLogCommands::PresetStartTime() {
    v_.setText(Field::lblUTC, StartTime(manualMonth_));
}

// The log time and date follow the paper log: its last QSO, or the contest's start.
void TLogCommands::ManualOpenTimes() {
    TLogg& L = s_.Logg;
    TDataSet& log = dm_.Logg;
    if (log.RecordCount() > 0) {
        const std::string time = GetLastTime(log, L);
        v_.setText(Field::lblUTC, time);
        L.LastUtc = time.substr(0, 2) + time.substr(3, 2);
        L.LogDate = GetLastDate(log, L);
        if (const auto mode = LastMode(); mode && !mode->empty())
            deps_.BandMode.SetMode(*mode);
        if (const auto band = LastBand(); band == "80" || band == "40")
            deps_.BandMode.SelectBandIndex(*band == "80" ? 0 : 1);
        return;
    }
    if (Contains(L.LogFileName, "_PH"))
        deps_.BandMode.SetMode("PH");
    else if (Contains(L.LogFileName, "_CW"))
        deps_.BandMode.SetMode("CW");
    switch (s_.ContestKind) {
    case ckMT:
        v_.setText(Field::lblUTC,
                   StartTime(manualMonth_ != 0 ? manualMonth_ : MonthOf(LogDateOrToday())));
        deps_.BandMode.SelectBandIndex(1);
        break;
    case ckJultest:
        v_.setText(Field::lblUTC, "08:00:00");
        deps_.BandMode.SelectBandIndex(L.Band == "40" ? 1 : 0);
        deps_.BandMode.SetMode("CW");
        break;
    default:
        v_.setText(Field::lblUTC, StartTime(MonthOf(LogDateOrToday())));
        break;
    }
}

void TLogCommands::AskCw() {
    TLogg& L = s_.Logg;
    if (L.Mode != "CW")
        return;
    const bool on = L.CwOn;
    if (dialogs_.message(on ? "Vill du Stänga AV CW" : "Vill du Slå PÅ CW", DlgKind::Confirmation,
                         DlgButtons::YesNo) == DlgResult::Yes)
        L.CwOn = !on;
}

void TLogCommands::ManualEntryReminder() {
    if (!s_.Logg.LogOpen)
        return;
    dialogs_.message(Reminder, DlgKind::Information, DlgButtons::Ok);
    v_.setMenuEnabled(MenuItem::BytLoggdatum1, true);
    v_.setMenuCaption(MenuItem::StoppaRealtidsklocka1, "Sätt på realtid");
    v_.setMenuEnabled(MenuItem::StoppaRealtidsklocka1, false);
}

} // namespace tarvo
