/*
 * A modal preview dialog for a TReport: showPreview stores the report and runs the dialog, the
 * first show lays it out into a TReportPages, and the buttons page through it, zoom it, print it
 * on the default printer or write it to a PDF that openFile then opens. The laid-out pages live
 * only while the dialog is up: finished releases them and disables the button groups, and
 * showPreview drops the report once exec returns. Page images are drawn at the screen's pixels per
 * millimetre times the zoom percent, and the mouse wheel only scrolls the page.
 */
#include "export/TfrmRaveReport.h"

#include "reports/ReportPage.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Zoom is a percent of actual size, changed in steps of 10 and held between 10 and 400.
constexpr int ZoomStep = 10;
constexpr int MinZoom = 10;
constexpr int MaxZoom = 400;
// Pixels the scroll bar moves per wheel event, whatever the size of the wheel's delta.
constexpr int WheelStep = 15;

} // namespace

TfrmRaveReport::TfrmRaveReport(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    setObjectName("frmRaveReport");
    setWindowTitle(QStringLiteral("Tarvo - Loggutskrift"));
    setModal(true);
    resize(790, 680);
    // openFile is a public member that can be replaced; by default the file is handed to the
    // desktop's handler for its type.
    openFile = [](const std::filesystem::path& file) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    };

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Granskning av utskrift"), this));
    Button1_ = new QLabel(QStringLiteral("Klicka här för att öppna förhandsgranskning"), this);
    Button1_->setObjectName("Button1");
    Button1_->hide();
    left->addWidget(Button1_);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("ScrollBox1");
    scroll_->setAccessibleName(QStringLiteral("Granskning av utskrift"));
    // A page smaller than the view is centred across and kept at the top.
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new QLabel(scroll_);
    pageView_->setAccessibleName(QStringLiteral("Sida"));
    scroll_->setWidget(pageView_);
    // Wheel events arrive at the viewport, so the filter there catches them before the scroll area
    // scrolls.
    scroll_->viewport()->installEventFilter(this);
    left->addWidget(scroll_, 1);
    left->addWidget(new QLabel(QStringLiteral("Scrolla med mushjul"), this));
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    const auto group = [&](const char* name, const char* title) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        box->setObjectName(name);
        box->setLayout(new QVBoxLayout);
        // Every group starts disabled until Render has pages for its buttons to act on.
        box->setEnabled(false);
        right->addWidget(box);
        groups_.push_back(box);
        return box;
    };
    QGroupBox* info = group("GroupBox1", "Utskrift && sidinfo...");
    AddButton(info, "Button4", "Aktuell sida");
    AddButton(info, "Button13", "Antal sidor");
    AddButton(info, "Button6", "Skriv ut");
    QGroupBox* go = group("GroupBox2", "Gå till sida ...");
    AddButton(go, "Button8", "Första");
    AddButton(go, "Button7", "Föregående");
    AddButton(go, "Button5", "Nästa");
    AddButton(go, "Button9", "Sista");
    QGroupBox* zoom = group("GroupBox3", "Zooma...");
    AddButton(zoom, "Button2", "Zooma in");
    AddButton(zoom, "Button3", "Zooma ut");
    AddButton(zoom, "Button10", "Till sidbredd");
    AddButton(zoom, "Button11", "Till sidhöjd");
    AddButton(zoom, "Button12", "Aktuell storlek");
    QGroupBox* exports = group("GroupBox4", "Exportera till ...");
    // HTML and RTF are disabled on their own, so enabling their group in Render leaves them off.
    AddButton(exports, "btnHTML", "HTML")->setEnabled(false);
    AddButton(exports, "btnPDF", "PDF");
    AddButton(exports, "btnRTF", "RTF")->setEnabled(false);
    right->addStretch(1);
    QPushButton* closeButton = AddButton(this, "sBitBtn1", "&Stäng");
    right->addWidget(closeButton);
    layout->addLayout(right);

    // buttons_.at throws for a name that AddButton never registered.
    const auto on = [this](const char* name, auto&& action) {
        connect(buttons_.at(name), &QPushButton::clicked, this, action);
    };
    on("Button4", [this] {
        // page_ is zero-based, so the message shows it plus one.
        dialogs_.message("Aktuell sidnummer : " + std::to_string(page_ + 1), DlgKind::Information,
                         DlgButtons::Ok);
    });
    on("Button13", [this] {
        dialogs_.message("Antal sidor : " + std::to_string(pageCount()), DlgKind::Information,
                         DlgButtons::Ok);
    });
    on("Button6", [this] { Button6Click(); });
    on("Button8", [this] { ShowPage(0); });
    // ShowPage clamps the number, so Previous on the first page and Next on the last just redraw
    // the same page.
    on("Button7", [this] { ShowPage(page_ - 1); });
    on("Button5", [this] { ShowPage(page_ + 1); });
    on("Button9", [this] { ShowPage(pageCount() - 1); });
    on("Button2", [this] { SetZoom(zoom_ + ZoomStep); });
    on("Button3", [this] { SetZoom(zoom_ - ZoomStep); });
    on("Button10", [this] {
        // Fit to width is the view's pixels over the page's width in screen pixels, as a percent:
        // a 600-pixel view and a page 210 mm wide at 96 dpi (about 794 pixels) give 75.
        SetZoom(static_cast<int>(scroll_->viewport()->width() * 100 /
                                 (ReportPageWidthMm * ScreenPixelsPerMm())));
    });
    on("Button11", [this] {
        SetZoom(static_cast<int>(scroll_->viewport()->height() * 100 /
                                 (ReportPageHeightMm * ScreenPixelsPerMm())));
    });
    on("Button12", [this] { SetZoom(100); });
    on("btnPDF", [this] { btnPDFClick(); });
    on("sBitBtn1", [this] { close(); });
    // However the window closes, the pages go with it.
    connect(this, &QDialog::finished, this, [this] { Release(); });
}

TfrmRaveReport::~TfrmRaveReport() = default;

QPushButton* TfrmRaveReport::AddButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    if (parent->layout() != nullptr)
        parent->layout()->addWidget(button);
    buttons_[name] = button;
    return button;
}

QPushButton* TfrmRaveReport::button(const char* name) const {
    return buttons_.at(name);
}

int TfrmRaveReport::pageCount() const {
    return pages_ ? pages_->PageCount() : 0;
}

void TfrmRaveReport::showPreview(const TReport& report) {
    report_ = report;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // exec blocks until the dialog closes; by then finished has released the pages, and the report
    // is dropped after it.
    exec();
    report_.reset();
}

void TfrmRaveReport::showEvent(QShowEvent* event) {
    // Render runs after the base show on every show; its own guard keeps a second show from laying
    // out again.
    QDialog::showEvent(event);
    Render();
}

// The report is laid out once per showing; paging and zooming only paint its pages.
void TfrmRaveReport::Render() {
    // With no report, or with pages already made, nothing happens; Release resets pages_ so the
    // next showing lays out afresh.
    if (!report_ || pages_)
        return;
    pages_ = std::make_unique<TReportPages>(*report_);
    // Each showing starts on the first page at 100 percent.
    page_ = 0;
    zoom_ = 100;
    ShowPage(0);
    for (QGroupBox* box : groups_)
        box->setEnabled(true);
    // Button1 is hidden, so its enabled state only mirrors whether pages exist.
    Button1_->setEnabled(false);
}

void TfrmRaveReport::Release() {
    pages_.reset();
    pageView_->clear();
    for (QGroupBox* box : groups_)
        box->setEnabled(false);
    Button1_->setEnabled(true);
}

double TfrmRaveReport::ScreenPixelsPerMm() const {
    // Dots per inch over 25.4 mm per inch: 96 dpi gives about 3.78 pixels per millimetre.
    return logicalDpiX() / 25.4;
}

void TfrmRaveReport::ShowPage(int page) {
    if (!pages_)
        return;
    // The number is held inside the document, so page_ always names a page that PageImage can
    // draw.
    page_ = std::clamp(page, 0, pages_->PageCount() - 1);
    // The scale is pixels per millimetre: at 96 dpi and 150 percent it is about 5.67.
    const QImage image = pages_->PageImage(page_, ScreenPixelsPerMm() * zoom_ / 100);
    pageView_->setPixmap(QPixmap::fromImage(image));
    // The label takes the image's size so the scroll area's ranges match the page.
    pageView_->resize(image.size());
}

void TfrmRaveReport::SetZoom(int zoom) {
    zoom_ = std::clamp(zoom, MinZoom, MaxZoom);
    ShowPage(page_);
}

void TfrmRaveReport::Button6Click() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    bool printed = false;
    // No default printer, no pages and a false return from Print all lead to the same warning.
    if (!info.isNull() && pages_) {
        QPrinter printer(info, QPrinter::HighResolution);
        // A full page puts the coordinate origin at the paper's corner rather than inside the
        // printer's margins.
        printer.setFullPage(true);
        printer.setDocName(QStringLiteral("Tarvo Rapport"));
        printed = pages_->Print(printer);
    }
    if (!printed)
        dialogs_.message("Ingen skrivare installerad...", DlgKind::Warning, DlgButtons::Ok);
}

void TfrmRaveReport::btnPDFClick() {
    if (!pages_)
        return;
    std::error_code ec;
    // If current_path fails, ec is set and the path is empty, so the file name alone is used.
    const std::filesystem::path target = std::filesystem::current_path(ec) / ReportPdfFileName;
    // WriteReportPdf reports failure as a non-empty message, which is shown as an error, and the
    // file is then not opened.
    if (const std::string error = WriteReportPdf(*pages_, target); !error.empty()) {
        dialogs_.message(error, DlgKind::Error, DlgButtons::Ok);
        return;
    }
    openFile(target);
}

bool TfrmRaveReport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        QScrollBar* bar = scroll_->verticalScrollBar();
        // Only the sign of the delta counts: down scrolls the page down by WheelStep, up scrolls
        // it up, zero leaves it; returning true keeps the scroll area from scrolling by its own
        // step as well.
        bar->setValue(bar->value() + (delta < 0 ? WheelStep : delta > 0 ? -WheelStep : 0));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo
