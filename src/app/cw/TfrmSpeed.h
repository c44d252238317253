#pragma once

#include "cw/Morse.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSlider;

namespace tarvo {

// The window "CW": a slider for the keying speed, always on top.
class TfrmSpeed : public QWidget {
    Q_OBJECT
public:
    // `showSpeed` puts the new speed text on the status bar's speed button.
    TfrmSpeed(TMorse& morse, std::function<void(const QString& text)> showSpeed,
              QWidget* parent = nullptr);

    QSlider* slider() const { return slSpeed_; }
    QLabel* speedLabel() const { return lblSpeed_; }
    QPushButton* closeButton() const { return btnStang_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The slider and the label take the keyer's speed.
    void ShowCurrentSpeed();
    void SliderMoved(int cpm);

    TMorse& morse_;
    std::function<void(const QString&)> showSpeed_;
    QSlider* slSpeed_ = nullptr;
    QLabel* lblSpeed_ = nullptr;
    QPushButton* btnStang_ = nullptr;
};

} // namespace tarvo
