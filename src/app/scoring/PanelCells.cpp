/*
 * Holds the helpers the score panels use to make value labels whose accessible name follows their
 * text. The caption is stored once as a property, and ShowValue rebuilds the name from it on every
 * write.
 */
#include "scoring/PanelCells.h"

#include <QGridLayout>
#include <QLabel>

namespace tarvo {

namespace {

constexpr const char* CaptionProperty = "tarvoCaption";

} // namespace

QString Q(std::string_view text) {
    // Converts by explicit size, so a view that is not null-terminated, or that contains a nul
    // character, still converts whole.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* ValueLabel(const char* name, const QString& start, const QString& caption,
                   QWidget* parent) {
    auto* label = new QLabel(start, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(40);
    // Trimmed so that a caption with spaces at its ends still gives exactly one space before the
    // figure.
    label->setProperty(CaptionProperty, caption.trimmed());
    ShowValue(label, start);
    return label;
}

void ShowValue(QLabel* label, const QString& value) {
    label->setText(value);
    // A label not made by ValueLabel has no caption property, so its name would begin with a lone
    // space.
    label->setAccessibleName(label->property(CaptionProperty).toString() + u' ' + value);
}

QLabel* CaptionedValue(QGridLayout& grid, int row, const QString& caption, const char* name,
                       const QString& start, QWidget* parent) {
    grid.addWidget(new QLabel(caption, parent), row, 0);
    QLabel* value = ValueLabel(name, start, caption, parent);
    grid.addWidget(value, row, 1);
    return value;
}

} // namespace tarvo
