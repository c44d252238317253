/*
 * Provides the frame that every worked list shares: a stay-on-top tool window holding a read-only
 * table view over a TWorkedTableModel. Subclasses add the grid's right-click commands through
 * AddCommand. ReadLayout takes placement, grid width, font and column layout from the profile,
 * then reapplies the contest's columns that ApplyColumns stored. SaveLayout writes the layout back
 * and runs on every close. The event filter catches Esc pressed in the grid, settles the data set
 * and hands control to onEscape.
 */
#include "scoring/WorkedToolWindow.h"

#include "layout/LayoutWidgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

TWorkedToolWindow::TWorkedToolWindow(const char* name, const char* caption, TDataSet& rows,
                                     std::span<const TWorkedColumn> columns, const char* gridName,
                                     const TWindowLayoutKeys& keys, ProfileFile profile,
                                     QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), keys_(keys),
      profile_(std::move(profile)) {
    setObjectName(name);
    setWindowTitle(QString::fromUtf8(caption));
    // The default chooser opens the font dialog over this window and yields nothing when it is
    // cancelled; setFontChooser replaces it.
    chooseFont_ = [this](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, current, this);
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    };
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableView(this);
    grid_->setObjectName(gridName);
    model_ = new TWorkedTableModel(rows, columns, this);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // The actions that AddCommand attaches to the grid become its right-click menu.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Lets eventFilter see the grid's key presses before the view acts on them, so Esc can be
    // taken here.
    grid_->installEventFilter(this);
    KeepColumnWidths(*grid_, layout_.Columns);
    body_->addWidget(grid_, 1);
}

QAction* TWorkedToolWindow::AddCommand(const char* name, const char* text,
                                       std::function<void()> run) {
    // The action is parented to the grid so it shows in the grid's context menu; with the window
    // as connection context, the link goes when the window goes.
    auto* a = new QAction(QString::fromUtf8(text), grid_);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    grid_->addAction(a);
    return a;
}

QAction* TWorkedToolWindow::action(const QString& name) const {
    // Linear search in which the first action with that object name wins; nullptr when none has
    // it.
    for (QAction* a : grid_->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TWorkedToolWindow::ApplyColumns(const std::optional<TGridColumns>& columns) {
    if (!columns)
        return;
    // Stored before the closed check, so a later ReadLayout still sees that the contest closed
    // this window and does not reapply the columns.
    columns_ = columns;
    if (columns->WindowClosed) {
        close();
        return;
    }
    // Hides every column, then shows only the listed fields. A field the model has no column for
    // (columnOf gives -1) is skipped, and an empty list leaves every column hidden.
    for (int c = 0; c < model_->columnCount(); ++c)
        grid_->setColumnHidden(c, true);
    for (const std::string& field : columns->Fields)
        if (const int c = model_->columnOf(field); c >= 0)
            grid_->setColumnHidden(c, false);
}

void TWorkedToolWindow::ApplyFont(const QFont& font, int color) {
    grid_->setFont(font);
    // The colour is kept in the layout so SaveLayout stores it with the rest.
    layout_.Font.Color = color;
    ApplyTextColor(*grid_, color);
}

void TWorkedToolWindow::ReadLayout() {
    // Without a profile function the path is empty.
    const std::filesystem::path profile = profile_ ? profile_() : std::filesystem::path{};
    layout_ = ReadWindowLayout(TIniFile(profile), keys_);
    PlaceWindow(*this, layout_.Place);
    // The grid width is restored only for windows whose keys name a width entry.
    if (!keys_.GridWidthKey.empty())
        grid_->resize(layout_.GridWidth, grid_->height());
    ApplyFont(LayoutFont(grid_->font(), layout_.Font), layout_.Font.Color);
    ApplyColumnLayout(*grid_, layout_.Columns);
    // The contest decides which bands show, whatever the profile kept.
    if (columns_ && !columns_->WindowClosed)
        ApplyColumns(columns_);
}

bool TWorkedToolWindow::SaveLayout() {
    layout_.Place = WindowPlacement(*this);
    layout_.GridWidth = grid_->width();
    // Only the point size is taken here; the family is recorded by ChangeFont when a font is
    // chosen.
    layout_.Font.Size = grid_->font().pointSize();
    layout_.Columns = ColumnLayout(*grid_, layout_.Columns, keys_.Columns);
    return StoreWindowLayout(profile_ ? profile_() : std::filesystem::path{}, keys_, layout_);
}

bool TWorkedToolWindow::ChangeFont() {
    const std::optional<QFont> chosen = chooseFont_(grid_->font());
    if (!chosen)
        return false;
    // Records the family for SaveLayout; the text colour stays as it was.
    layout_.Font.Name = chosen->family().toStdString();
    ApplyFont(*chosen, layout_.Font.Color);
    return true;
}

void TWorkedToolWindow::closeEvent(QCloseEvent* event) {
    // Every close writes the layout, including one made by ApplyColumns for a closed window; the
    // result is not checked.
    SaveLayout();
    QWidget::closeEvent(event);
}

bool TWorkedToolWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Esc is consumed whether or not onEscape is set, so the view never handles it itself.
        model_->rows().CheckBrowseMode();
        if (onEscape)
            onEscape();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo
