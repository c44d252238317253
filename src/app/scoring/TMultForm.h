#pragma once

#include "scoring/WorkedToolWindow.h"
#include "session/TSession.h"

class QLabel;

namespace tarvo {

// The multiplier list "MH Rutor": `MuGrid` over `MU` and the footer `lblUnikaLoc`. It
// reads its layout each time it is shown and takes the contest's columns each time it is
// activated.
class TMultForm : public TWorkedToolWindow, public UnikaView {
    Q_OBJECT
public:
    TMultForm(TDataSet& MU, const TSession& session, ProfileFile profile,
              QWidget* parent = nullptr);

    QLabel* footer() const { return lblUnikaLoc_; }
    // "Uppdatera listan": the main window's rebuild (TWorkedWindows::RefreshMultList).
    std::function<void()> onRefresh;

    void setUnika(std::string_view text) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The contest's title of the first column and its columns.
    void TakeContest();

    const TSession& s_;
    QLabel* lblUnikaLoc_ = nullptr;
};

} // namespace tarvo
