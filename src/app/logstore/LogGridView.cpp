/*
 * Ties a table view's current row to its data set's cursor in both directions. Cursor moves reach
 * the view through rowsFollowed and FollowCursor. The operator's row changes reach the cursor
 * through currentChanged, which first confirms a pending edit. The moving_ flag keeps the two
 * paths from feeding each other. Enter and Esc confirm or cancel through the editor when one is
 * given.
 */
#include "logstore/LogGridView.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>

namespace tarvo {

TLogGridView::TLogGridView(TLogTableModel& model, TLogGrid* editor, QWidget* parent)
    : QTableView(parent), model_(model), editor_(editor) {
    setModel(&model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are four pixels taller than the font's line height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    if (editor_ == nullptr) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
        // The context menu command deletes the view's current row through the editor, and it
        // exists only for an editable grid.
        auto* remove = new QAction(QStringLiteral("Radera loggrad"), this);
        remove->setObjectName("RaderaLoggrad");
        connect(remove, &QAction::triggered, this,
                [this] { editor_->DeleteRow(currentIndex().row()); });
        addAction(remove);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    connect(&model, &TCursorModel::rowsFollowed, this, &TLogGridView::FollowCursor);
}

void TLogGridView::FollowCursor() {
    const int row = model_.rows().RecNo();
    // Ignored while currentChanged is moving the cursor itself, and when the cursor has no row
    // (negative RecNo). The current column is kept, or column 0 when none is set.
    if (!moving_ && row >= 0)
        setCurrentIndex(model_.index(row, std::max(currentIndex().column(), 0)));
}

void TLogGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // A row that is already the cursor's, or a change caused by our own move, needs no
    // confirmation.
    if (moving_ || !current.isValid() || current.row() == model_.rows().RecNo()) {
        QTableView::currentChanged(current, previous);
        return;
    }
    // Leaving a row that is being edited confirms it, as Enter does; the model may be
    // reset meanwhile, so the row the operator went to is taken again afterwards.
    const int row = current.row();
    const int column = current.column();
    moving_ = true;
    QTableView::currentChanged(current, previous);
    // Confirm runs only when the data set is in Edit state.
    if (editor_ != nullptr && model_.rows().State() == TDataSetState::Edit)
        editor_->Confirm();
    model_.rows().MoveTo(row);
    moving_ = false;
    // If the model was reset during Confirm or MoveTo, the view's current index may have been
    // lost, so it is set again to the row and column the operator chose.
    if (currentIndex().row() != row)
        setCurrentIndex(model_.index(row, column));
}

void TLogGridView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With a cell editor open its text reaches the row later; closing the editor
        // then submits the row.
        if (editor_ != nullptr && state() != QAbstractItemView::EditingState) {
            editor_->Confirm();
            return;
        }
        break;
    case Qt::Key_Escape:
        // Esc cancels the row's edit and is consumed; a read-only grid passes it on to the view.
        if (editor_ != nullptr) {
            editor_->Cancel();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

} // namespace tarvo
