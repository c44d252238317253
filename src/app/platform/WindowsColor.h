#pragma once

#include <QColor>

namespace tarvo {

// A Windows colour value keeps red in its low byte.
inline QColor FromWindowsColor(int color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace tarvo
