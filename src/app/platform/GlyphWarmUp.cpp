#include "platform/GlyphWarmUp.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace tarvo {

namespace {

// What a log's values are written in: callsigns, locators, numbers, times and dates.
const QString LogCharacters = QStringLiteral("0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ/-:.,?");

} // namespace

std::vector<QFont> FontsWithin(const QWidget& widget) {
    std::vector<QFont> fonts{widget.font()};
    for (const QWidget* child : widget.findChildren<QWidget*>())
        if (std::ranges::find(fonts, child->font()) == fonts.end())
            fonts.push_back(child->font());
    return fonts;
}

void WarmUpGlyphs(const std::vector<QFont>& fonts) {
    // Opaque, as a window's picture is: its glyphs are cached in the same form.
    QImage canvas(16, 16, QImage::Format_RGB32);
    QPainter painter(&canvas);
    for (const QFont& font : fonts) {
        painter.setFont(font);
        // A glyph is rasterised for each quarter pixel it may start at.
        for (const qreal x : {0.0, 0.25, 0.5, 0.75})
            painter.drawText(QPointF(x, 12), LogCharacters);
    }
}

} // namespace tarvo
