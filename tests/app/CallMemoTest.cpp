#include "scoring/CallMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

using namespace tarvo;

class CallMemoTest : public QObject {
    Q_OBJECT

private:
    // A worked-calls text as the memos get it: each call followed by two spaces.
    static QString Calls(int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("SM%1A%2  ").arg(i % 8).arg(QChar(u'A' + i % 26));
        return text;
    }

    // The lines Qt's own text layout breaks `text` into at `width`, with the memo's font.
    static QStringList QtLines(const QString& text, const QFont& font, qreal width) {
        QFont unshaped = font;
        unshaped.setStyleStrategy(QFont::PreferNoShaping);
        unshaped.setKerning(false);
        QTextLayout layout(text, unshaped);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(text.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        return lines;
    }

    struct Shown {
        Shown(int width = 300, int height = 120) {
            memo.resize(width, height);
            memo.show();
            QVERIFY(QTest::qWaitForWindowExposed(&memo));
        }
        qreal Room() const { return memo.viewport()->width() - 2 * TCallMemo::Margin; }
        TCallMemo memo;
    };

private slots:
    // Lines break where Qt's text layout breaks them, at any width and after a font change.
    void wrapsAsTheTextLayoutDoes_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("calls");
        QTest::newRow("narrow") << 120 << 10 << 200;
        QTest::newRow("wide") << 640 << 10 << 2000;
        QTest::newRow("large font") << 300 << 18 << 300;
        QTest::newRow("one call") << 300 << 10 << 1;
    }
    void wrapsAsTheTextLayoutDoes() {
        QFETCH(int, width);
        QFETCH(int, pointSize);
        QFETCH(int, calls);
        Shown s(width);
        QFont font = s.memo.font();
        font.setPointSize(pointSize);
        s.memo.setFont(font);
        s.memo.appendPlainText(Calls(calls));
        const QStringList lines = s.memo.visualLines();
        QCOMPARE(lines, QtLines(Calls(calls), font, s.Room()));
        QCOMPARE(lines.join(QString()), Calls(calls));
    }

    // A word wider than the memo is broken where the line is full, as Qt breaks it.
    void breaksAWordLongerThanALine() {
        Shown s(60);
        const QString text = QStringLiteral("SM5ABCDEFGHIJKLMNOPQRSTUV  SM5B  ");
        s.memo.appendPlainText(text);
        QCOMPARE(s.memo.visualLines(), QtLines(text, s.memo.font(), s.Room()));
        QVERIFY(s.memo.visualLines().size() > 2);
    }

    // The Jultest adds a line per period; clearing empties the memo and its scrolling.
    void keepsItsLinesAndClears() {
        Shown s;
        s.memo.appendPlainText(QStringLiteral("SM5A  SM5B  "));
        s.memo.appendPlainText(QStringLiteral("SM5A  "));
        QCOMPARE(s.memo.toPlainText(), QStringLiteral("SM5A  SM5B  \nSM5A  "));
        QCOMPARE(s.memo.visualLines(), (QStringList{"SM5A  SM5B  ", "SM5A  "}));
        s.memo.clear();
        QCOMPARE(s.memo.toPlainText(), QString());
        QCOMPARE(s.memo.visualLines(), QStringList());
        QCOMPARE(s.memo.verticalScrollBar()->maximum(), 0);
    }

    // The scroll bar counts lines; refilled from its end, the memo shows its end, as a
    // plain-text editor does; scrolled up, it stays where the operator put it.
    void scrollsByLinesAndKeepsItsEnd() {
        Shown s;
        s.memo.appendPlainText(Calls(600));
        QScrollBar* bar = s.memo.verticalScrollBar();
        const int lines = static_cast<int>(s.memo.visualLines().size());
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->maximum() + bar->pageStep(), lines);
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(3);
        s.memo.appendPlainText(QStringLiteral("SM5Z  "));
        QCOMPARE(bar->value(), 3);
        s.memo.clear();
        s.memo.appendPlainText(Calls(600));
        QCOMPARE(bar->value(), bar->maximum());
    }

    // Dragging selects from where the button went down; Ctrl+C copies; a double click
    // takes one call; Ctrl+A takes all, drawn in the highlight colour.
    void selectsAndCopies() {
        Shown s;
        s.memo.appendPlainText(QStringLiteral("SM5A  SM5B  SM5C  "));
        s.memo.verticalScrollBar()->setValue(0);
        const QFontMetricsF metrics(s.memo.font());
        const int y = TCallMemo::Margin + static_cast<int>(metrics.height() / 2);
        const int x = TCallMemo::Margin +
                      static_cast<int>(metrics.horizontalAdvance(QStringLiteral("SM5A  SM5B")));
        QWidget* viewport = s.memo.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(TCallMemo::Margin, y));
        QTest::mouseMove(viewport, QPoint(x, y));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(x, y));
        QCOMPARE(s.memo.selectedText(), QStringLiteral("SM5A  SM5B"));
        s.memo.setFocus();
        QTest::keySequence(&s.memo, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("SM5A  SM5B"));

        const int inThird =
            TCallMemo::Margin +
            static_cast<int>(metrics.horizontalAdvance(QStringLiteral("SM5A  SM5B  SM")));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(inThird, y));
        QCOMPARE(s.memo.selectedText(), QStringLiteral("SM5C"));

        const QColor highlight = s.memo.palette().color(QPalette::Highlight);
        const auto highlighted = [&] {
            const QImage shot = viewport->grab().toImage();
            for (int py = 0; py < shot.height(); ++py)
                for (int px = 0; px < shot.width(); ++px)
                    if (shot.pixelColor(px, py) == highlight)
                        return true;
            return false;
        };
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(x, y));
        QCOMPARE(s.memo.selectedText(), QString());
        QVERIFY(!highlighted());
        QTest::keySequence(&s.memo, QKeySequence::SelectAll);
        QCOMPARE(s.memo.selectedText(), s.memo.toPlainText());
        QVERIFY(highlighted());
    }

    // Narrowing the memo wraps its lines again.
    void rewrapsWhenResized() {
        Shown s(600);
        s.memo.appendPlainText(Calls(100));
        const qsizetype wide = s.memo.visualLines().size();
        s.memo.resize(200, 120);
        QCOMPARE(s.memo.visualLines(), QtLines(Calls(100), s.memo.font(), s.Room()));
        QVERIFY(s.memo.visualLines().size() > wide);
    }
};

QTEST_MAIN(CallMemoTest)
#include "CallMemoTest.moc"
