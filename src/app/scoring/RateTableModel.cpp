/*
 * Adapts the row set behind `tblRate` to a read-only Qt table model. The constructor records the
 * row count and generation it shows and subscribes to the data set. RowsChanged resets the model
 * only when one of the two has moved. data maps each column's header text to a field of the data
 * set and formats the cell by that field's type. The destructor drops the subscription, so the
 * data set must outlive the model.
 */
#include "scoring/RateTableModel.h"

#include <array>

namespace tarvo {

namespace {

// These titles are also field names: data looks each one up with FieldIndex, so a title with no
// matching field shows an empty cell.
constexpr std::array<const char*, 8> Columns{"Hour", "80", "40", "20", "15", "10", "Tot", "Acc"};

} // namespace

TRateTableModel::TRateTableModel(TDataSet& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), shownRows_(rows.RecordCount()),
      shownGeneration_(rows.Generation()) {
    observer_ = rows_.Subscribe([this] { RowsChanged(); });
}

TRateTableModel::~TRateTableModel() {
    rows_.Unsubscribe(observer_);
}

void TRateTableModel::RowsChanged() {
    // A row being appended shows only when it is posted.
    if (rows_.Generation() == shownGeneration_ && rows_.RecordCount() == shownRows_)
        return;
    // This is a full reset rather than row inserts, because a changed generation gives no hint
    // about which rows changed.
    beginResetModel();
    shownRows_ = rows_.RecordCount();
    shownGeneration_ = rows_.Generation();
    endResetModel();
}

int TRateTableModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: only the invisible root has rows. The count is the one taken at the last
    // reset, not the live count, so views stay consistent between reset signals.
    return parent.isValid() ? 0 : shownRows_;
}

int TRateTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Columns.size());
}

QVariant TRateTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == 0 ? Qt::AlignCenter
                                                       : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // A row past the data set's current end gives null here, and the cell stays empty.
    const TRow* row = rows_.RowAt(index.row());
    const int field = rows_.FieldIndex(Columns[static_cast<std::size_t>(index.column())]);
    if (row == nullptr || field < 0)
        return {};
    const TFieldDef& def = rows_.Table().FieldDefs()[static_cast<std::size_t>(field)];
    return QString::fromStdString(
        ValueText(row->Values[static_cast<std::size_t>(field)], def.Type));
}

QVariant TRateTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount())
        return QString::fromLatin1(Columns[static_cast<std::size_t>(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace tarvo
