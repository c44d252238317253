/*
 * The window in which typed text is keyed as Morse: a line edit whose key presses go to a
 * TKeyboardCw logic object, a read-only box that the keyer's echo is appended to, and Clear and
 * Close buttons. The widget only turns Qt events into calls on that logic: window activation, show
 * and close become FormActivate, FormShow and FormClose, and each key press in the line edit
 * becomes Edit1KeyPress before the line edit handles the key itself. Echoed characters come back
 * through CharSent.
 */
#include "cw/TfrmKeybCW.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TfrmKeybCW::TfrmKeybCW(TMorse& morse, std::function<void(bool enabled)> enableClearEntry,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), logic_(morse, std::move(enableClearEntry)) {
    setObjectName("frmKeybCW");
    setWindowTitle(QStringLiteral("Keyboard CW"));

    Edit1_ = new QLineEdit(this);
    Edit1_->setObjectName("Edit1");
    Edit1_->setAccessibleName(QStringLiteral("Text att sända"));
    // The filter sends Edit1's key presses through eventFilter, so the logic sees each key before
    // the line edit inserts it.
    Edit1_->installEventFilter(this);
    Memo1_ = new QPlainTextEdit(this);
    Memo1_->setObjectName("Memo1");
    Memo1_->setAccessibleName(QStringLiteral("Sända tecken"));
    Memo1_->setReadOnly(true);
    btnRensa_ = new QPushButton(QStringLiteral("&Rensa"), this);
    btnRensa_->setObjectName("btnRensa");
    btnStang_ = new QPushButton(QStringLiteral("&Stäng"), this);
    btnStang_->setObjectName("btnStang");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit1_);
    layout->addWidget(Memo1_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnRensa_);
    buttons->addWidget(btnStang_);
    layout->addLayout(buttons);
    resize(420, 220);

    // textEdited fires only on the user's edits, not on setText, so the setText in ShowUpperCase
    // does not call it again.
    connect(Edit1_, &QLineEdit::textEdited, this, &TfrmKeybCW::ShowUpperCase);
    connect(btnRensa_, &QPushButton::clicked, this, [this] {
        Edit1_->clear();
        Memo1_->clear();
        Edit1_->setFocus();
    });
    // StangClick runs before close(), so the logic acts on the button before closeEvent calls
    // FormClose.
    connect(btnStang_, &QPushButton::clicked, this, [this] {
        logic_.StangClick();
        close();
    });
}

// KeyboardEcho turns the keyer's report into the text to append; an empty result adds nothing.
void TfrmKeybCW::CharSent(const std::string& charSent, int count) {
    const std::string echo = KeyboardEcho(charSent, count);
    if (echo.empty())
        return;
    // Moving to the end first keeps the echo in order even if the user clicked elsewhere in the
    // box.
    Memo1_->moveCursor(QTextCursor::End);
    Memo1_->insertPlainText(QString::fromStdString(echo));
}

void TfrmKeybCW::ShowUpperCase(const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    // setText puts the cursor at the end; restoring the saved position keeps it where the user was
    // typing in the middle of the line.
    const int cursor = Edit1_->cursorPosition();
    Edit1_->setText(upper);
    Edit1_->setCursorPosition(cursor);
}

bool TfrmKeybCW::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Edit1_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Escape is consumed, so neither the line edit nor the window handles it further.
    if (key->key() == Qt::Key_Escape) {
        logic_.Edit1KeyPress(KeyEscape);
        return true;
    }
    // Backspace and keys with exactly one character of text are passed on but not consumed; keys
    // with no text, such as arrows or Shift, never reach the logic.
    if (key->key() == Qt::Key_Backspace)
        logic_.Edit1KeyPress(KeyBackspace);
    else if (key->text().size() == 1)
        logic_.Edit1KeyPress(key->text().toStdString());
    // The field edits as usual.
    return false;
}

bool TfrmKeybCW::event(QEvent* event) {
    // Each activation starts with an empty field that has the focus, before the logic is told.
    if (event->type() == QEvent::WindowActivate) {
        Edit1_->clear();
        Edit1_->setFocus();
        logic_.FormActivate();
    }
    return QWidget::event(event);
}

void TfrmKeybCW::showEvent(QShowEvent* event) {
    logic_.FormShow();
    QWidget::showEvent(event);
}

void TfrmKeybCW::closeEvent(QCloseEvent* event) {
    logic_.FormClose();
    QWidget::closeEvent(event);
}

} // namespace tarvo
