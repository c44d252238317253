#pragma once

#include "audio/AudioRecorder.h"

#include <filesystem>
#include <memory>

class QWidget;

namespace tarvo {

class TfrmAudio;

// The QSO recorder as the main window opens it: the window, its logic and the sound
// system's devices. All are made at the first opening, so that a program that never opens
// the recorder touches no sound device and asks nothing of the sound server.
class TSoundRecorder {
public:
    TSoundRecorder(QWidget* parent, std::filesystem::path appFolder, Dialogs& dialogs,
                   const Clock& clock);
    ~TSoundRecorder();
    TSoundRecorder(const TSoundRecorder&) = delete;
    TSoundRecorder& operator=(const TSoundRecorder&) = delete;

    // "Sound Recorder": makes the recorder when needed and shows its window.
    void Show();
    // Nothing before the first Show.
    TfrmAudio* window() const { return window_; }
    TAudioRecorder* logic() const { return logic_.get(); }

private:
    QWidget* parent_;
    std::filesystem::path appFolder_;
    Dialogs& dialogs_;
    const Clock& clock_;
    std::unique_ptr<AudioCapture> capture_;
    std::unique_ptr<WavePlayer> player_;
    std::unique_ptr<Mixer> mixer_;
    TfrmAudio* window_ = nullptr;
    std::unique_ptr<TAudioRecorder> logic_;
};

} // namespace tarvo
