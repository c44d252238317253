#include "utilities/TfrmHelp.h"

#include "state/Version.h"

#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* FirstHelp = "Help.html";

struct HelpButton {
    const char* name;
    const char* caption;
    const char* file;
};

constexpr HelpButton HelpButtons[] = {
    {"btnStart", "Att komma igång", "Help.html"},
    {"btnVerktyg", "Verktyg", "Verktyg.html"},
    {"btnSimulator", "QSO Simulator", "MorseRunner.html"},
};

} // namespace

TfrmHelp::TfrmHelp(Dialogs& dialogs, std::filesystem::path helpFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), dialogs_(dialogs),
      folder_(std::move(helpFolder)) {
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
    for (const HelpButton& b : HelpButtons)
        connect(addButton(b.name, b.caption), &QPushButton::clicked, this,
                [this, file = b.file] { LoadHelp(file); });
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

    askPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

void TfrmHelp::FormShow() {
    show();
    raise();
    activateWindow();
    LoadHelp(FirstHelp);
}

void TfrmHelp::LoadHelp(const char* fileName) {
    const std::filesystem::path file = folder_ / fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        dialogs_.message("Hjälpfil finns inte på sin plats!", DlgKind::Error, DlgButtons::Ok);
        return;
    }
    edHelp_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    edHelp_->reload();
    shown_ = file;
    setWindowTitle("Tarvo " + QString::fromUtf8(VersionText.data(), VersionText.size()));
}

void TfrmHelp::btnPrintClick() {
    QPrinter printer;
    printer.setDocName(QString::fromStdString(shown_.string()));
    if (!askPrinter(printer))
        return;
    edHelp_->print(&printer);
}

} // namespace tarvo
