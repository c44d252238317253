/*
 * Presents a TDataSet as an editable table whose columns come from a span of TMasterColumn. Each
 * column is mapped to a dataset field by name on every access. Cells are read as strings. Writing
 * a cell first puts the dataset into edit on that row; submit posts the edit and revert cancels it
 * through the dataset. The span refers to the caller's column array, so that array must outlive
 * the model. Header titles and their bold flags are kept per column.
 */
#include "callsigns/MasterTableModel.h"

#include <QFont>

namespace tarvo {

// Each column starts with its Caption as title, not bold.
TMasterTableModel::TMasterTableModel(TDataSet& rows, std::span<const TMasterColumn> columns,
                                     QObject* parent)
    : TCursorModel(rows, parent), columns_(columns) {
    for (const TMasterColumn& c : columns_)
        titles_.emplace_back(QString::fromUtf8(c.Caption.data(), qsizetype(c.Caption.size())),
                             false);
}

// Out-of-range columns are ignored. Only the changed section is reported, so only that header is
// repainted.
void TMasterTableModel::setTitle(int column, const QString& title, bool bold) {
    if (column < 0 || column >= columnCount())
        return;
    titles_[static_cast<std::size_t>(column)] = {title, bold};
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Looks the field up by name on every call; data treats a negative result as no field and shows
// nothing.
int TMasterTableModel::FieldOf(int column) const {
    return rows().FieldIndex(columns_[static_cast<std::size_t>(column)].Field);
}

int TMasterTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TMasterTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int field = FieldOf(index.column());
    if (field < 0)
        return {};
    // Display and edit roles return the same string, so an editor opens on the text that is shown.
    return QString::fromStdString(ValueText(CellValue(index.row(), field), TFieldType::String));
}

QVariant TMasterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto& [title, bold] = titles_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return title;
    if (role == Qt::FontRole && bold) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

Qt::ItemFlags TMasterTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsEditable : base;
}

// If the row is not already being edited, CheckBrowseMode is called first, then the cursor moves
// to the row and Edit starts. If either step fails, false is returned and nothing is written.
bool TMasterTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    if (!rows().IsEditing(index.row())) {
        rows().CheckBrowseMode();
        if (!rows().MoveTo(index.row()) || !rows().Edit())
            return false;
    }
    return rows().SetText(FieldOf(index.column()), value.toString().toStdString());
}

// While the grid is following the cursor, this only reports success. So following a row the
// program changed posts nothing.
bool TMasterTableModel::submit() {
    if (!followingCursor_)
        rows().CheckBrowseMode();
    return true;
}

void TMasterTableModel::revert() {
    rows().Cancel();
}

} // namespace tarvo
