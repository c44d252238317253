#pragma once

#include <QFont>

#include <optional>

#include <string>
#include <vector>

class QPagedPaintDevice;

namespace tarvo {

// The summary sheet on paper, for the window and for tarvo-cli: Qt Gui only.

// The sheet's font: "Courier New" 13 pixels high, or the fixed-pitch font fontconfig
// offers in its place.
QFont SheetFont();

// Draws the lines on the device's pages as the rich-text box prints them: one-inch
// margins, the sheet's font at its size on the screen, one sheet line per printed line,
// none wrapped, and a new page when the next line would not fit. Trailing blank lines are
// not printed. Returns the number of pages, or nothing when drawing could not start.
std::optional<int> PaintSheet(QPagedPaintDevice& device, std::vector<std::string> lines);

} // namespace tarvo
