#pragma once

#include "callsigns/MasterTableModel.h"

#include <QTableView>

#include <functional>

namespace tarvo {

// A grid on the station register whose current row is its cursor's. Enter posts a
// pending edit; Esc cancels it and then runs `onEscape`.
class TMasterGridView : public QTableView {
    Q_OBJECT
public:
    TMasterGridView(TMasterTableModel& model, QWidget* parent = nullptr);

    std::function<void()> onEscape;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void FollowCursor();

    TMasterTableModel& model_;
    bool moving_ = false;
};

} // namespace tarvo
