#pragma once

#include "callsigns/MasterData.h"
#include "logstore/CursorModel.h"

#include <span>
#include <vector>

namespace tarvo {

// Columns of the station register over one of its cursors: the editor's grid over the
// table, the main window's station grid over the filtered view. Cells are edited in the
// cursor's edit buffer and posted when the row is confirmed.
class TMasterTableModel : public TCursorModel {
    Q_OBJECT
public:
    TMasterTableModel(TDataSet& rows, std::span<const TMasterColumn> columns,
                      QObject* parent = nullptr);

    // A title shown instead of the column's caption, bold or not.
    void setTitle(int column, const QString& title, bool bold);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool submit() override;
    // While a grid follows the cursor, the submit that Qt sends on every change of the
    // current row confirms nothing: the row may be one the program is still filling in.
    void setFollowingCursor(bool following) { followingCursor_ = following; }
    void revert() override;

private:
    int FieldOf(int column) const;

    std::span<const TMasterColumn> columns_;
    std::vector<std::pair<QString, bool>> titles_;
    bool followingCursor_ = false;
};

} // namespace tarvo
