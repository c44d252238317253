#pragma once

#include "export/CabrilloEditor.h"

#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace tarvo {

// "Cabrillo Import": the exported text, to look at, correct, print, mail or save.
class TfrmCabrillo : public QWidget, public CabrilloEditorView {
    Q_OBJECT
public:
    explicit TfrmCabrillo(QWidget* parent = nullptr);

    void setLogic(TCabrilloEditor& logic) { logic_ = &logic; }
    // Runs when the window closes, however it is closed.
    std::function<void()> onClosed;
    // "Skicka Mail".
    std::function<void()> onMail;

    QPlainTextEdit* text() const { return text_; }
    QPushButton* mailButton() const { return btnMail_; }
    QLabel* status(int panel) const { return panel == 0 ? position_ : modified_; }

    // CabrilloEditorView
    void showEditor() override;
    void closeEditor() override;
    void setCaption(std::string_view caption) override;
    std::string caption() const override;
    void setLines(const std::vector<std::string>& lines) override;
    std::vector<std::string> lines() const override;
    void setModified(bool on) override;
    void setStatusText(int panel, std::string_view text) override;
    void setMailEnabled(bool on) override;
    void setFontSize(int size) override;
    void focusText() override;
    bool printText(std::string_view title) override;
    std::string askText(std::string_view caption, std::string_view prompt,
                        std::string_view text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CaretMoved();
    // Appends the next lines still to be shown.
    void FillStep() const;
    void FinishFill() const;

    TCabrilloEditor* logic_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* btnMail_ = nullptr;
    QSpinBox* fontSize_ = nullptr;
    QLabel* position_ = nullptr;
    QLabel* modified_ = nullptr;
    // A long text shows its first page at once and takes the rest a step at a time between
    // events, so that the main window answers keys meanwhile; reading the text finishes it.
    QTimer* fill_ = nullptr;
    bool fillAfterPaint_ = false;
    mutable std::vector<std::string> unfilled_;
    mutable std::size_t filledTo_ = 0;
};

} // namespace tarvo
