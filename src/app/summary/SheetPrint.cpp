#include "summary/SheetPrint.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// 13 pixels on a 96 dpi screen, the size the rich-text box prints at.
constexpr double PrintPointSize = 13.0 * 72.0 / 96.0;

bool IsBlankLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// Whether the font the name resolves to sets every character in the same width.
bool SetsInColumns(const QFont& font) {
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('i')) ==
           metrics.horizontalAdvance(QLatin1Char('M'));
}

} // namespace

QFont SheetFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    if (!SetsInColumns(font))
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

std::optional<int> PaintSheet(QPagedPaintDevice& device, std::vector<std::string> lines) {
    while (!lines.empty() && IsBlankLine(lines.back()))
        lines.pop_back();
    device.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    QPainter painter;
    if (!painter.begin(&device))
        return std::nullopt;
    QFont font = SheetFont();
    font.setPointSizeF(PrintPointSize);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    // The painter stands at the top left of the print area, the page less its margins.
    const QRectF area(0, 0, device.width(), device.height());
    painter.setClipRect(area);
    const int perPage =
        std::max(1, static_cast<int>(std::floor(area.height() / metrics.lineSpacing())));
    int pages = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int onPage = static_cast<int>(i) % perPage;
        if (i > 0 && onPage == 0) {
            device.newPage();
            ++pages;
        }
        painter.drawText(QPointF(0, onPage * metrics.lineSpacing() + metrics.ascent()),
                         QString::fromStdString(lines[i]));
    }
    painter.end();
    return pages;
}

} // namespace tarvo
