#pragma once

#include "cw/AutoCq.h"
#include "cw/CwKeys.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QTimer;

namespace tarvo {

// The keyer's controls on the main window's status line: the transmit lamp Shape1, the
// key lamp Shape2 and the auto-CQ pause (lblRptDelay, lblDelay, CQDelayBar, lblRptMin).
class TCwStatus : public QWidget, public AutoCqView {
    Q_OBJECT
public:
    // `timer` is AutoCQTimer; `showDelay` puts a delay into the settings box.
    TCwStatus(QTimer& timer, std::function<void(double)> showDelay, QWidget* parent = nullptr);

    void setLampColor(Lamp lamp, int color);
    // "Nyckling av" while the keyer is switched off.
    void setKeyerOff(bool off);
    QLabel* keyerOff() const { return lblKeyerOff_; }
    // A keyer device that cannot be opened, until the port opens.
    void setPortProblem(const std::string& message);
    QLabel* portProblem() const { return lblPortProblem_; }
    QLabel* lamp(Lamp l) const { return l == Lamp::Shape1 ? Shape1_ : Shape2_; }
    QProgressBar* bar() const { return CQDelayBar_; }
    QLabel* rptMin() const { return lblRptMin_; }
    QLabel* delayLabel() const { return lblDelay_; }

    // AutoCqView
    void setBarMax(int max) override;
    void setBarPosition(int position) override;
    void setBarStartColor(int color) override;
    void setBarEndColor(int color) override;
    void setRptMin(std::string_view text) override;
    void setDelayLabel(std::string_view text) override;
    void setControlsEnabled(bool enabled) override;
    void setTimerRunning(bool running) override;
    void showDelaySetting(std::string_view text) override;

private:
    void PaintBar();

    QTimer& timer_;
    std::function<void(double)> showDelay_;
    QLabel* Shape1_ = nullptr;
    QLabel* Shape2_ = nullptr;
    QLabel* lblRptDelay_ = nullptr;
    QLabel* lblDelay_ = nullptr;
    QProgressBar* CQDelayBar_ = nullptr;
    QLabel* lblRptMin_ = nullptr;
    QLabel* lblKeyerOff_ = nullptr;
    QLabel* lblPortProblem_ = nullptr;
    int startColor_ = AutoCqRed;
    int endColor_ = AutoCqGreen;
};

} // namespace tarvo
