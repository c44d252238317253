#include "session/TfrmMain.h"

#include "audio/SoundRecorder.h"

namespace tarvo {

bool TfrmMain::RunRecorderCommand(MenuItem m) {
    if (m != MenuItem::SoundRecorder)
        return false;
    soundRecorder_->Show();
    return true;
}

} // namespace tarvo
