#pragma once

#include "layout/WindowLayout.h"

#include <QFont>

#include <functional>

#include <vector>

class QTableView;
class QWidget;

namespace tarvo {

// Where a window stands as the profile keeps it: the frame's top left corner and the
// window's own size, so that reading what was written puts it back in the same place.
TPlacement WindowPlacement(const QWidget& window);
// Places the window; one stored wholly outside every screen comes onto the primary one.
void PlaceWindow(QWidget& window, const TPlacement& placement);
// The top left corner of a window of that size that lies on no screen, moved onto the
// primary screen; elsewhere the corner as it is.
QPoint OnSomeScreen(const QPoint& corner, const QSize& size);

// Calls `shown` each time the window is shown and `hidden` each time it is hidden.
void WatchShowing(QWidget& window, std::function<void()> shown, std::function<void()> hidden);

// The font a control shows for a kept font: an empty name keeps the control's family. A
// name Qt does not have stays the family asked for, so it is written back as it was.
QFont LayoutFont(const QFont& base, const TFontLayout& font);
// The text colour: a Windows colour, or for a negative one (a Windows system colour) the
// palette's own text colour.
void ApplyTextColor(QWidget& control, int color);

// Widths first, then which columns show: a hidden column keeps its width for when it
// shows again.
void ApplyColumnLayout(QTableView& grid, const std::vector<TColumnLayout>& columns);
// Follows the operator's widths into `kept` (Qt forgets a hidden column's width).
void KeepColumnWidths(QTableView& grid, std::vector<TColumnLayout>& kept);
// The grid's first `count` columns; a hidden one (which Qt reports 0 wide) keeps the
// width it had in `kept`, as does a column the grid does not have.
std::vector<TColumnLayout> ColumnLayout(const QTableView& grid,
                                        const std::vector<TColumnLayout>& kept, int count);

} // namespace tarvo
