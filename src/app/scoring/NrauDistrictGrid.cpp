/*
 * Shows the NRAU district grid as a fixed table with no editing or selection. Each cell has either
 * a colour of its own, stored under OwnColorRole, or its row's colour. setRowColor paints only
 * cells without a colour of their own, and setCellColor marks a cell as having one. The order of
 * the two calls therefore does not matter: a later row colour never covers a worked district.
 * resetGrid must come first, since the text and colour setters skip cells that do not exist.
 */
#include "scoring/NrauDistrictGrid.h"

#include "scoring/PanelCells.h"

#include <QHeaderView>

namespace tarvo {

namespace {

// Where a cell keeps its own colour; a cell without one shows its row's.
constexpr int OwnColorRole = Qt::UserRole;
constexpr int CellSize = 28;

// The value is read as a QRgb, with red, green and blue in its low three bytes.
QColor ColorOf(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

} // namespace

TNrauDistrictGrid::TNrauDistrictGrid(QWidget* parent) : QTableWidget(parent) {
    setObjectName("Adv1");
    setAccessibleName(QStringLiteral("Körda län"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(CellSize);
    // Rows are 6 pixels lower than the columns are wide, giving cells of 28 by 22.
    verticalHeader()->setDefaultSectionSize(CellSize - 6);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
}

void TNrauDistrictGrid::resetGrid(int columns, int rows) {
    clear();
    rowColors_.clear();
    setColumnCount(columns);
    setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            auto* cell = new QTableWidgetItem;
            // Cells are enabled only, not selectable or editable, in line with the NoSelection and
            // NoEditTriggers settings of the constructor.
            cell->setFlags(Qt::ItemIsEnabled);
            cell->setTextAlignment(Qt::AlignCenter);
            setItem(r, c, cell);
        }
}

void TNrauDistrictGrid::setCellText(int column, int row, std::string_view text) {
    // item takes the row first, while this method takes the column first. A position outside the
    // grid gives null and is skipped.
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(Q(text));
}

void TNrauDistrictGrid::setRowColor(int row, std::uint32_t rgb) {
    rowColors_[row] = rgb;
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* cell = item(row, c); cell && !cellColor(c, row))
            cell->setBackground(ColorOf(rgb));
}

std::optional<std::uint32_t> TNrauDistrictGrid::cellColor(int column, int row) const {
    const QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr)
        return std::nullopt;
    const QVariant own = cell->data(OwnColorRole);
    if (!own.isValid())
        return std::nullopt;
    // Reads back the value that setCellColor stored under OwnColorRole.
    return own.toUInt();
}

void TNrauDistrictGrid::setCellColor(int column, int row, std::uint32_t rgb) {
    if (QTableWidgetItem* cell = item(row, column)) {
        cell->setData(OwnColorRole, rgb);
        cell->setBackground(ColorOf(rgb));
    }
}

} // namespace tarvo
