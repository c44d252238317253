#pragma once

#include "cw/KeyboardCw.h"

#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo {

// The window "Keyboard CW": what is typed into Edit1 is keyed character by character,
// and Memo1 echoes each character as the keyer finishes it.
class TfrmKeybCW : public QWidget {
    Q_OBJECT
public:
    // `enableClearEntry` switches the main window's actRensaInmatningar.
    TfrmKeybCW(TMorse& morse, std::function<void(bool enabled)> enableClearEntry,
               QWidget* parent = nullptr);

    QLineEdit* typingField() const { return Edit1_; }
    QPlainTextEdit* echoBox() const { return Memo1_; }
    QPushButton* clearButton() const { return btnRensa_; }
    QPushButton* closeButton() const { return btnStang_; }

public slots:
    // The keyer's OnCharSent, delivered on the user-interface thread.
    void CharSent(const std::string& charSent, int count);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowUpperCase(const QString& text);

    TKeyboardCw logic_;
    QLineEdit* Edit1_ = nullptr;
    QPlainTextEdit* Memo1_ = nullptr;
    QPushButton* btnRensa_ = nullptr;
    QPushButton* btnStang_ = nullptr;
};

} // namespace tarvo
