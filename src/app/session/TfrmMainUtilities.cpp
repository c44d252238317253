// The main window's small tools: calendars, help, about box, web page and font commands.
#include "session/TfrmMain.h"

#include "utilities/UtilityWindows.h"

namespace tarvo {

void TfrmMain::BuildUtilities(const Deps& deps) {
    utilities_ = std::make_unique<TUtilityWindows>(
        TUtilityWindows::Deps{this, dialogs_, deps.clock, deps.appFolder});
}

bool TfrmMain::RunUtilityCommand(MenuItem m) {
    switch (m) {
    case MenuItem::MTKalender:
        utilities_->ShowCalendar(ContestCalendar::MT);
        return true;
    case MenuItem::NAC144Kalender:
        utilities_->ShowCalendar(ContestCalendar::Nac144);
        return true;
    case MenuItem::NAC28Kalender:
        utilities_->ShowCalendar(ContestCalendar::Nac28);
        return true;
    case MenuItem::Hjlp1:
        utilities_->Hjlp1Click();
        return true;
    case MenuItem::Omprogrammet1:
        utilities_->Omprogrammet1Click();
        return true;
    case MenuItem::Webbplats:
        utilities_->WebbplatsClick();
        return true;
    case MenuItem::CheckMonacoFont:
        utilities_->CheckMonacoFont1Click();
        return true;
    case MenuItem::InstallMonacoFont:
        utilities_->InstalleraMonacoFont1Click();
        return true;
    default:
        return false;
    }
}

} // namespace tarvo
