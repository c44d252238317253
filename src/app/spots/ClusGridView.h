#pragma once

#include "spots/SpotTableModel.h"

#include <QSortFilterProxyModel>
#include <QTableView>

#include <functional>

namespace tarvo {

// The spot grid: the spots in arrival order unless the operator sorts or filters a column
// from the header's menu. Rows reported to the callbacks are the table's own. Esc is the
// window's key, which goes back to the callsign from here.
class TClusGridView : public QTableView {
    Q_OBJECT
public:
    TClusGridView(TSpotTableModel& model, QWidget* parent = nullptr);

    std::function<void(int recNo)> onDoubleClick;
    std::function<void()> onClearAll;
    std::function<void()> onShowFilter;

    // The header's menu for one column: widths, sorting and filtering.
    void ShowColumnMenu(int column, const QPoint& at);
    void FilterColumn(int column, const QString& text);

private:
    void BuildPopupMenu();

    QSortFilterProxyModel proxy_;
};

} // namespace tarvo
