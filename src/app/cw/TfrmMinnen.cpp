/*
 * A tool window of memory buttons, one per CW message, in rows of MemoryButtonsPerRow with one
 * label above each column. Pressing a button calls runAction with its number and then returnFocus;
 * captions and hints are rebuilt from memText_ on each show and activation, so edited messages
 * appear without a refresh call. Button and label geometry is set by hand in LayOut on every
 * resize, and the stored placement applies to this widget while it is a window, or to its parent
 * dock widget while that floats.
 */
#include "cw/TfrmMinnen.h"

#include "layout/LayoutWidgets.h"

#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tarvo {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The key that sends message n, for the button's accessible name.
QString KeyName(int n) {
    // Numbers past the first row map to Ctrl plus the key of the same column: n =
    // MemoryButtonsPerRow + 3 gives "Ctrl+F3".
    return n <= MemoryButtonsPerRow ? QStringLiteral("F%1").arg(n)
                                    : QStringLiteral("Ctrl+F%1").arg(n - MemoryButtonsPerRow);
}

} // namespace

TfrmMinnen::TfrmMinnen(std::function<std::string(int n)> memText, QWidget* parent)
    : QWidget(parent, Qt::Tool), memText_(std::move(memText)) {
    setObjectName("frmMinnen");
    setWindowTitle(QStringLiteral("CW minnen"));
    // Labels are made for one row only; LayOut puts each above its column.
    for (int k = 1; k <= MemoryButtonsPerRow; ++k) {
        auto* l = new QLabel(Q(MemoryLabelCaption(k)), this);
        l->setObjectName(QStringLiteral("L%1").arg(k));
        labels_[static_cast<std::size_t>(k - 1)] = l;
    }
    for (int n = 1; n <= MemoryButtonCount; ++n) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("B%1").arg(n));
        b->setAccessibleName(QStringLiteral("Minne ") + KeyName(n));
        // The focus stays with the entry line; the window only sends.
        b->setFocusPolicy(Qt::NoFocus);
        // pressed rather than clicked, so the message starts as the mouse button goes down; either
        // callback may be unset and is then skipped.
        connect(b, &QPushButton::pressed, this, [this, n] {
            if (runAction)
                runAction(n);
            if (returnFocus)
                returnFocus();
        });
        buttons_[static_cast<std::size_t>(n - 1)] = b;
    }
    // The widget starts at the default placement's size; LoadPlacement may change it later.
    resize(placement_.Width, placement_.Height);
    LayOut();
}

void TfrmMinnen::UpdateCaptions() {
    for (int n = 1; n <= MemoryButtonCount; ++n) {
        // memText_ is asked for every message on each update, so the captions always follow the
        // current texts.
        const TMemoryButton m = MemoryButton(memText_(n));
        button(n)->setText(Q(m.Caption));
        button(n)->setToolTip(Q(m.Hint));
    }
}

QWidget* TfrmMinnen::FloatingFrame() {
    // As a top-level tool window the widget itself carries the placement; when docked, only a
    // floating QDockWidget parent counts, and a docked one gives null so placement_ keeps the last
    // floating geometry.
    if (isWindow())
        return this;
    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    return dock && dock->isFloating() ? dock : nullptr;
}

void TfrmMinnen::LoadPlacement(const TIniFile& ini) {
    placement_ = ReadMemoriesPlacement(ini);
    // While docked, the loaded placement is only stored, to be used once the window floats.
    if (QWidget* frame = FloatingFrame())
        PlaceWindow(*frame, placement_);
}

void TfrmMinnen::SavePlacement(TIniFile& ini) {
    if (QWidget* frame = FloatingFrame())
        placement_ = WindowPlacement(*frame);
    WriteMemoriesPlacement(ini, placement_);
}

void TfrmMinnen::LayOut() {
    const TMemoriesLayout layout = MemoriesLayout(width());
    // Any negative width from MemoriesLayout is held at zero before it reaches setGeometry.
    const int w = std::max(layout.ButtonWidth, 0);
    for (int n = 1; n <= MemoryButtonCount; ++n) {
        // Button n goes to zero-based row (n-1)/P and one-based column k, with P buttons per row:
        // button P+2 lands in row 1, column 2.
        const int row = (n - 1) / MemoryButtonsPerRow;
        const int k = (n - 1) % MemoryButtonsPerRow + 1;
        button(n)->setGeometry(layout.ButtonLeft(k), MemoryRowTop[row], w, MemoryButtonHeight);
    }
    for (int k = 1; k <= MemoryButtonsPerRow; ++k) {
        QLabel* l = label(k);
        // adjustSize fits each label to its caption before it is placed, so LabelLeft positions a
        // label of its true width.
        l->adjustSize();
        l->move(layout.LabelLeft(k), MemoryLabelTop);
    }
}

bool TfrmMinnen::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        UpdateCaptions();
    return QWidget::event(event);
}

void TfrmMinnen::showEvent(QShowEvent* event) {
    UpdateCaptions();
    QWidget::showEvent(event);
}

void TfrmMinnen::resizeEvent(QResizeEvent* event) {
    LayOut();
    QWidget::resizeEvent(event);
}

void TfrmMinnen::keyPressEvent(QKeyEvent* event) {
    // Escape goes to focusCall only when one is set; otherwise the base handler gets the key.
    if (event->key() == Qt::Key_Escape && focusCall) {
        focusCall();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvo
