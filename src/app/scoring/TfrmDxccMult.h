#pragma once

#include "scoring/WorkedToolWindow.h"

class QButtonGroup;
class QLabel;

namespace tarvo {

// The worked-countries list "Körda Dxcc": `DxccGrid` over `tblWkdDxcc`, its count in
// `lblUnikaDx` and the continent choice `GBox1`.
class TfrmDxccMult : public TWorkedToolWindow {
    Q_OBJECT
public:
    TfrmDxccMult(TDataSet& tblWkdDxcc, ProfileFile profile, QWidget* parent = nullptr);

    QLabel* footer() const { return lblUnikaDx_; }
    QButtonGroup* continents() const { return continents_; }
    // The number of countries the list shows.
    void ShowCount();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblUnikaDx_ = nullptr;
    QButtonGroup* continents_ = nullptr;
};

} // namespace tarvo
