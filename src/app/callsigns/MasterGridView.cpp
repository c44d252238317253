#include "callsigns/MasterGridView.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace tarvo {

TMasterGridView::TMasterGridView(TMasterTableModel& model, QWidget* parent)
    : QTableView(parent), model_(model) {
    setModel(&model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    connect(&model, &TCursorModel::rowsFollowed, this, &TMasterGridView::FollowCursor);
    connect(&model, &QAbstractItemModel::dataChanged, this, &TMasterGridView::FollowCursor);
}

void TMasterGridView::FollowCursor() {
    const int row = model_.rows().RecNo();
    if (moving_ || row < 0 || row == currentIndex().row())
        return;
    // The cursor moved, or a row is being appended or edited by the program (a logged
    // station, a locator taken from the log): the grid shows it and posts nothing.
    model_.setFollowingCursor(true);
    setCurrentIndex(model_.index(row, std::max(currentIndex().column(), 0)));
    model_.setFollowingCursor(false);
}

void TMasterGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (moving_ || !current.isValid() || current.row() == model_.rows().RecNo())
        return;
    // Another row confirms the one being edited, as Enter does.
    const int row = current.row();
    const int column = current.column();
    moving_ = true;
    model_.rows().CheckBrowseMode();
    model_.rows().MoveTo(row);
    moving_ = false;
    if (currentIndex().row() != row)
        setCurrentIndex(model_.index(row, column));
}

bool TMasterGridView::event(QEvent* event) {
    // Esc belongs to the grid (it reverts and hands over), not to the keyer's Esc.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void TMasterGridView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (state() != QAbstractItemView::EditingState) {
            model_.submit();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (state() != QAbstractItemView::EditingState) {
            model_.revert();
            if (onEscape)
                onEscape();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

} // namespace tarvo
