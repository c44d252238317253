/*
 * Shows a modal dialog that asks for the traffic mode and the date of a manually entered MT log,
 * prefilled from the given values, and returns the choice, or nothing on Cancel.
 */
#include "session/ManualEntryDialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvo {

std::optional<std::pair<std::string, std::string>>
AskMtManualEntry(QWidget* parent, std::string_view mode, std::string_view date) {
    QDialog dialog(parent);
    dialog.setObjectName("ManInm");
    dialog.setWindowTitle(QStringLiteral("Manuell inmatning av MT Logg"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Trafiksätt"), &dialog));
    auto* modes = new QComboBox(&dialog);
    modes->addItems({"CW", "PH", "SSB", "FM", "DIG"});
    // The combo box is not editable, so a mode that is not in the list leaves the first item, CW,
    // selected.
    modes->setCurrentText(QString::fromUtf8(mode.data(), static_cast<qsizetype>(mode.size())));
    layout->addWidget(modes);
    auto* calendar = new QCalendarWidget(&dialog);
    // The date is read as ISO text of the form YYYY-MM-DD; an empty or unparsable one leaves the
    // calendar at its default date.
    const QDate shown = QDate::fromString(
        QString::fromUtf8(date.data(), static_cast<qsizetype>(date.size())), Qt::ISODate);
    if (shown.isValid())
        calendar->setSelectedDate(shown);
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog is local and owns its widgets, which are read below before it goes out of scope.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Returns the mode as shown and the selected date, again as ISO text.
    return std::pair{modes->currentText().toStdString(),
                     calendar->selectedDate().toString(Qt::ISODate).toStdString()};
}

} // namespace tarvo
