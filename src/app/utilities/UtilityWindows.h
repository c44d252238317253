#pragma once

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "utilities/Calendars.h"

#include <QPointer>

#include <filesystem>
#include <map>

class QWidget;

namespace tarvo {

class TCalendarWindow;
class TfrmHelp;

// The small tools of the "Visa", "Verktyg" and "Hjälp" menus: the contest calendars, the
// help window, the about box, the web page and the font commands. Windows are made when
// first asked for.
class TUtilityWindows {
public:
    struct Deps {
        QWidget* parent;
        Dialogs& dialogs;
        const Clock& clock;
        std::filesystem::path appFolder;
    };
    explicit TUtilityWindows(Deps deps);

    void ShowCalendar(ContestCalendar calendar); // MTKalender1Click and the NAC ones
    void Hjlp1Click();
    void Omprogrammet1Click();
    void WebbplatsClick();
    void CheckMonacoFont1Click();
    void InstalleraMonacoFont1Click();

    TCalendarWindow* calendar(ContestCalendar calendar) const;
    TfrmHelp* help() const;

private:
    int CurrentYear() const;

    Deps deps_;
    std::map<ContestCalendar, QPointer<TCalendarWindow>> calendars_;
    QPointer<TfrmHelp> help_;
};

// The about box's text: "Tarvo", an empty line, the version, the credits.
std::string AboutText();

} // namespace tarvo
