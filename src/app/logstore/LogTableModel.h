#pragma once

#include "logstore/CursorModel.h"
#include "logstore/LogGrid.h"

#include <QColor>

#include <functional>
#include <optional>
#include <utility>

namespace tarvo {

// The log's columns over a cursor of the log table: `Logg` for the log grid, `DU` for
// the duplicate grid. With an editor the cells can be edited in place.
class TLogTableModel : public TCursorModel {
    Q_OBJECT
public:
    TLogTableModel(TDataSet& rows, TLogGrid* editor, QObject* parent = nullptr);

    // Background and text colour of a row; none keeps the view's own.
    using RowColors = std::function<std::optional<std::pair<QColor, QColor>>(int row)>;
    void setRowColors(RowColors colors) { rowColors_ = std::move(colors); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The view submits when the operator confirms a row (Enter, or moving to another
    // row) and reverts on Esc.
    bool submit() override;
    void revert() override;

private:
    TLogGrid* editor_;
    RowColors rowColors_;
};

} // namespace tarvo
