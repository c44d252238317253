#include "scoring/WkdMemos.h"

#include "scoring/TfrmDxccMult.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QPlainTextEdit* Memo(const char* name, const char* caption, QWidget* parent, QHBoxLayout* row) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    auto* memo = new QPlainTextEdit(box);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    // A memo holds one paragraph of every call worked on its band, thousands of them, laid
    // out whole whenever it is set or its width changes. Callsigns need no shaping, and a
    // scroll bar that is always there keeps the width from changing as the list grows
    // past the memo's height, which would lay the paragraph out a second time.
    QFont font = memo->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    memo->setFont(font);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
    memo(m)->clear();
}

void TWkdMemos::addMemoLine(WkdMemo m, std::string_view line) {
    memo(m)->appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void TWorkedListsAdapter::showAllContinents() {
    const QList<QAbstractButton*> buttons = dxcc_.continents()->buttons();
    if (!buttons.isEmpty())
        buttons.back()->click(); // "Alla" is the last choice
}

void TWorkedListsAdapter::refreshWorkedLists() {
    worked_.ShowUnika();
    worked_.SHowUnikaCalls();
}

} // namespace tarvo
