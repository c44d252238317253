#pragma once

#include <QString>

#include <string_view>

class QGridLayout;
class QLabel;
class QWidget;

namespace tarvo {

QString Q(std::string_view text);

// A label that shows a figure, named as the program names it. Its accessible name is the
// caption it stands beside followed by the figure ("QSO 42"), as the figure alone does not
// say what it is.
QLabel* ValueLabel(const char* name, const QString& start, const QString& caption, QWidget* parent);

// Shows a figure in a value label, its accessible name following.
void ShowValue(QLabel* label, const QString& value);

// A caption and its value label on one row of a grid; returns the value label.
QLabel* CaptionedValue(QGridLayout& grid, int row, const QString& caption, const char* name,
                       const QString& start, QWidget* parent);

} // namespace tarvo
