#pragma once

#include "platform/Dialogs.h"
#include "radio/BandMode.h"
#include "radio/RadioLink.h"
#include "state/ContestKind.h"
#include "state/MainView.h"
#include "state/TLogg.h"

namespace tarvo {

// The session's fields that the band and mode buttons read and write; the NAC mode cycle
// moves the NAC section.
struct TBandKeysInputs {
    TLogg& Logg;
    const ContestKindCode& ContestKind;
    NacSectionCode& NacSection;
    TRigCtrl& RigCtrl;
};

// The band button with Ctrl+B and Ctrl+V, and the mode button.
class TBandKeys {
public:
    TBandKeys(const TBandKeysInputs& inputs, MainView& view, Dialogs& dialogs, TBandMode& bandMode,
              RadioLink* radio = nullptr);

    void btnBandClick();
    void actBandUpExecute();
    void actBandDnExecute();
    void btnModeClick();

private:
    void FocusCall();

    TBandKeysInputs s_;
    MainView& v_;
    Dialogs& dialogs_;
    TBandMode& bandMode_;
    RadioLink* radio_;
};

} // namespace tarvo
