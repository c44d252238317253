/*
 * Keeps a snapshot of the data set's row pointers and turns each change notification into minimal
 * remove and insert signals. RowsChanged compares the snapshot with the current rows and
 * generation. ShowRows diffs them by common prefix and suffix. CellValue serves cells from either
 * the cursor or the snapshot while the two differ.
 */
#include "logstore/CursorModel.h"

namespace tarvo {

namespace {

// Returned by reference for cells that cannot be read, so it needs static lifetime.
const TValue NoValue{};

} // namespace

TCursorModel::TCursorModel(TDataSet& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), shown_(rows.Rows().begin(), rows.Rows().end()),
      shownGeneration_(rows.Generation()) {
    // The subscription callback holds `this`; the destructor removes it by the id kept here.
    observer_ = rows_.Subscribe([this] { RowsChanged(); });
}

TCursorModel::~TCursorModel() {
    rows_.Unsubscribe(observer_);
}

int TCursorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

const TValue& TCursorModel::CellValue(int row, int field) const {
    const auto at = static_cast<std::size_t>(row);
    // Rows in the range being removed answer with NoValue, because their TRow may already be
    // freed.
    if (row < 0 || row >= rowCount() || field < 0 ||
        (at >= removing_.first && at < removing_.second))
        return NoValue;
    const TRow* shown = shown_[at];
    // While rows are being removed or inserted the cursor is ahead of what is shown.
    if (rows_.RowAt(row) == shown)
        return rows_.CellValue(row, field);
    return shown->Values[static_cast<std::size_t>(field)];
}

void TCursorModel::RowsChanged() {
    const auto now = rows_.Rows();
    const bool moved = rows_.Generation() != shownGeneration_;
    // A changed generation forces a diff even when the pointer sequence is equal.
    if (moved || !std::equal(now.begin(), now.end(), shown_.begin(), shown_.end()))
        ShowRows({now.begin(), now.end()});
    shownGeneration_ = rows_.Generation();
    // An edit changes what its row shows, and the colours of rows may follow the text
    // being typed.
    if (!shown_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (moved)
        emit rowsFollowed();
}

void TCursorModel::ShowRows(const std::vector<const TRow*>& now) {
    const std::size_t was = shown_.size();
    std::size_t head = 0;
    // Example: shown [A, B, C, D] and now [A, X, D] give head 1 and tail 1, so rows 1–2 (B, C) are
    // removed and X is inserted at row 1.
    while (head < was && head < now.size() && shown_[head] == now[head])
        ++head;
    std::size_t tail = 0;
    // The bounds stop the tail from overlapping the head, and head never exceeds either size, so
    // these unsigned subtractions cannot wrap.
    while (tail < was - head && tail < now.size() - head &&
           shown_[was - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    if (head + tail < was) {
        // Set before beginRemoveRows because views may read cells in the range during it, and
        // cleared before endRemoveRows once the pointers are gone.
        removing_ = {head, was - tail};
        beginRemoveRows({}, static_cast<int>(head), static_cast<int>(was - tail) - 1);
        shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(head),
                     shown_.begin() + static_cast<std::ptrdiff_t>(was - tail));
        removing_ = {0, 0};
        endRemoveRows();
    }
    if (head + tail < now.size()) {
        beginInsertRows({}, static_cast<int>(head), static_cast<int>(now.size() - tail) - 1);
        shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(head),
                      now.begin() + static_cast<std::ptrdiff_t>(head),
                      now.end() - static_cast<std::ptrdiff_t>(tail));
        endInsertRows();
    }
}

} // namespace tarvo
