/*
 * Builds the two worked-callsign memos side by side, 40 before 80, each inside a titled group box.
 * It also bridges the SAC recalculation to the countries window and the worked-window footers.
 */
#include "scoring/WkdMemos.h"

#include "scoring/TfrmDxccMult.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Creates a group box titled with the caption and a memo inside it, adds the box to the row and
// returns the memo.
TCallMemo* Memo(const char* name, const char* caption, QWidget* parent, QHBoxLayout* row) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    auto* memo = new TCallMemo(box);
    memo->setObjectName(name);
    (new QVBoxLayout(box))->addWidget(memo);
    row->addWidget(box);
    return memo;
}

} // namespace

TWkdMemos::TWkdMemos(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    memo40_ = Memo("WkdMemo40", "40", this, row);
    memo80_ = Memo("WkdMemo80", "80", this, row);
}

void TWkdMemos::clearMemo(WkdMemo m) {
    // memo() maps every value other than WkdMemo40 to the 80 memo.
    memo(m)->clear();
}

void TWkdMemos::addMemoLine(WkdMemo m, std::string_view line) {
    memo(m)->appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void TWorkedListsAdapter::showAllContinents() {
    // click() emits idClicked, unlike setChecked, so the filter is reapplied and the count shown
    // again.
    const QList<QAbstractButton*> buttons = dxcc_.continents()->buttons();
    if (!buttons.isEmpty())
        buttons.back()->click(); // "Alla" is the last choice
}

void TWorkedListsAdapter::refreshWorkedLists() {
    // Recounts both footers, countries and then callsigns.
    worked_.ShowUnika();
    worked_.SHowUnikaCalls();
}

} // namespace tarvo
