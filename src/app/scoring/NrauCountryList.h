#pragma once

#include "scoring/NrauScoring.h"

#include <QWidget>

#include <array>
#include <functional>

class QListWidget;
class QPushButton;

namespace tarvo {

// The country buttons `sButton1`..`sButton8` of the NRAU tab over the list `LB` of the
// QSOs with the chosen country.
class TNrauCountryList : public QWidget, public NrauCountryListView {
    Q_OBJECT
public:
    explicit TNrauCountryList(QWidget* parent = nullptr);

    // A click on a button, with its country (0-based, ES to YL).
    std::function<void(int)> onCountryClicked;
    // The focus goes back to the entry line's callsign field.
    std::function<void()> onFocusCall;

    QPushButton* button(int country) const {
        return buttons_.at(static_cast<std::size_t>(country));
    }
    QListWidget* list() const { return list_; }

    void clearList() override;
    void addListItem(std::string_view text) override;
    void setListVisible(bool visible) override;
    void focusCall() override;

private:
    std::array<QPushButton*, NrauCountryCount> buttons_{};
    QListWidget* list_ = nullptr;
};

} // namespace tarvo
