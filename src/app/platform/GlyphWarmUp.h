#pragma once

#include <QFont>

#include <vector>

class QWidget;

namespace tarvo {

// The fonts the widget and every widget within it draw with, each once.
std::vector<QFont> FontsWithin(const QWidget& widget);

// Loads each font and renders the characters of a log's values in it, so that the first log
// the window draws waits neither for font files nor for its glyphs to be rasterised.
void WarmUpGlyphs(const std::vector<QFont>& fonts);

} // namespace tarvo
