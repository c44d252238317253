#pragma once

#include "logstore/CursorModel.h"

namespace tarvo {

// The spot table's columns in the grid's order, read-only.
class TSpotTableModel : public TCursorModel {
    Q_OBJECT
public:
    explicit TSpotTableModel(TDataSet& spots, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<int> fields_; // the table's field of each column
};

} // namespace tarvo
