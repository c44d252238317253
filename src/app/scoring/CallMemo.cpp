/*
 * A read-only text view for plain lines: paragraphs_ holds the text, LayOut wraps it into visual
 * lines_ by width using cached character advances, and the vertical scroll bar's value is the
 * index of the first shown line. The selection is two places, anchor_ and cursor_, each a
 * paragraph and an offset, set by the mouse or by select-all, and painted line by line by clamping
 * it to each line's range. Every change of text, size or font ends in LayOut, which rewraps
 * everything, resets the scroll range and repaints; after a font change MeasureFont must run
 * before it.
 */
#include "scoring/CallMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tarvo {

TCallMemo::TCallMemo(QWidget* parent) : QAbstractScrollArea(parent) {
    // A scroll bar that is always shown keeps the viewport's width fixed, so wrapping does not
    // change when the text starts to need scrolling; lines wrap, so there is no horizontal bar.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    MeasureFont();
}

void TCallMemo::clear() {
    paragraphs_.clear();
    // Both places go back to the start, so no selection refers to removed text.
    anchor_ = cursor_ = {};
    LayOut();
    verticalScrollBar()->setValue(0);
}

// As in a plain-text editor, a memo scrolled to its end stays at its end.
void TCallMemo::appendPlainText(const QString& line) {
    QScrollBar* bar = verticalScrollBar();
    // The end is judged before the new lines are laid out, because LayOut raises the maximum.
    const bool atEnd = bar->value() == bar->maximum();
    // A line that holds '\n' adds one paragraph per part.
    paragraphs_.append(line.split(QLatin1Char('\n')));
    LayOut();
    if (atEnd)
        bar->setValue(bar->maximum());
}

QString TCallMemo::toPlainText() const {
    return paragraphs_.join(QLatin1Char('\n'));
}

void TCallMemo::selectAll() {
    anchor_ = {};
    // Selects from the very start to the end of the last paragraph; with no text both places stay
    // at the start.
    cursor_ = paragraphs_.isEmpty() ? TPlace{}
                                    : TPlace{static_cast<int>(paragraphs_.size()) - 1,
                                             static_cast<int>(paragraphs_.back().size())};
    viewport()->update();
}

QString TCallMemo::selectedText() const {
    // The anchor can lie after the cursor when the mouse drags backwards, so the two are put in
    // order first.
    return TextBetween(std::min(anchor_, cursor_), std::max(anchor_, cursor_));
}

void TCallMemo::copy() const {
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// The text as wrapped on screen, one string per visual line.
QStringList TCallMemo::visualLines() const {
    QStringList shown;
    for (const TLine& line : lines_)
        shown.append(paragraphs_[line.Paragraph].mid(line.Start, line.Length));
    return shown;
}

QFont TCallMemo::ShownFont() const {
    // Advances add up to what is drawn only without shaping and kerning; callsigns need
    // neither.
    QFont shown = font();
    shown.setStyleStrategy(QFont::PreferNoShaping);
    shown.setKerning(false);
    return shown;
}

void TCallMemo::MeasureFont() {
    const QFontMetricsF metrics(ShownFont());
    // Advances are cached for the code units below the table's size; Advance measures any other
    // character on each call.
    for (std::size_t c = 0; c < latin1_.size(); ++c)
        latin1_[c] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
    ascent_ = metrics.ascent();
    lineHeight_ = metrics.height();
}

qreal TCallMemo::Advance(QChar c) const {
    if (c.unicode() < latin1_.size())
        return latin1_[c.unicode()];
    return QFontMetricsF(ShownFont()).horizontalAdvance(c);
}

qreal TCallMemo::Width(QStringView text) const {
    qreal width = 0;
    for (QChar c : text)
        width += Advance(c);
    return width;
}

// At least 1, so the divisions in UpdateScrollRange and PlaceAt never divide by zero.
qreal TCallMemo::LineHeight() const {
    return std::max<qreal>(lineHeight_, 1);
}

void TCallMemo::LayOut() {
    lines_.clear();
    for (int p = 0; p < paragraphs_.size(); ++p)
        WrapParagraph(p);
    UpdateScrollRange();
    viewport()->update();
}

// Breaks after the spaces that follow a word, where the next word would pass the right
// margin; spaces at a line's end hang past it. A word longer than a whole line is broken
// where the line is full.
void TCallMemo::WrapParagraph(int paragraph) {
    const QString& text = paragraphs_[paragraph];
    // At least 1 pixel, so even a viewport narrower than the margins still lays out each
    // character.
    const qreal room = std::max<qreal>(viewport()->width() - 2 * Margin, 1);
    const int size = static_cast<int>(text.size());
    int start = 0;
    qreal used = 0;
    const auto breakAt = [&](int at) {
        lines_.push_back({paragraph, start, at - start});
        start = at;
        used = 0;
    };
    // With 100 pixels of room, "SM5ABC DL1XYZ" at 60 pixels a word and 5 for the space: the first
    // word and space use 65, the second would reach 125, so the line breaks before it and the
    // space hangs at the first line's end.
    for (int word = 0; word < size;) {
        int end = word;
        qreal wordWidth = 0;
        for (; end < size && text[end] != QLatin1Char(' '); ++end)
            wordWidth += Advance(text[end]);
        // start < word keeps a paragraph from opening with an empty line when its first word is
        // too wide.
        if (used + wordWidth > room && start < word)
            breakAt(word);
        if (wordWidth > room) {
            for (int c = word; c < end; ++c) {
                const qreal advance = Advance(text[c]);
                if (used + advance > room && start < c)
                    breakAt(c);
                used += advance;
            }
        } else {
            used += wordWidth;
        }
        for (; end < size && text[end] == QLatin1Char(' '); ++end)
            used += Advance(text[end]);
        word = end;
    }
    // The last piece is always pushed, so an empty paragraph still takes one row.
    lines_.push_back({paragraph, start, size - start});
}

void TCallMemo::UpdateScrollRange() {
    // shown is the count of whole lines that fit; the range ends at lines minus shown, so
    // scrolling to the end puts the last line at the bottom.
    const int shown =
        std::max(1, static_cast<int>((viewport()->height() - 2 * Margin) / LineHeight()));
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(shown);
    bar->setSingleStep(1);
    bar->setRange(0, std::max(0, static_cast<int>(lines_.size()) - shown));
}

TCallMemo::TPlace TCallMemo::PlaceAt(QPoint point) const {
    if (lines_.empty())
        return {};
    // Clicks above the first or below the last line are clamped to those lines.
    const int row = verticalScrollBar()->value() +
                    static_cast<int>(std::floor((point.y() - Margin) / LineHeight()));
    const TLine& line =
        lines_[static_cast<std::size_t>(std::clamp(row, 0, static_cast<int>(lines_.size()) - 1))];
    const QString& text = paragraphs_[line.Paragraph];
    qreal x = Margin;
    int offset = line.Start;
    for (; offset < line.Start + line.Length; ++offset) {
        const qreal advance = Advance(text[offset]);
        // A click on the right half of a character places the cursor after it.
        if (point.x() < x + advance / 2)
            break;
        x += advance;
    }
    return {line.Paragraph, offset};
}

QString TCallMemo::TextBetween(TPlace from, TPlace to) const {
    // An empty or reversed range gives empty text.
    if (!(from < to))
        return {};
    if (from.Paragraph == to.Paragraph)
        return paragraphs_[from.Paragraph].mid(from.Offset, to.Offset - from.Offset);
    QStringList parts{paragraphs_[from.Paragraph].mid(from.Offset)};
    for (int p = from.Paragraph + 1; p < to.Paragraph; ++p)
        parts.append(paragraphs_[p]);
    parts.append(paragraphs_[to.Paragraph].left(to.Offset));
    return parts.join(QLatin1Char('\n'));
}

void TCallMemo::DrawLine(QPainter& painter, const TLine& line, qreal top) const {
    const QString& text = paragraphs_[line.Paragraph];
    const TPlace begin{line.Paragraph, line.Start};
    const TPlace end{line.Paragraph, line.Start + line.Length};
    // The selection is clamped to this line, so a line outside it gets an empty selected run and
    // one that is fully inside gets the whole line.
    const TPlace selFrom = std::clamp(std::min(anchor_, cursor_), begin, end);
    const TPlace selTo = std::clamp(std::max(anchor_, cursor_), begin, end);
    const qreal baseline = top + ascent_;
    qreal x = Margin;
    // The line is drawn in up to three runs, unselected, selected and unselected, with x moved by
    // the summed advances; these match the drawn text only because ShownFont turns shaping and
    // kerning off.
    const auto draw = [&](int from, int to, bool selected) {
        if (from >= to)
            return;
        const QString part = text.mid(from, to - from);
        const qreal width = Width(part);
        if (selected) {
            painter.fillRect(QRectF(x, top, width, LineHeight()),
                             palette().brush(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
        } else {
            painter.setPen(palette().color(QPalette::Text));
        }
        painter.drawText(QPointF(x, baseline), part);
        x += width;
    };
    draw(line.Start, selFrom.Offset, false);
    draw(selFrom.Offset, selTo.Offset, true);
    draw(selTo.Offset, line.Start + line.Length, false);
}

void TCallMemo::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(ShownFont());
    const int first = verticalScrollBar()->value();
    for (int row = first; row < static_cast<int>(lines_.size()); ++row) {
        const qreal top = Margin + (row - first) * LineHeight();
        // Stops at the first line whose top lies below the viewport.
        if (top > viewport()->height())
            break;
        DrawLine(painter, lines_[static_cast<std::size_t>(row)], top);
    }
}

void TCallMemo::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes where lines wrap, so the text is laid out again.
    LayOut();
}

void TCallMemo::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Cached advances belong to the old font, so they are measured again before the rewrap.
    if (event->type() == QEvent::FontChange) {
        MeasureFont();
        LayOut();
    }
}

void TCallMemo::keyPressEvent(QKeyEvent* event) {
    // Only copy and select-all are handled here; other keys, such as those that scroll, go to the
    // scroll area.
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TCallMemo::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    // A press puts both places at the pointer, which leaves an empty selection until the mouse
    // moves.
    anchor_ = cursor_ = PlaceAt(event->position().toPoint());
    viewport()->update();
}

void TCallMemo::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    cursor_ = PlaceAt(event->position().toPoint());
    viewport()->update();
}

void TCallMemo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    // The release is taken here, so it does not reach the scroll area.
    event->accept();
}

// A double click selects the callsign under the pointer.
void TCallMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || paragraphs_.isEmpty())
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const TPlace at = PlaceAt(event->position().toPoint());
    const QString& text = paragraphs_[at.Paragraph];
    int from = at.Offset;
    int to = at.Offset;
    // The word runs between spaces: in "SM5ABC DL1XYZ" a double click at offset 9 selects offsets
    // 7 to 13, "DL1XYZ"; on a space both loops stop at once and nothing is selected.
    while (from > 0 && text[from - 1] != QLatin1Char(' '))
        --from;
    while (to < text.size() && text[to] != QLatin1Char(' '))
        ++to;
    anchor_ = {at.Paragraph, from};
    cursor_ = {at.Paragraph, to};
    viewport()->update();
}

// Painting reads the scroll bar's value directly, so scrolling only needs a repaint, and the pixel
// deltas go unused.
void TCallMemo::scrollContentsBy(int, int) {
    viewport()->update();
}

} // namespace tarvo
