// The main window's side of its passive view: core's calls on the real widgets.
#include "session/EntryLine.h"
#include "session/TfrmMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

void TfrmMain::setText(Field f, std::string_view text) {
    QWidget* w = entry_->control(f);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(Q(text));
    else
        static_cast<QLabel*>(w)->setText(Q(text));
}

std::string TfrmMain::text(Field f) const {
    QWidget* w = entry_->control(f);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().toStdString();
    return static_cast<QLabel*>(w)->text().toStdString();
}

void TfrmMain::setVisible(Field f, bool on) {
    entry_->control(f)->setVisible(on);
}
void TfrmMain::setEnabled(Field f, bool on) {
    entry_->control(f)->setEnabled(on);
}

void TfrmMain::setReadOnly(Field f, bool on) {
    if (QLineEdit* edit = entry_->edit(f))
        edit->setReadOnly(on);
}

void TfrmMain::setColor(Field f, FieldColor c) {
    entry_->setColor(f, c);
}
void TfrmMain::setLeft(Field f, int x) {
    entry_->setLeft(f, x);
}
void TfrmMain::setWidth(Field f, int w) {
    entry_->setWidth(f, w);
}

void TfrmMain::setTabStop(Field f, bool on) {
    entry_->control(f)->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void TfrmMain::setTabOrder(const std::vector<Field>& order) {
    entry_->setTabOrder(order);
}
void TfrmMain::setFocus(Field f) {
    entry_->control(f)->setFocus();
}

void TfrmMain::setTextColor(Field f, TextColor c) {
    entry_->setTextColor(f, c);
}

void TfrmMain::flashColor(Field f, FieldColor c, int milliseconds) {
    entry_->setColor(f, c);
    QTimer::singleShot(milliseconds, entry_,
                       [this, f] { entry_->setColor(f, FieldColor::Window); });
}

std::optional<Field> TfrmMain::focusedField() const {
    for (Field f : EntryFields)
        if (entry_->control(f)->hasFocus())
            return f;
    return std::nullopt;
}

void TfrmMain::processEvents() {
    QCoreApplication::processEvents();
}

void TfrmMain::setMasterList(const std::vector<std::string>& calls) {
    // A key typed further takes calls out and keeps the rest in their order: only the
    // items between the first and the last that differ are replaced.
    if (static_cast<int>(masterCalls_.size()) != MasterLV_->count()) { // filled from elsewhere
        MasterLV_->clear();
        masterCalls_.clear();
    }
    const std::size_t was = masterCalls_.size();
    std::size_t head = 0;
    while (head < was && head < calls.size() && masterCalls_[head] == calls[head])
        ++head;
    std::size_t tail = 0;
    while (tail < was - head && tail < calls.size() - head &&
           masterCalls_[was - 1 - tail] == calls[calls.size() - 1 - tail])
        ++tail;
    if (head + tail < was)
        MasterLV_->model()->removeRows(static_cast<int>(head), static_cast<int>(was - tail - head));
    QStringList added;
    for (std::size_t i = head; i < calls.size() - tail; ++i)
        added.append(Q(calls[i]));
    if (!added.isEmpty())
        MasterLV_->insertItems(static_cast<int>(head), added);
    masterCalls_ = calls;
}

void TfrmMain::setButtonText(Button b, std::string_view text) {
    buttons_.at(b)->setText(Q(text));
}

void TfrmMain::setStatusPanel(int index, std::string_view text) {
    statusPanel(index)->setText(Q(text));
}

void TfrmMain::setMenuEnabled(MenuItem m, bool on) {
    actions_.at(m)->setEnabled(on && available_.contains(m));
}

void TfrmMain::setMenuChecked(MenuItem m, bool on) {
    actions_.at(m)->setChecked(on);
}
void TfrmMain::setMenuVisible(MenuItem m, bool on) {
    actions_.at(m)->setVisible(on);
}
void TfrmMain::setMenuCaption(MenuItem m, std::string_view c) {
    actions_.at(m)->setText(Q(c));
}
std::string TfrmMain::menuCaption(MenuItem m) const {
    return actions_.at(m)->text().toStdString();
}
bool TfrmMain::menuChecked(MenuItem m) const {
    return actions_.at(m)->isChecked();
}

void TfrmMain::setTabVisible(Tab t, bool on) {
    tabs_->setTabVisible(tabs_->indexOf(tabPages_.at(t)), on);
}

void TfrmMain::setTabCaption(Tab t, std::string_view caption) {
    tabs_->setTabText(tabs_->indexOf(tabPages_.at(t)), Q(caption));
}

void TfrmMain::setPanelVisible(Panel p, bool on) {
    panels_.at(p)->setVisible(on);
}
bool TfrmMain::panelVisible(Panel p) const {
    return !panels_.at(p)->isHidden();
}
void TfrmMain::setPanelEnabled(Panel p, bool on) {
    panels_.at(p)->setEnabled(on);
}
bool TfrmMain::isPanelEnabled(Panel p) const {
    return panels_.at(p)->isEnabled();
}

void TfrmMain::setEntryPanelAtTop(bool top) {
    centralLayout_->removeWidget(entry_);
    centralLayout_->insertWidget(top ? 0 : centralLayout_->count(), entry_);
}

void TfrmMain::setLabelText(Label l, std::string_view text) {
    labels_.at(l)->setText(Q(text));
}

QTimer& TfrmMain::timer(Timer t) {
    return const_cast<QTimer&>(static_cast<const TfrmMain*>(this)->timer(t));
}

const QTimer& TfrmMain::timer(Timer t) const {
    switch (t) {
    case Timer::Status:
        return statusTimer_;
    case Timer::SetValue:
        return setValueTimer_;
    case Timer::Rate:
        return rateTimer_;
    case Timer::AutoCQ:
        break;
    }
    return autoCQTimer_;
}

void TfrmMain::setTimerRunning(Timer t, bool on) {
    if (on)
        timer(t).start();
    else
        timer(t).stop();
}

bool TfrmMain::timerRunning(Timer t) const {
    return timer(t).isActive();
}

void TfrmMain::setActionListActive(ActionList l, bool on) {
    (l == ActionList::FunctionKeys ? functionKeyActions_ : otherActions_).setEnabled(on);
}

void TfrmMain::closeWindow() {
    close();
}

} // namespace tarvo
