#pragma once

#include "cw/Memories.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace tarvo {

// The memories window: a button per CW message that sends it like its function key. It
// is a tool window of its own; put into a QDockWidget (setWidget) it docks, and the
// placement then applies to the dock widget while that floats.
class TfrmMinnen : public QWidget {
    Q_OBJECT
public:
    // `memText(n)` is the current text of message n (1..20).
    explicit TfrmMinnen(std::function<std::string(int n)> memText, QWidget* parent = nullptr);

    // A button was pressed: send message n (the main window's actFn) ...
    std::function<void(int n)> runAction;
    // ... and then give the focus back to the main window's focused control.
    std::function<void()> returnFocus;
    // Esc in the window: focus the call field.
    std::function<void()> focusCall;

    // Captions and hints from the messages; done on every activation.
    void UpdateCaptions();
    void LoadPlacement(const TIniFile& ini);
    // Writes where the window is now, or, while it is docked, where it was last floating.
    void SavePlacement(TIniFile& ini);

    QPushButton* button(int n) const { return buttons_[static_cast<std::size_t>(n - 1)]; }
    QLabel* label(int k) const { return labels_[static_cast<std::size_t>(k - 1)]; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The window that the placement is about; none while docked.
    QWidget* FloatingFrame();
    void LayOut();

    std::function<std::string(int)> memText_;
    std::array<QPushButton*, MemoryButtonCount> buttons_{};
    std::array<QLabel*, MemoryButtonsPerRow> labels_{};
    TMemoriesPlacement placement_ = CWMinnenPlacement;
};

} // namespace tarvo
