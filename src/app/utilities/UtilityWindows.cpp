#include "utilities/UtilityWindows.h"

#include "state/Version.h"
#include "utilities/Addresses.h"
#include "utilities/MonacoFont.h"
#include "utilities/TfrmHelp.h"
#include "utilities/TfrmKalender.h"

#include <QDesktopServices>
#include <QUrl>

namespace tarvo {

namespace {

constexpr const char* Credits =
    "Loggprogram för SSA:s månadstest, NAC, SAC, NRAU-Baltic, Jultest och Portabeltest.\n"
    "Byggt med C++ och Qt 6; solen och månen räknas med libnova, e-post skickas med libcurl,\n"
    "ljudfiler skrivs med libsndfile och radion styrs genom Hamlib.\n"
    "Tack till alla som har testat programmet och skickat förslag.\n\n"
    "Programmet är fritt att använda. Frivilliga bidrag är välkomna.";

} // namespace

std::string AboutText() {
    return "Tarvo\n\n" + std::string(VersionText) + "\n\n" + Credits;
}

TUtilityWindows::TUtilityWindows(Deps deps) : deps_(std::move(deps)) {}

int TUtilityWindows::CurrentYear() const {
    using namespace std::chrono;
    return static_cast<int>(year_month_day{floor<days>(deps_.clock.nowUtc())}.year());
}

TCalendarWindow* TUtilityWindows::calendar(ContestCalendar calendar) const {
    const auto it = calendars_.find(calendar);
    return it != calendars_.end() ? it->second.data() : nullptr;
}

TfrmHelp* TUtilityWindows::help() const {
    return help_.data();
}

void TUtilityWindows::ShowCalendar(ContestCalendar calendar) {
    QPointer<TCalendarWindow>& window = calendars_[calendar];
    if (window.isNull()) {
        switch (calendar) {
        case ContestCalendar::MT:
            window = new TfrmMTKalender(CurrentYear(), deps_.parent);
            break;
        case ContestCalendar::Nac144:
            window = new TfrmNACTisdagar(CurrentYear(), deps_.parent);
            break;
        case ContestCalendar::Nac28:
            window = new TfrmNACTorsdagar(CurrentYear(), deps_.parent);
            break;
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void TUtilityWindows::Hjlp1Click() {
    if (help_.isNull())
        help_ = new TfrmHelp(deps_.dialogs, deps_.appFolder / "Help", deps_.parent);
    help_->FormShow();
}

void TUtilityWindows::Omprogrammet1Click() {
    deps_.dialogs.message(AboutText(), DlgKind::Information, DlgButtons::Ok, "Om programmet");
}

void TUtilityWindows::WebbplatsClick() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(TarvoWebAddress)));
}

void TUtilityWindows::CheckMonacoFont1Click() {
    CheckMonacoFont(deps_.dialogs);
}

void TUtilityWindows::InstalleraMonacoFont1Click() {
    InstallMonacoFont(deps_.dialogs, deps_.appFolder);
}

} // namespace tarvo
