#pragma once

#include "logstore/MemTable.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <utility>
#include <vector>

namespace tarvo {

// A table model over a cursor of a core table that follows the cursor's rows without a
// reset: the rows before the first and after the last that differ keep their place, and
// only those between are removed and inserted. A callsign typed key by key changes the
// duplicate grid's rows on every key, and a reset would lay the whole grid out again.
class TCursorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TCursorModel(TDataSet& rows, QObject* parent = nullptr);
    ~TCursorModel() override;

    TDataSet& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;

signals:
    // The rows shown were brought up to the cursor's, which may have moved.
    void rowsFollowed();

protected:
    // What a cell shows: the cursor's edit buffer for the row being edited.
    const TValue& CellValue(int row, int field) const;

private:
    void RowsChanged();
    void ShowRows(const std::vector<const TRow*>& now);

    TDataSet& rows_;
    int observer_ = 0;
    std::vector<const TRow*> shown_;
    std::uint64_t shownGeneration_ = 0;
    // Rows being removed, which the table may have freed already: [first, end).
    std::pair<std::size_t, std::size_t> removing_{0, 0};
};

} // namespace tarvo
