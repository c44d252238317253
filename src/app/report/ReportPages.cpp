/*
 * Lays out a report, an HTML part before, a table of rows and an HTML part after, on A4 pages once
 * in the constructor, and paints any page on demand. Fonts and text documents are measured on one
 * fixed image device in tenths of a millimetre, and Paint scales from those units to whatever
 * device it draws on, so the printer, a PDF and the preview place text alike. LayOut fills pages_
 * with Page records (heading flag, row range, totals flag and position); Paint reads one record;
 * Print walks all of them on a paged device; WriteReportPdf runs Print through WritePdfFile.
 */
#include "report/ReportPages.h"

#include "report/PdfFile.h"
#include "reports/ReportPage.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Layout and painting work in tenths of a millimetre: fonts and text documents are sized on
// a device of that resolution, so that every device shows the same pages.
constexpr double Units = 10;
// GapMm separates the blocks on a page; PaddingMm insets the text from each cell edge.
constexpr double GapMm = 2;
constexpr double PaddingMm = 0.6;

// 10000 dots per metre is 10 dots per millimetre, so one pixel of this 1x1 image is 0.1 mm; it is
// built once and shared.
QPaintDevice& LayoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(Units * 1000));
        image.setDotsPerMeterY(static_cast<int>(Units * 1000));
        return image;
    }();
    return device;
}

QFont RowFont(bool bold) {
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    // The size is in pixels of the layout device, so a 3 mm font becomes 30 units.
    font.setPixelSize(static_cast<int>(std::lround(ReportRowFontMm * Units)));
    font.setBold(bold);
    return font;
}

std::unique_ptr<QTextDocument> Document(const std::string& html) {
    auto doc = std::make_unique<QTextDocument>();
    // The layout device is set before the HTML, so the text is laid out in report units and not in
    // screen pixels.
    doc->documentLayout()->setPaintDevice(&LayoutDevice());
    doc->setDocumentMargin(0);
    doc->setHtml(QString::fromStdString(html));
    doc->setTextWidth(ReportContentWidthMm * Units);
    return doc;
}

double HeightMm(const QTextDocument& doc) {
    // An empty document counts as zero height, so LayOut and Paint reserve no gap after it.
    return doc.isEmpty() ? 0 : doc.size().height() / Units;
}

// One line of cells, each cut at its column's edge rather than wrapped.
void PaintLine(QPainter& painter, const QFontMetricsF& metrics,
               const std::vector<TPlacedColumn>& columns, double top, const auto& textOf) {
    // Centres the text in the row: with a 50-unit row, ascent 30 and descent 8 the baseline lies
    // (50 + 30 - 8) / 2 = 36 units below the row's top.
    const double baseline =
        top + (ReportRowHeightMm * Units + metrics.ascent() - metrics.descent()) / 2;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const QString text = textOf(c);
        if (text.isEmpty())
            continue;
        const TPlacedColumn& col = columns[c];
        const double left = (col.LeftMm + PaddingMm) * Units;
        const double width = (col.WidthMm - 2 * PaddingMm) * Units;
        const double advance = metrics.horizontalAdvance(text);
        // Text as wide as the cell or wider always starts at the left edge; narrower text in a
        // 100-unit cell with a 60-unit advance starts 40 units in when right-aligned and 20 when
        // centred.
        const double x = advance >= width                    ? left
                         : col.Align == TReportAlign::Right  ? left + width - advance
                         : col.Align == TReportAlign::Center ? left + (width - advance) / 2
                                                             : left;
        if (advance <= width) {
            painter.drawText(QPointF(x, baseline), text);
            continue;
        }
        // save and restore keep this cell's clip from cutting the cells drawn after it.
        painter.save();
        painter.setClipRect(QRectF(left, top, width, ReportRowHeightMm * Units));
        painter.drawText(QPointF(x, baseline), text);
        painter.restore();
    }
}

} // namespace

// report_ is declared before before_ and after_, so it is already moved in when their documents
// are built from its HTML.
TReportPages::TReportPages(TReport report)
    : report_(std::move(report)), before_(Document(report_.BeforeHtml)),
      after_(Document(report_.AfterHtml)) {
    LayOut();
}

TReportPages::~TReportPages() = default;

// With no heading text, a 270 mm content height, 5 mm rows and the 2 mm gap, each page reserves 5
// + 1 = 6 mm for titles and fits floor((270 - 6) / 5) = 52 rows; rows continue on new pages until
// all are placed.
void TReportPages::LayOut() {
    const double titlesMm = ReportRowHeightMm + GapMm / 2;
    const double beforeMm = HeightMm(*before_);
    Page page{true, 0, 0, false, 0};
    double y = beforeMm > 0 ? beforeMm + GapMm : 0;
    int next = 0;
    for (;;) {
        y += titlesMm;
        const int fits =
            static_cast<int>(std::floor((ReportContentHeightMm - y) / ReportRowHeightMm));
        page.FirstRow = next;
        // A report without rows still gets one page with RowCount 0, and a page too full for any
        // row gets 0 rather than a negative count.
        page.RowCount = std::clamp(report_.RowCount - next, 0, std::max(fits, 0));
        next += page.RowCount;
        y += page.RowCount * ReportRowHeightMm;
        // The last row page stays unpushed in page, so the totals can be added to it below if they
        // fit.
        if (next >= report_.RowCount)
            break;
        pages_.push_back(page);
        // Every page after the first starts without a heading, at the top of the content area.
        page = Page{};
        y = 0;
    }
    const double afterMm = HeightMm(*after_);
    y += GapMm;
    // When the after part does not fit below the last rows, that page is closed and the totals go
    // on a page of their own.
    if (y + afterMm > ReportContentHeightMm) {
        pages_.push_back(page);
        page = Page{false, next, -1, false, 0}; // the totals alone, without titles
        y = 0;
    }
    page.Totals = true;
    page.TotalsTopMm = y;
    pages_.push_back(page);
}

std::pair<int, int> TReportPages::PageRows(int page) const {
    const Page& p = pages_.at(static_cast<std::size_t>(page));
    // A RowCount of 0 or -1 gives -1 and -2, so last - first + 1 counts zero rows.
    if (p.RowCount <= 0)
        return {-1, -2};
    return {p.FirstRow, p.FirstRow + p.RowCount - 1};
}

// Draws the column titles in bold, a rule under them, half a gap, and then the page's rows one row
// height apart.
void TReportPages::PaintRows(QPainter& painter, const Page& page, double topMm) const {
    const std::vector<TPlacedColumn>& columns = report_.Columns;
    painter.setPen(Qt::black);
    const QFont titleFont = RowFont(true);
    painter.setFont(titleFont);
    double top = topMm * Units;
    PaintLine(painter, QFontMetricsF(titleFont, &LayoutDevice()), columns, top,
              [&](std::size_t c) { return QString::fromStdString(columns[c].Title); });
    top += ReportRowHeightMm * Units;
    painter.drawLine(QPointF(0, top), QPointF(ReportContentWidthMm * Units, top));
    top += GapMm / 2 * Units;

    const QFont rowFont = RowFont(false);
    painter.setFont(rowFont);
    const QFontMetricsF metrics(rowFont, &LayoutDevice());
    for (int r = page.FirstRow; r < page.FirstRow + page.RowCount; ++r) {
        PaintLine(painter, metrics, columns, top,
                  [&](std::size_t c) { return QString::fromStdString(report_.Cell(r, c)); });
        top += ReportRowHeightMm * Units;
    }
}

// Scaling first makes all later coordinates report units: a device with 11.81 units per mm gets a
// factor of 1.181, and the margin is then applied in report units.
void TReportPages::Paint(QPainter& painter, int index, double unitsPerMm) const {
    const Page& page = pages_.at(static_cast<std::size_t>(index));
    painter.save();
    painter.scale(unitsPerMm / Units, unitsPerMm / Units);
    painter.translate(ReportMarginMm * Units, ReportMarginMm * Units);
    double y = 0;
    // Only the heading page draws the before part, and its rows start below it and one gap
    // further.
    if (page.Heading) {
        before_->drawContents(&painter);
        const double beforeMm = HeightMm(*before_);
        y = beforeMm > 0 ? beforeMm + GapMm : 0;
    }
    // A page with RowCount 0 still shows the titles; only the totals-only page, with -1, skips
    // them.
    if (page.RowCount >= 0)
        PaintRows(painter, page, y);
    if (page.Totals) {
        // The translation is from the content corner, since PaintRows moves nothing, so
        // TotalsTopMm from LayOut places the totals.
        painter.translate(0, page.TotalsTopMm * Units);
        after_->drawContents(&painter);
    }
    painter.restore();
}

bool TReportPages::Print(QPagedPaintDevice& device) const {
    // The device's own margins are zero because Paint adds ReportMarginMm itself.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Dots per inch divided by 25.4 gives the device's units per millimetre for Paint.
    const double unitsPerMm = device.logicalDpiX() / 25.4;
    for (int page = 0; page < PageCount(); ++page) {
        // A new page is started only between pages, never before the first.
        if (page > 0 && !device.newPage())
            return false;
        Paint(painter, page, unitsPerMm);
    }
    return painter.end();
}

QImage TReportPages::PageImage(int page, double pixelsPerMm) const {
    // The picture is the whole paper, margins included: a 210 mm width at 4 pixels per mm gives
    // 840 pixels.
    QImage image(static_cast<int>(std::lround(ReportPageWidthMm * pixelsPerMm)),
                 static_cast<int>(std::lround(ReportPageHeightMm * pixelsPerMm)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Paint(painter, page, pixelsPerMm);
    return image;
}

std::string WriteReportPdf(const TReportPages& pages, const std::filesystem::path& target) {
    return WritePdfFile(target, "Tarvo Rapport",
                        [&pages](QPagedPaintDevice& pdf) { return pages.Print(pdf); });
}

} // namespace tarvo
