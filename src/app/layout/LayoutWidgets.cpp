/*
 * Saves and restores window placement, fonts, text colours and grid column layouts between widgets
 * and the profile's layout records. Placement goes through OnSomeScreen, so a window stored off
 * every screen reappears on the primary one. Column widths live in a caller-owned vector:
 * KeepColumnWidths updates it as the operator drags headers, ApplyColumnLayout pushes it to the
 * grid, and ColumnLayout reads the grid back on top of it. WatchShowing attaches a filter object
 * that lives as long as its window.
 */
#include "layout/LayoutWidgets.h"

#include "platform/WindowsColor.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <QScreen>
#include <QTableView>
#include <QWidget>

namespace tarvo {

TPlacement WindowPlacement(const QWidget& window) {
    return {window.y(), window.x(), window.width(), window.height()};
}

// Any overlap with a screen's geometry, even one pixel, keeps the corner. Example: an 800x600
// window at (-2000, 100) with one screen at (0, 0) 1920x1080 overlaps nothing, so it moves to the
// primary screen's available top left. With no primary screen the corner is returned unchanged.
QPoint OnSomeScreen(const QPoint& corner, const QSize& size) {
    const QRect frame(corner, size);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(frame))
            return corner;
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr ? primary->availableGeometry().topLeft() : corner;
}

void PlaceWindow(QWidget& window, const TPlacement& p) {
    const QSize size(p.Width, p.Height);
    window.resize(size);
    // The screen test uses the stored size, so a window that still partly overlaps a screen stays
    // exactly where it was stored.
    window.move(OnSomeScreen(QPoint(p.Left, p.Top), size));
}

namespace {

// Parented to the window, so it is deleted with it and needs no other owner.
class ShowingWatch : public QObject {
public:
    ShowingWatch(QWidget& window, std::function<void()> shown, std::function<void()> hidden)
        : QObject(&window), shown_(std::move(shown)), hidden_(std::move(hidden)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A Show event for a minimised window does not count as shown, while every Hide does.
        // Returning false lets the window handle each event as usual.
        if (event->type() == QEvent::Show && !static_cast<QWidget*>(watched)->isMinimized())
            shown_();
        else if (event->type() == QEvent::Hide)
            hidden_();
        return false;
    }

private:
    std::function<void()> shown_;
    std::function<void()> hidden_;
};

} // namespace

void WatchShowing(QWidget& window, std::function<void()> shown, std::function<void()> hidden) {
    // Ownership passes to the window through the QObject parent, so the bare new needs no delete.
    new ShowingWatch(window, std::move(shown), std::move(hidden));
}

QFont LayoutFont(const QFont& base, const TFontLayout& font) {
    QFont f = base;
    if (!font.Name.empty())
        f.setFamily(QString::fromStdString(font.Name));
    // The point size always comes from the kept font, even when the name is empty.
    f.setPointSize(font.Size);
    return f;
}

void ApplyTextColor(QWidget& control, int color) {
    QPalette palette = control.palette();
    // A negative colour takes the application palette's text colour for this widget, which undoes
    // an earlier custom colour.
    palette.setColor(QPalette::Text, color < 0
                                         ? QApplication::palette(&control).color(QPalette::Text)
                                         : FromWindowsColor(color));
    control.setPalette(palette);
}

void ApplyColumnLayout(QTableView& grid, const std::vector<TColumnLayout>& columns) {
    // Only columns that are both kept and present in the model are touched: extra grid columns
    // keep their state and extra entries are ignored.
    const int count = std::min(static_cast<int>(columns.size()), grid.model()->columnCount());
    for (int c = 0; c < count; ++c) {
        const TColumnLayout& column = columns[static_cast<std::size_t>(c)];
        // Only what differs: a column resized, even to its own width, lays the grid out
        // and paints it again after the window has been painted. A hidden column keeps
        // the width it is given for when it is shown.
        grid.setColumnHidden(c, !column.Visible);
        if (grid.columnWidth(c) != column.Width)
            grid.setColumnWidth(c, column.Width);
    }
}

void KeepColumnWidths(QTableView& grid, std::vector<TColumnLayout>& kept) {
    QObject::connect(grid.horizontalHeader(), &QHeaderView::sectionResized, &grid,
                     [&kept](int column, int, int width) {
                         // Widths of 0, which Qt reports for a hidden column, are ignored, as are
                         // columns beyond `kept`, so a hidden column's last real width survives.
                         // `kept` is captured by reference and must outlive the grid's header.
                         if (width > 0 && column >= 0 && column < static_cast<int>(kept.size()))
                             kept[static_cast<std::size_t>(column)].Width = width;
                     });
}

std::vector<TColumnLayout> ColumnLayout(const QTableView& grid,
                                        const std::vector<TColumnLayout>& kept, int count) {
    // Starts from a copy of `kept` padded with default entries up to `count`. Example: 3 kept
    // entries, count 5 and 4 model columns give columns 0–3 read from the grid and column 4
    // default-constructed.
    std::vector<TColumnLayout> columns(kept);
    columns.resize(static_cast<std::size_t>(count));
    const int shown = std::min(count, grid.model()->columnCount());
    for (int c = 0; c < shown; ++c) {
        TColumnLayout& column = columns[static_cast<std::size_t>(c)];
        column.Visible = !grid.isColumnHidden(c);
        // Only a visible column's width is read; a hidden one keeps the width it had in `kept`.
        if (column.Visible)
            column.Width = grid.columnWidth(c);
    }
    return columns;
}

} // namespace tarvo
