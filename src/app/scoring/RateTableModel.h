#pragma once

#include "logstore/MemTable.h"

#include <QAbstractTableModel>

namespace tarvo {

// The hourly rate table `tblRate` as the grid of the window "Rate per Hour" shows it:
// hour, QSOs per band, the hour's total and the running total. Read-only.
class TRateTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TRateTableModel(TDataSet& rows, QObject* parent = nullptr);
    ~TRateTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void RowsChanged();

    TDataSet& rows_;
    int observer_ = 0;
    int shownRows_ = 0;
    std::uint64_t shownGeneration_ = 0;
};

} // namespace tarvo
