#pragma once

#include "state/EntryLineView.h"
#include "state/StatusBarView.h"
#include "state/ViewNames.h"

#include <string>
#include <string_view>

namespace tarvo {

// Passive view of the rest of the main window: menus, tabs, panels, labels and timers.
class MainView : public EntryLineView, public StatusBarView {
public:
    virtual void setMenuEnabled(MenuItem m, bool on) = 0;
    virtual void setMenuChecked(MenuItem m, bool on) = 0;
    virtual void setMenuVisible(MenuItem m, bool on) = 0;
    virtual void setMenuCaption(MenuItem m, std::string_view caption) = 0;
    virtual std::string menuCaption(MenuItem m) const = 0;
    virtual bool menuChecked(MenuItem m) const = 0;

    virtual void setTabVisible(Tab t, bool on) = 0;
    virtual void setTabCaption(Tab t, std::string_view caption) = 0;
    virtual void setPanelVisible(Panel p, bool on) = 0;
    virtual bool panelVisible(Panel p) const = 0;
    virtual void setPanelEnabled(Panel p, bool on) = 0;
    virtual bool isPanelEnabled(Panel p) const = 0;
    virtual void setEntryPanelAtTop(bool top) = 0;
    virtual void setLabelText(Label l, std::string_view text) = 0;

    virtual void setTimerRunning(Timer t, bool on) = 0;
    virtual bool timerRunning(Timer t) const = 0;
    virtual void setActionListActive(ActionList l, bool on) = 0;
    virtual void closeWindow() = 0;
    // Opens the settings window on a page, with the focus in one of its controls.
    virtual void openSettings(std::string_view page, std::string_view control) = 0;
};

} // namespace tarvo
