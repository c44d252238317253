#pragma once

#include "scoring/CallMemo.h"
#include "scoring/SacScoring.h"
#include "scoring/WorkedWindows.h"

#include <QWidget>

namespace tarvo {

class TfrmDxccMult;

// The worked-callsign memos of the tab `tabMT`, under the panels "40" and "80".
class TWkdMemos : public QWidget, public WkdMemoView {
    Q_OBJECT
public:
    explicit TWkdMemos(QWidget* parent = nullptr);

    TCallMemo* memo(WkdMemo m) const { return m == WkdMemo::WkdMemo40 ? memo40_ : memo80_; }

    void clearMemo(WkdMemo memo) override;
    void addMemoLine(WkdMemo memo, std::string_view line) override;

private:
    TCallMemo* memo40_ = nullptr;
    TCallMemo* memo80_ = nullptr;
};

// What the SAC recalculation asks of the worked lists: the countries back on "Alla" and
// the footers counted again (the lists themselves follow their tables).
class TWorkedListsAdapter : public WorkedListsView {
public:
    TWorkedListsAdapter(TfrmDxccMult& dxcc, TWorkedWindows& worked)
        : dxcc_(dxcc), worked_(worked) {}

    void showAllContinents() override;
    void refreshWorkedLists() override;

private:
    TfrmDxccMult& dxcc_;
    TWorkedWindows& worked_;
};

} // namespace tarvo
