/*
 * Presents the log's columns over a cursor model. Text comes from GridField and GridText, and row
 * colours from an optional callback. In-place edits, confirms and cancels go to the TLogGrid
 * editor when one is given.
 */
#include "logstore/LogTableModel.h"

namespace tarvo {

TLogTableModel::TLogTableModel(TDataSet& rows, TLogGrid* editor, QObject* parent)
    : TCursorModel(rows, parent), editor_(editor) {}

int TLogTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(LogGridColumns.size());
}

QVariant TLogTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && rowColors_) {
        // The callback decides per row; when it returns none, both colours are left to the view.
        const auto colors = rowColors_(index.row());
        if (!colors)
            return {};
        return role == Qt::BackgroundRole ? colors->first : colors->second;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int field = GridField(rows(), index.column());
    // A column with no field shows an empty string rather than no data.
    if (field < 0)
        return QString();
    // CellValue gives the edit buffer for the row being edited, so typed text shows before it is
    // confirmed.
    return QString::fromStdString(GridText(rows(), field, CellValue(index.row(), field)));
}

QVariant TLogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(
        std::string(LogGridColumns[static_cast<std::size_t>(section)].Title));
}

Qt::ItemFlags TLogTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    // Without an editor every cell is read-only, which matches the view's NoEditTriggers.
    return editor_ != nullptr && index.isValid() ? base | Qt::ItemIsEditable : base;
}

bool TLogTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (editor_ == nullptr || role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // The text is passed on as typed, and whether it is accepted is the editor's answer.
    return editor_->SetCell(index.row(), index.column(), value.toString().toStdString());
}

bool TLogTableModel::submit() {
    if (editor_ != nullptr)
        editor_->Confirm();
    // Reports success even without an editor, since there is nothing to submit.
    return true;
}

void TLogTableModel::revert() {
    if (editor_ != nullptr)
        editor_->Cancel();
}

} // namespace tarvo
