#include "audio/SoundRecorder.h"

#include "audio/SoundSystem.h"
#include "audio/TfrmAudio.h"
#include "platform/UiThread.h"

namespace tarvo {

TSoundRecorder::TSoundRecorder(QWidget* parent, std::filesystem::path appFolder, Dialogs& dialogs,
                               const Clock& clock)
    : parent_(parent), appFolder_(std::move(appFolder)), dialogs_(dialogs), clock_(clock) {}

TSoundRecorder::~TSoundRecorder() {
    // The window calls the logic up to its last event; the logic completes a running
    // recording while its devices are still there.
    delete window_;
    logic_.reset();
}

void TSoundRecorder::Show() {
    if (!logic_) {
        capture_ = MakeAudioCapture();
        player_ = MakeWavePlayer();
        mixer_ = MakeMixer();
        window_ = new TfrmAudio(parent_);
        logic_ = std::make_unique<TAudioRecorder>(
            appFolder_, TAudioRecorder::Devices{*capture_, *player_, mixer_.get()}, dialogs_,
            clock_, *window_,
            [window = window_](std::function<void()> f) { PostToUi(window, std::move(f)); });
        window_->setLogic(*logic_);
        logic_->FormCreate();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace tarvo
