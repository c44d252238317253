// The main window's voice keyer: its window, made at start and working hidden, over the
// desktop's sound system, the keyer's lines and the main window's lamps and auto-CQ.
#include "session/TfrmMain.h"

#include "audio/SoundSystem.h"
#include "audio/TfrmVoiceKeyer.h"

namespace tarvo {

void TfrmMain::BuildVoiceKeyer(const Deps& deps) {
    voicePlayer_ = MakeWavePlayer();
    voiceCapture_ = MakeAudioCapture();
    mixer_ = MakeMixer();
    volumeTool_ = MakeVolumeTool();
    frmVoiceKeyer_ = new TfrmVoiceKeyer(this);
    KeyLines& lines = deps.keyLines != nullptr ? *deps.keyLines : *keyLines_;
    voiceKeyer_ = std::make_unique<TVoiceKeyer>(
        TVoiceKeyer::Deps{session_.Logg, session_.Station, *frmVoiceKeyer_, *this, *autoCq_, lines,
                          *voicePlayer_, *voiceCapture_, *mixer_, *volumeTool_, dialogs_,
                          deps.appFolder, [this]() -> std::optional<std::filesystem::path> {
                              if (session_.Logg.ProfileFile.empty())
                                  return std::nullopt;
                              return profiles_.ProfilePath();
                          }});
    frmVoiceKeyer_->Bind(*voiceKeyer_);
    cwKeys_->SetVoiceKeys(voiceKeyer_.get());
}

bool TfrmMain::RunVoiceCommand(MenuItem m) {
    if (m != MenuItem::VoiceKeyer)
        return false;
    frmVoiceKeyer_->show();
    frmVoiceKeyer_->raise();
    frmVoiceKeyer_->activateWindow();
    return true;
}

} // namespace tarvo
