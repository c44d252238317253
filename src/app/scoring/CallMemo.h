#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

#include <array>
#include <vector>

namespace tarvo {

// A read-only memo for long runs of callsigns: every line wraps at the spaces to the
// memo's width, and only the lines in view are drawn. Qt's text document lays a
// paragraph out whole, glyph by glyph, whenever it changes, which for the thousands of
// calls of a long log costs more than opening the log itself; here a line break is a sum
// of character advances. Text can be selected with the mouse and copied.
class TCallMemo : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCallMemo(QWidget* parent = nullptr);

    void clear();
    void appendPlainText(const QString& line);
    QString toPlainText() const;

    void selectAll();
    QString selectedText() const;
    void copy() const;

    // The wrapped lines at the current width, each as its text, for what is shown.
    QStringList visualLines() const;
    // Where the text begins inside the viewport, as in a plain-text editor.
    static constexpr int Margin = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A place in the text: a character boundary of a paragraph.
    struct TPlace {
        int Paragraph = 0;
        int Offset = 0;
        auto operator<=>(const TPlace&) const = default;
    };
    // One wrapped line: a stretch of a paragraph.
    struct TLine {
        int Paragraph = 0;
        int Start = 0;
        int Length = 0;
    };

    QFont ShownFont() const;
    qreal Advance(QChar c) const;
    qreal Width(QStringView text) const;
    qreal LineHeight() const;
    void MeasureFont();
    void LayOut();
    void WrapParagraph(int paragraph);
    void UpdateScrollRange();
    TPlace PlaceAt(QPoint point) const;
    QString TextBetween(TPlace from, TPlace to) const;
    void DrawLine(QPainter& painter, const TLine& line, qreal top) const;

    QStringList paragraphs_;
    std::vector<TLine> lines_;
    TPlace anchor_;
    TPlace cursor_;
    // Advances of the first 256 characters, measured once per font; callsigns use no others.
    std::array<qreal, 256> latin1_{};
    qreal ascent_ = 0;
    qreal lineHeight_ = 0;
};

} // namespace tarvo
