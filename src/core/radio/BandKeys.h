#pragma once

#include "platform/Dialogs.h"
#include "radio/BandMode.h"
#include "radio/RadioLink.h"
#include "session/TSession.h"
#include "state/MainView.h"

namespace tarvo {

// The band button with Ctrl+B and Ctrl+V, and the mode button.
class TBandKeys {
public:
    TBandKeys(TSession& session, MainView& view, Dialogs& dialogs, TBandMode& bandMode,
              RadioLink* radio = nullptr);

    void btnBandClick();
    void actBandUpExecute();
    void actBandDnExecute();
    void btnModeClick();

private:
    void FocusCall();

    TSession& s_;
    MainView& v_;
    Dialogs& dialogs_;
    TBandMode& bandMode_;
    RadioLink* radio_;
};

} // namespace tarvo
