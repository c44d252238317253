#pragma once

#include "logstore/MemTable.h"

#include <QAbstractTableModel>

#include <span>
#include <string_view>

namespace tarvo {

// A column of a worked list: the table's field, its title, and how it is drawn.
struct TWorkedColumn {
    std::string_view Field;
    std::string_view Title;
    bool Centred = false;
    bool Period = false; // the Jultest period columns: bold blue
};

// Read-only columns over one of the worked tables (`MU`, `tblWS`, `tblWkdDxcc`), in the
// cursor's order and through its filter.
class TWorkedTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TWorkedTableModel(TDataSet& rows, std::span<const TWorkedColumn> columns,
                      QObject* parent = nullptr);
    ~TWorkedTableModel() override;

    TDataSet& rows() const { return rows_; }
    std::string_view fieldOf(int column) const {
        return columns_[static_cast<std::size_t>(column)].Field;
    }
    // The grid column that shows a field, or -1.
    int columnOf(std::string_view field) const;
    // A title in place of the column's own (the multiplier list's first column).
    void setTitle(int column, const QString& title);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void RowsChanged();

    TDataSet& rows_;
    std::span<const TWorkedColumn> columns_;
    std::vector<QString> titles_;
    int observer_ = 0;
    int shownRows_ = 0;
};

} // namespace tarvo
