/*
 * The quick-help window: a column of topic buttons beside a text browser that shows local HTML
 * help files. THelp, built with this window as its HelpView, chooses the file and caption and
 * calls back showHelpFile and setCaption. The window itself only displays and prints.
 */
#include "utilities/TfrmHelp.h"

#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tarvo {

TfrmHelp::TfrmHelp(Dialogs& dialogs, std::filesystem::path helpFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      logic_(*this, dialogs, std::move(helpFolder)) {
    setObjectName("frmHelp");
    setWindowTitle(QStringLiteral("Snabbhjälp"));
    auto* layout = new QHBoxLayout(this);
    auto* buttons = new QVBoxLayout;
    const auto addButton = [&](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(name);
        buttons->addWidget(button);
        return button;
    };
    // Each button captures its own topic by value, so every click loads that topic through THelp.
    for (const HelpButtonDef& b : HelpButtons)
        connect(addButton(b.name, b.caption), &QPushButton::clicked, this,
                [this, topic = b.topic] { logic_.LoadHelp(topic); });
    connect(addButton("btnPrint", "Skriv &Ut"), &QPushButton::clicked, this,
            [this] { btnPrintClick(); });
    connect(addButton("btnClose", "&Stäng"), &QPushButton::clicked, this, &QWidget::close);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    edHelp_ = new QTextBrowser(this);
    edHelp_->setObjectName("edHelp");
    edHelp_->setAccessibleName(QStringLiteral("Hjälptext"));
    // Links between the help files stay here; those to the web open in the browser.
    edHelp_->setOpenExternalLinks(true);
    layout->addWidget(edHelp_, 1);
    resize(760, 560);

    // The default print step is a modal print dialog. askPrinter is public, and assigning it
    // replaces that dialog.
    askPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

void TfrmHelp::FormShow() {
    show();
    raise();
    activateWindow();
    // The window is on screen and in front before THelp loads its first text into it.
    logic_.FormShow();
}

void TfrmHelp::showHelpFile(const std::filesystem::path& file) {
    edHelp_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    // reload reads the current source again, so the text shows the file as it now stands on disk.
    edHelp_->reload();
}

void TfrmHelp::setCaption(std::string_view caption) {
    setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TfrmHelp::btnPrintClick() {
    QPrinter printer;
    printer.setDocName(QString::fromStdString(shownFile().string()));
    // A cancelled dialog prints nothing.
    if (!askPrinter(printer))
        return;
    // Prints the browser's whole document, not only the part that is visible.
    edHelp_->print(&printer);
}

} // namespace tarvo
