#include "map/AdvGridView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tarvo {

namespace {

constexpr int HintDelayMs = 100;
constexpr int HintShownMs = 10'000;
constexpr int HintMaxWidth = 250;

QColor Color(TRgb rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

} // namespace

TAdvGridView::TAdvGridView(QWidget* parent) : QWidget(parent) {
    setObjectName("Adv");
    setAccessibleName(QStringLiteral("Körda rutor"));
    setFixedSize(sizeHint());
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    hintDelay_.setSingleShot(true);
    hintDelay_.setInterval(HintDelayMs);
    connect(&hintDelay_, &QTimer::timeout, this, [this] { ShowHint(); });
    // A hint window of our own: a tool tip cannot be held to a width.
    hint_ = new QLabel(this, Qt::ToolTip);
    hint_->setObjectName("AdvHint");
    hint_->setForegroundRole(QPalette::ToolTipText);
    hint_->setBackgroundRole(QPalette::ToolTipBase);
    hint_->setPalette(QToolTip::palette());
    hint_->setAutoFillBackground(true);
    hint_->setMargin(2);
    hint_->setWordWrap(true);
    hint_->setMaximumWidth(HintMaxWidth);
    hintShown_.setSingleShot(true);
    hintShown_.setInterval(HintShownMs);
    connect(&hintShown_, &QTimer::timeout, hint_, &QWidget::hide);
}

QSize TAdvGridView::sizeHint() const {
    return {AdvColumns * AdvCellSize, AdvRows * AdvCellSize};
}

void TAdvGridView::setBackground(const std::filesystem::path& picture, int left, int top) {
    background_ = picture.empty() ? QPixmap() : QPixmap(QString::fromStdString(picture.string()));
    backgroundAt_ = {left, top};
    update();
}

void TAdvGridView::setGridLineWidth(int width) {
    gridLines_ = width;
    update();
}

QFont TAdvGridView::cellFont() const {
    QFont cells = font();
    cells.setFamily(QStringLiteral("Small Fonts"));
    cells.setPixelSize(9);
    return cells;
}

void TAdvGridView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!background_.isNull())
        p.drawPixmap(backgroundAt_, background_);
    if (grid_ == nullptr)
        return;
    p.setFont(cellFont());
    for (int row = 0; row < AdvRows; ++row)
        for (int column = 0; column < AdvColumns; ++column) {
            const TAdvCell& cell = grid_->Cell(column, row);
            const QRect box(column * AdvCellSize, row * AdvCellSize, AdvCellSize - gridLines_,
                            AdvCellSize - gridLines_);
            if (cell.Color)
                p.fillRect(box, Color(*cell.Color));
            if (cell.Text.empty())
                continue;
            p.setPen(cell.TextColor ? Color(*cell.TextColor) : palette().color(QPalette::Text));
            p.drawText(box, Qt::AlignCenter, QString::fromStdString(cell.Text));
        }
    if (gridLines_ == 0)
        return;
    p.setPen(palette().color(QPalette::Mid));
    for (int c = 1; c <= AdvColumns; ++c)
        p.drawLine(c * AdvCellSize - 1, 0, c * AdvCellSize - 1, height());
    for (int r = 1; r <= AdvRows; ++r)
        p.drawLine(0, r * AdvCellSize - 1, width(), r * AdvCellSize - 1);
}

QString TAdvGridView::hintAt(QPoint pos) const {
    if (grid_ == nullptr || !rect().contains(pos))
        return {};
    const std::optional<std::string> hint =
        grid_->AdvGridHint(pos.x() / AdvCellSize, pos.y() / AdvCellSize);
    // The hint's lines end in LF CR; a tool tip wants only the LF.
    return hint ? QString::fromStdString(*hint).remove(QLatin1Char('\r')) : QString();
}

void TAdvGridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (pos.x() / AdvCellSize != hintAt_.x() / AdvCellSize ||
        pos.y() / AdvCellSize != hintAt_.y() / AdvCellSize)
        hint_->hide();
    hintAt_ = pos;
    hintDelay_.start();
    QWidget::mouseMoveEvent(event);
}

void TAdvGridView::leaveEvent(QEvent* event) {
    hintDelay_.stop();
    hint_->hide();
    QWidget::leaveEvent(event);
}

void TAdvGridView::ShowHint() {
    const QString hint = hintAt(hintAt_);
    if (hint.isEmpty())
        return;
    // A third of the grid's width to the right of where a hint would stand, below the pointer.
    hint_->setText(hint);
    hint_->adjustSize();
    hint_->move(mapToGlobal(hintAt_ + QPoint(width() / 3, 20)));
    hint_->show();
    hintShown_.start();
}

} // namespace tarvo
