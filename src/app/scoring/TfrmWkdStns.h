#pragma once

#include "scoring/WorkedToolWindow.h"

class QLabel;

namespace tarvo {

// The worked-stations list "Körda Stationer": `WsGrid` over `tblWS` and the footer
// `lblUnikaCall`.
class TfrmWkdStns : public TWorkedToolWindow, public UnikaView {
    Q_OBJECT
public:
    TfrmWkdStns(TDataSet& tblWS, ProfileFile profile, QWidget* parent = nullptr);

    QLabel* footer() const { return lblUnikaCall_; }
    // "Uppdatera listan" (TWorkedWindows::Stns2WS) and the hidden "Rensa bort alla"
    // (TWorkedWindows::ClearWorkedStations).
    std::function<void()> onRefresh;
    std::function<void()> onClearAll;

    void setUnika(std::string_view text) override;

private:
    QLabel* lblUnikaCall_ = nullptr;
};

} // namespace tarvo
