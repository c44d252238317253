/*
 * Shows the spot model through a sort-and-filter proxy in a read-only table, with one selectable
 * row at a time and alternating row colours. The header's right-click menu sorts, filters and
 * sizes columns through that proxy. The view's own right-click menu and a double-click hand their
 * work to callbacks the owner sets, and an unset callback makes its action do nothing.
 */
#include "spots/ClusGridView.h"

#include "platform/WindowsColor.h"

#include <QAction>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>

namespace tarvo {

namespace {

// The two row colours are Windows colour values, which FromWindowsColor turns into Qt colours.
constexpr int RowColor = 14548991;
constexpr int AlternateRowColor = 16769734;

} // namespace

TClusGridView::TClusGridView(TSpotTableModel& model, QWidget* parent) : QTableView(parent) {
    setObjectName("ClusGrid");
    setAccessibleName(QStringLiteral("Cluster spots"));
    proxy_.setSourceModel(&model);
    proxy_.setFilterCaseSensitivity(Qt::CaseInsensitive);
    setModel(&proxy_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each row is the font's height plus 4 pixels, instead of the style's default row size.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    QPalette colours = palette();
    colours.setColor(QPalette::Base, FromWindowsColor(RowColor));
    colours.setColor(QPalette::AlternateBase, FromWindowsColor(AlternateRowColor));
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setAlternatingRowColors(true);

    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // logicalIndexAt gives -1 when the click falls beyond the last column, and ShowColumnMenu then
    // opens no menu.
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& at) {
                ShowColumnMenu(horizontalHeader()->logicalIndexAt(at),
                               horizontalHeader()->mapToGlobal(at));
            });
    // The index belongs to the proxy, so mapToSource turns a sorted or filtered row back into the
    // model's row before the callback gets it.
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (onDoubleClick && index.isValid())
            onDoubleClick(proxy_.mapToSource(index).row());
    });
    BuildPopupMenu();
}

void TClusGridView::BuildPopupMenu() {
    // ActionsContextMenu makes the actions added to the view its right-click menu, in the order
    // addActions gets them.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* clear = new QAction(QStringLiteral("Rensa Alla"), this);
    clear->setObjectName("RensaAlla");
    connect(clear, &QAction::triggered, this, [this] {
        if (onClearAll)
            onClearAll();
    });
    // Kept visible as in the menu the operators know; it has no action yet.
    auto* save = new QAction(QStringLiteral("Spara i en textfil"), this);
    save->setObjectName("SparaTextfil");
    save->setEnabled(false);
    auto* filter = new QAction(QStringLiteral("Visa filter"), this);
    filter->setObjectName("VisaFilter");
    connect(filter, &QAction::triggered, this, [this] {
        if (onShowFilter)
            onShowFilter();
    });
    addActions({clear, save, filter});
}

void TClusGridView::ShowColumnMenu(int column, const QPoint& at) {
    if (column < 0)
        return;
    // The menu lives on the stack because exec blocks until an entry is chosen or the menu closes.
    // Each entry's lambda captures the column by value.
    QMenu menu(this);
    menu.addAction(QStringLiteral("Sortera stigande"), this,
                   [this, column] { sortByColumn(column, Qt::AscendingOrder); });
    menu.addAction(QStringLiteral("Sortera fallande"), this,
                   [this, column] { sortByColumn(column, Qt::DescendingOrder); });
    // Sorting on column -1 returns the proxy to the source model's order, which is arrival order.
    menu.addAction(QStringLiteral("Ankomstordning"), this, [this] { proxy_.sort(-1); });
    menu.addSeparator();
    // The dialog is titled with the column's header text. A cancelled dialog leaves ok false and
    // the filter unchanged, while an accepted empty text shows every row.
    menu.addAction(QStringLiteral("Filtrera..."), this, [this, column] {
        bool ok = false;
        const QString title = model()->headerData(column, Qt::Horizontal).toString();
        const QString text = QInputDialog::getText(
            this, title, QStringLiteral("Visa rader som innehåller:"), QLineEdit::Normal, {}, &ok);
        if (ok)
            FilterColumn(column, text);
    });
    // Column -1 makes the proxy search every column, and the empty string then matches every row.
    menu.addAction(QStringLiteral("Visa alla rader"), this, [this] { FilterColumn(-1, {}); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Anpassa kolumnbredd"), this,
                   [this, column] { resizeColumnToContents(column); });
    menu.addAction(QStringLiteral("Anpassa alla kolumner"), this,
                   [this] { resizeColumnsToContents(); });
    menu.exec(at);
}

void TClusGridView::FilterColumn(int column, const QString& text) {
    // Only one column filters at a time, so a new filter replaces both the previous column and its
    // text. Matching is the case-insensitive substring test set in the constructor.
    proxy_.setFilterKeyColumn(column);
    proxy_.setFilterFixedString(text);
}

} // namespace tarvo
