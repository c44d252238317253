/*
 * Builds a row with one button per NRAU country over a list that starts hidden. A click reports
 * its country index through onCountryClicked. The view calls fill, show and hide the list, and
 * focus requests are passed on through onFocusCall. Either callback may be left unset, and then
 * the event is dropped.
 */
#include "scoring/NrauCountryList.h"

#include "scoring/PanelCells.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The captions are in country order, so button c reports country c: ES is 0 and YL is 7.
constexpr std::array<const char*, NrauCountryCount> Captions{"ES", "LA", "LY", "OH",
                                                             "OZ", "SM", "TF", "YL"};

} // namespace

TNrauCountryList::TNrauCountryList(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlNrauCountries");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    for (int c = 0; c < NrauCountryCount; ++c) {
        auto* button = new QPushButton(Q(Captions[static_cast<std::size_t>(c)]), this);
        // Object names count from 1, so country 0 is sButton1.
        button->setObjectName(QStringLiteral("sButton%1").arg(c + 1));
        button->setAccessibleName(QStringLiteral("QSO med ") + button->text());
        // c is captured by value, so each lambda keeps its own country after the loop moves on.
        connect(button, &QPushButton::clicked, this, [this, c] {
            if (onCountryClicked)
                onCountryClicked(c);
        });
        buttons_[static_cast<std::size_t>(c)] = button;
        row->addWidget(button);
    }
    layout->addLayout(row);
    list_ = new QListWidget(this);
    list_->setObjectName("LB");
    list_->setAccessibleName(QStringLiteral("QSO med landet"));
    list_->hide();
    layout->addWidget(list_, 1);
}

void TNrauCountryList::clearList() {
    list_->clear();
}

void TNrauCountryList::addListItem(std::string_view text) {
    list_->addItem(Q(text));
}

void TNrauCountryList::setListVisible(bool visible) {
    list_->setVisible(visible);
}

void TNrauCountryList::focusCall() {
    if (onFocusCall)
        onFocusCall();
}

} // namespace tarvo
