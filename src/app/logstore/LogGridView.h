#pragma once

#include "logstore/LogTableModel.h"

#include <QTableView>

namespace tarvo {

// A grid on the log: the log grid `RxDBGrid1` (editable, with its popup command) or the
// duplicate grid `DupeGrid`. Its current row is the cursor of its table.
class TLogGridView : public QTableView {
    Q_OBJECT
public:
    TLogGridView(TLogTableModel& model, TLogGrid* editor, QWidget* parent = nullptr);
    // A cell editor is open.
    bool editing() const { return state() == QAbstractItemView::EditingState; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void FollowCursor();

    TLogTableModel& model_;
    TLogGrid* editor_;
    bool moving_ = false;
};

} // namespace tarvo
