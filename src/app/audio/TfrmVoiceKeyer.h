/*
 * Declares the voice keyer window, which implements VoiceKeyerView for a TVoiceKeyer bound to it
 * and exposes its widgets through accessors. The slot widgets are kept in three arrays of
 * VoiceSlots entries, indexed from zero. The slot accessors take slot numbers counted from 1.
 */
#pragma once

#include "audio/VoiceKeyer.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QStatusBar;
class QToolButton;

namespace tarvo {

// "Tarvo VoiceKeyer": the ten message slots with their play buttons, recording a message,
// the levels and the two tick boxes. Made at program start; works hidden.
class TfrmVoiceKeyer : public QWidget, public VoiceKeyerView {
    Q_OBJECT
public:
    explicit TfrmVoiceKeyer(QWidget* parent = nullptr);

    // Connects the controls to the keyer, which shows itself through this window.
    void Bind(TVoiceKeyer& keyer);

    // n counts from 1, so slot(1) is slots_[0]. For n = 0 or n above VoiceSlots, at() throws
    // std::out_of_range.
    QLineEdit* slot(int n) const { return slots_.at(static_cast<std::size_t>(n - 1)); }
    QToolButton* slotButton(int n) const {
        return slotButtons_.at(static_cast<std::size_t>(n - 1));
    }
    QPushButton* playButton(int n) const {
        return playButtons_.at(static_cast<std::size_t>(n - 1));
    }
    // Returns null for VKControl::Format; the combo box is reached through format().
    QPushButton* button(VKControl c) const;
    QComboBox* format() const { return Format_; }
    QSlider* slider(VKSlider s) const;
    QCheckBox* checkBox(VKBox b) const;
    QLabel* waveFile() const { return lblWaveFile_; }
    QPushButton* recordMixer() const { return btnRecMixer_; }
    QPushButton* playMixer() const { return btnPlayMixer_; }
    QStatusBar* statusBar() const { return statusBar_; }
    QMenu* statusMenu() const { return statusMenu_; }

    // VoiceKeyerView
    void setEnabled(VKControl control, bool on) override;
    void setPlayButtonsEnabled(bool on) override;
    void setPauseCaption(std::string_view caption) override;
    void setWaveFile(std::string_view text) override;
    void setSlot(int n, std::string_view text) override;
    void setChecked(VKBox box, bool on) override;
    void setFormats(const std::vector<std::string>& captions, int index) override;
    void setLevel(int percent) override;
    void setPosition(std::string_view text) override;
    void setSlider(VKSlider slider, int position) override;
    void setSliderEnabled(VKSlider slider, bool on) override;
    void setVolumeToolAvailable(bool on, std::string_view hint) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildSlots();
    QWidget* BuildRecorder();
    QWidget* BuildLevels();

    // Null until Bind. The event handlers check it; the lambdas are connected only in Bind, after
    // it is set.
    TVoiceKeyer* keyer_ = nullptr;
    // Zero-initialised, so each entry is null until BuildSlots fills it.
    std::array<QLineEdit*, VoiceSlots> slots_{};
    std::array<QToolButton*, VoiceSlots> slotButtons_{};
    std::array<QPushButton*, VoiceSlots> playButtons_{};
    QPushButton* btnSelectFile_ = nullptr;
    QLabel* lblWaveFile_ = nullptr;
    QComboBox* Format_ = nullptr;
    QPushButton* btnRecord_ = nullptr;
    QPushButton* btnPlay_ = nullptr;
    QPushButton* btnPause_ = nullptr;
    QPushButton* btnStop_ = nullptr;
    QProgressBar* AudioLevel_ = nullptr;
    QLabel* Position_ = nullptr;
    QSlider* trcbRecordLevel_ = nullptr;
    QSlider* trcbPlayLevel_ = nullptr;
    QPushButton* btnRecMixer_ = nullptr;
    QPushButton* btnPlayMixer_ = nullptr;
    QCheckBox* cbxVKEnabled_ = nullptr;
    QCheckBox* cbxVKPTT_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QMenu* statusMenu_ = nullptr;
    // Started by Bind with a 100 ms period. It is held by value, so it stops when the window is
    // destroyed.
    QTimer tick_;
};

} // namespace tarvo
