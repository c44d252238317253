/*
 * Adapts any worked table to a read-only Qt table model driven by a span of column descriptions.
 * Each column names a field, a title and style flags. The constructor subscribes to the data set,
 * and every change notification resets the model. data looks up each cell's field by name and
 * formats it by that field's type. setTitle lets a window rename a header.
 */
#include "scoring/WorkedTableModel.h"

#include <QBrush>
#include <QFont>

namespace tarvo {

// columns_ is a span, so the column array must outlive the model. Titles are copied into titles_
// so that setTitle can replace one without touching that array.
TWorkedTableModel::TWorkedTableModel(TDataSet& rows, std::span<const TWorkedColumn> columns,
                                     QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), columns_(columns), shownRows_(rows.RecordCount()) {
    for (const TWorkedColumn& c : columns_)
        titles_.push_back(QString::fromUtf8(c.Title.data(), qsizetype(c.Title.size())));
    observer_ = rows_.Subscribe([this] { RowsChanged(); });
}

TWorkedTableModel::~TWorkedTableModel() {
    rows_.Unsubscribe(observer_);
}

// Unlike the rate model, this resets on every notification, even when the count is unchanged.
void TWorkedTableModel::RowsChanged() {
    // The rebuilds replace whole tables: a reset is the honest signal.
    beginResetModel();
    shownRows_ = rows_.RecordCount();
    endResetModel();
}

// Linear search returning the first column for the field, or -1 when none uses it.
int TWorkedTableModel::columnOf(std::string_view field) const {
    for (std::size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].Field == field)
            return static_cast<int>(c);
    return -1;
}

// Out-of-range columns are ignored; the signal makes views repaint that header section.
void TWorkedTableModel::setTitle(int column, const QString& title) {
    if (column < 0 || column >= columnCount())
        return;
    titles_[static_cast<std::size_t>(column)] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int TWorkedTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int TWorkedTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TWorkedTableModel::data(const QModelIndex& index, int role) const {
    // The live count is checked as well, because shownRows_ can exceed it between a change and its
    // reset.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || index.row() >= rows_.RecordCount())
        return {};
    const TWorkedColumn& column = columns_[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole: {
        // The field is looked up by name for each cell; a field missing from the data set leaves
        // the cell empty.
        const int field = rows_.FieldIndex(column.Field);
        if (field < 0)
            return {};
        const TFieldType type = rows_.Table().FieldDefs()[static_cast<std::size_t>(field)].Type;
        return QString::fromStdString(ValueText(rows_.CellValue(index.row(), field), type));
    }
    case Qt::TextAlignmentRole:
        if (column.Centred)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    case Qt::FontRole:
        if (column.Period) {
            // Only the weight: the rest comes from the grid's font.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        // Period columns are also drawn in blue, pairing with the bold font above.
        if (column.Period)
            return QBrush(Qt::blue);
        return {};
    default:
        return {};
    }
}

QVariant TWorkedTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount())
        return titles_[static_cast<std::size_t>(section)];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace tarvo
