/*
 * The summary window: an editable plain-text box holding the sheet, with five buttons beneath it.
 * It serves as TSummary's SummaryView, and TSummary fills and reads the box through setSheetLines
 * and sheetText. Showing the window and closing it are reported to that logic. Every button except
 * printing calls the logic directly, so setLogic must be called before those buttons are clicked.
 */
#include "summary/TfrmSummary.h"

#include "summary/SheetPrint.h"
#include "summary/SummaryFiles.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TfrmSummary::TfrmSummary(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs) {
    setObjectName("frmSummary");
    setWindowTitle(Q(SummaryCaption));
    resize(744, 563);
    auto* layout = new QVBoxLayout(this);
    M1 = new QPlainTextEdit(this);
    M1->setObjectName("M1");
    M1->setAccessibleName(QStringLiteral("Sammanställning"));
    M1->setFont(SheetFont());
    // The sheet stands in columns: a long line scrolls rather than wraps.
    M1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(M1, 1);
    auto* panel = new QHBoxLayout;
    // Left to right as the form has them; sButton5 stands before sButton4.
    const std::pair<int, const char*> defs[] = {{1, "&Utskrift till skrivare"},
                                                {2, "&Utskrift till &Textfil"},
                                                {3, "&Utskrift till &HTM fil"},
                                                {5, "&E-Posta"},
                                                {4, "&Stäng"}};
    // buttons_ is indexed by button number less one, so it keeps numeric order whatever order the
    // panel shows the buttons in.
    buttons_.resize(5);
    for (const auto& [number, caption] : defs) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QStringLiteral("sButton%1").arg(number));
        buttons_[static_cast<std::size_t>(number - 1)] = b;
        panel->addWidget(b);
    }
    layout->addLayout(panel);
    connect(button(1), &QPushButton::clicked, this, [this] { sButton1Click(); });
    connect(button(2), &QPushButton::clicked, this, [this] { logic_->sButton2Click(); });
    connect(button(3), &QPushButton::clicked, this, [this] { logic_->sButton3Click(); });
    connect(button(5), &QPushButton::clicked, this, [this] { logic_->sButton5Click(); });
    connect(button(4), &QPushButton::clicked, this, [this] { logic_->sButton4Click(); });
}

QPushButton* TfrmSummary::button(int number) const {
    // at throws std::out_of_range for a number outside 1 to 5.
    return buttons_.at(static_cast<std::size_t>(number - 1));
}

bool TfrmSummary::printTo(QPrinter& printer) {
    // Prints whatever M1 holds at this moment, so the operator's edits reach the paper. The result
    // is false only when PaintSheet could not begin drawing.
    return PaintSheet(printer, SheetLines(sheetText())).has_value();
}

void TfrmSummary::sButton1Click() {
    // Only the system's default printer is used, and no print dialog is shown.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        dialogs_.message(NoPrinter, DlgKind::Error, DlgButtons::Ok);
        return;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // A printer that cannot start painting gets the same message as having no printer at all.
    if (!printTo(printer))
        dialogs_.message(NoPrinter, DlgKind::Error, DlgButtons::Ok);
}

bool TfrmSummary::isSheetShown() const {
    return isVisible();
}

void TfrmSummary::showSheet() {
    show();
    raiseSheet();
}

void TfrmSummary::raiseSheet() {
    raise();
    activateWindow();
}

void TfrmSummary::closeSheet() {
    close();
}

void TfrmSummary::setSheetLines(const std::vector<std::string>& lines) {
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        text.append(QString::fromStdString(line));
    // The box is left editable, so the operator can change the sheet before printing it.
    M1->setReadOnly(false);
    // Joining with '\n' shows n lines as n lines, with no extra empty line at the end.
    M1->setPlainText(text.join(QLatin1Char('\n')));
}

std::string TfrmSummary::sheetText() const {
    return M1->toPlainText().toStdString();
}

void TfrmSummary::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows that the window system makes by itself, such as restoring from minimized, are
    // spontaneous and leave the sheet as it is. Only shows the program asks for make the logic
    // rebuild the sheet.
    if (!event->spontaneous() && logic_ != nullptr)
        logic_->FormShow();
}

void TfrmSummary::closeEvent(QCloseEvent* event) {
    if (logic_ != nullptr)
        logic_->FormCloseQuery();
    // The close always goes ahead once the logic has been told.
    event->accept();
}

} // namespace tarvo
