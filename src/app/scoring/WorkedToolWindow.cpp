#include "scoring/WorkedToolWindow.h"

#include "platform/WindowsColor.h"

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
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->installEventFilter(this);
    body_->addWidget(grid_, 1);
}

QAction* TWorkedToolWindow::AddCommand(const char* name, const char* text,
                                       std::function<void()> run) {
    auto* a = new QAction(QString::fromUtf8(text), grid_);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    grid_->addAction(a);
    return a;
}

QAction* TWorkedToolWindow::action(const QString& name) const {
    for (QAction* a : grid_->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TWorkedToolWindow::ApplyColumns(const std::optional<TGridColumns>& columns) {
    if (!columns)
        return;
    columns_ = columns;
    if (columns->WindowClosed) {
        close();
        return;
    }
    for (int c = 0; c < model_->columnCount(); ++c)
        grid_->setColumnHidden(c, true);
    for (const std::string& field : columns->Fields)
        if (const int c = model_->columnOf(field); c >= 0)
            grid_->setColumnHidden(c, false);
}

void TWorkedToolWindow::ApplyFont(const QFont& font, int color) {
    grid_->setFont(font);
    fontColor_ = color;
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Text, FromWindowsColor(color));
    grid_->setPalette(palette);
}

void TWorkedToolWindow::ReadLayout() {
    const TWindowLayout l =
        LoadWindowLayout(profile_ ? profile_() : std::filesystem::path{}, keys_);
    move(l.Left, l.Top);
    resize(l.Width, l.Height);
    if (!keys_.GridWidthKey.empty())
        grid_->resize(l.GridWidth, grid_->height());
    fontName_ = l.FontName;
    QFont font = grid_->font();
    if (!fontName_.empty())
        font.setFamily(QString::fromStdString(fontName_));
    font.setPointSize(std::max(1, l.FontSize));
    ApplyFont(font, l.FontColor);
    for (int c = 0; c < static_cast<int>(l.Columns.size()) && c < model_->columnCount(); ++c) {
        grid_->setColumnWidth(c, l.Columns[static_cast<std::size_t>(c)].Width);
        grid_->setColumnHidden(c, !l.Columns[static_cast<std::size_t>(c)].Visible);
    }
    // The contest decides which bands show, whatever the profile kept.
    if (columns_ && !columns_->WindowClosed)
        ApplyColumns(columns_);
}

bool TWorkedToolWindow::SaveLayout() {
    TWindowLayout l;
    l.Top = y();
    l.Left = x();
    l.Width = width();
    l.Height = height();
    l.GridWidth = grid_->width();
    l.FontName = fontName_;
    l.FontSize = grid_->font().pointSize();
    l.FontColor = fontColor_;
    for (int c = 0; c < keys_.Columns && c < model_->columnCount(); ++c)
        l.Columns.push_back({!grid_->isColumnHidden(c), grid_->columnWidth(c)});
    return StoreWindowLayout(profile_ ? profile_() : std::filesystem::path{}, keys_, l);
}

bool TWorkedToolWindow::ChangeFont() {
    const std::optional<QFont> chosen = chooseFont_(grid_->font());
    if (!chosen)
        return false;
    fontName_ = chosen->family().toStdString();
    ApplyFont(*chosen, fontColor_);
    return true;
}

void TWorkedToolWindow::closeEvent(QCloseEvent* event) {
    SaveLayout();
    QWidget::closeEvent(event);
}

bool TWorkedToolWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        model_->rows().CheckBrowseMode();
        if (onEscape)
            onEscape();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo
