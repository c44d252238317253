/*
 * Turns the program's dialog requests (message boxes, a date choice, open and save file pickers)
 * into modal Qt dialogs. Each method builds its dialog on the stack, parents it through
 * DialogParent, runs exec() and maps the outcome back to the program's own types: a DlgResult, or
 * an optional string that is empty when the operator cancels. Filter strings in the
 * "name|pattern|name|pattern" form go through QtNameFilters, so the open and save pickers show the
 * same entries. All text passes through Q, which reads each string_view as UTF-8 with its own
 * length.
 */
#include "platform/QtDialogs.h"

#include "state/Version.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Uses the view's size rather than a terminating null, so a view into a larger buffer converts
// only its own characters; an empty view gives an empty QString.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Confirmation falls out of the switch to the question icon, and so does any value the switch does
// not list.
QMessageBox::Icon IconOf(DlgKind kind) {
    switch (kind) {
    case DlgKind::Information:
        return QMessageBox::Information;
    case DlgKind::Warning:
        return QMessageBox::Warning;
    case DlgKind::Error:
        return QMessageBox::Critical;
    case DlgKind::Confirmation:
        break;
    }
    return QMessageBox::Question;
}

// YesNo falls out of the switch to Yes and No, as does any value the switch does not list.
QMessageBox::StandardButtons ButtonsOf(DlgButtons buttons) {
    switch (buttons) {
    case DlgButtons::Ok:
        return QMessageBox::Ok;
    case DlgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case DlgButtons::YesCancel:
        return QMessageBox::Yes | QMessageBox::Cancel;
    case DlgButtons::YesNoNoToAll:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll;
    case DlgButtons::YesNo:
        break;
    }
    return QMessageBox::Yes | QMessageBox::No;
}

} // namespace

// "Cabrillo|*.log|Tarvo Binär loggfil|*.bin" as Qt lists it: one entry per name and
// pattern, "Cabrillo (*.log)", patterns apart by blanks where Windows puts ";". A name
// that already shows its pattern, "Tarvo Binär Loggfil (*.bin)", keeps it once.
QStringList QtNameFilters(std::string_view filter) {
    // Even indices are names and odd indices patterns: "Cabrillo|*.log|Text" splits into three
    // parts, i = 0 gives "Cabrillo (*.log)", and i = 2 finds no pattern, so "Text" is kept bare.
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString name = parts.at(i).trimmed();
        QString pattern = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QString();
        // "*.log;*.txt" becomes "*.log *.txt", because Qt separates the patterns of one entry by
        // blanks.
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString shown = " (" + pattern + ")";
        entries << (pattern.isEmpty() || name.endsWith(shown) ? name : name + shown);
    }
    return entries;
}

// activeWindow is null while no window of the application has focus, and then the stored parent_
// is used; that may itself be null, which gives a top-level dialog.
QWidget* QtDialogs::DialogParent() const {
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active : parent_;
}

std::optional<std::string> QtDialogs::chooseDate(std::string_view title, std::string_view text,
                                                 std::string_view date, std::string_view ok,
                                                 std::string_view cancel) {
    // The dialog lives on the stack, and the layout, label, calendar and buttons made with new
    // below are its children, so they are deleted with it when the method returns.
    QDialog dialog(DialogParent());
    dialog.setWindowTitle(Q(title));
    auto* layout = new QVBoxLayout(&dialog);
    QString body = Q(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* label = new QLabel(body, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* calendar = new QCalendarWidget(&dialog);
    // The date is read as ISO yyyy-MM-dd; an empty or unreadable string is invalid, which leaves
    // the calendar on its own default selection.
    const QDate shown = QDate::fromString(Q(date), Qt::ISODate);
    if (shown.isValid())
        calendar->setSelectedDate(shown);
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(&dialog);
    QObject::connect(buttons->addButton(Q(ok), QDialogButtonBox::AcceptRole), &QPushButton::clicked,
                     &dialog, &QDialog::accept);
    // With an empty cancel text only the OK button is shown, but closing the dialog still rejects
    // it and yields nullopt.
    if (!cancel.empty())
        QObject::connect(buttons->addButton(Q(cancel), QDialogButtonBox::RejectRole),
                         &QPushButton::clicked, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The chosen date comes back in the same ISO form the method accepts, so a caller can pass it
    // straight back in.
    return calendar->selectedDate().toString(Qt::ISODate).toStdString();
}

std::optional<std::string> QtDialogs::openFileName(const std::filesystem::path& folder,
                                                   std::string_view filter, std::string_view title,
                                                   int filterIndex) {
    QFileDialog dialog(DialogParent(), Q(title), QString::fromStdString(folder.string()));
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; 0 or a value past the list leaves Qt's own choice of filter.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    // A dialog accepted with no file selected is treated like a cancel, so front() is only reached
    // on a non-empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtDialogs::saveFileName(const std::filesystem::path& folder,
                                                   std::string_view filter,
                                                   std::string_view defaultSuffix,
                                                   std::string_view title,
                                                   std::string_view proposal) {
    QFileDialog dialog(DialogParent(), Q(title), QString::fromStdString(folder.string()));
    dialog.setNameFilters(QtNameFilters(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt appends this suffix when the typed name has none; an empty view sets none.
    dialog.setDefaultSuffix(Q(defaultSuffix));
    // A proposal fills in the file name field; without one the field stays empty in the given
    // folder.
    if (!proposal.empty())
        dialog.selectFile(Q(proposal));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

DlgResult QtDialogs::message(std::string_view text, DlgKind kind, DlgButtons buttons,
                             std::string_view title) {
    // The program's texts break lines with CR LF; Qt wants LF alone.
    QString body = Q(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // An empty title falls back to the program's title AppTitle.
    QMessageBox box(IconOf(kind), title.empty() ? Q(AppTitle) : Q(title), body, ButtonsOf(buttons),
                    DialogParent());
    // Cancel, and any button value not listed, such as the one returned when the box is closed
    // without a choice, maps to DlgResult::Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return DlgResult::Ok;
    case QMessageBox::Yes:
        return DlgResult::Yes;
    case QMessageBox::No:
        return DlgResult::No;
    case QMessageBox::NoToAll:
        return DlgResult::NoToAll;
    default:
        return DlgResult::Cancel;
    }
}

} // namespace tarvo
