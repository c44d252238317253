/*
 * Binds each device factory to its sound-server implementation, so every call returns a new,
 * separately owned object behind the abstract interface.
 */
#include "audio/SoundSystem.h"
#include "audio/PavucontrolTool.h"
#include "audio/PulseCapture.h"
#include "audio/PulseMixer.h"
#include "audio/PulseWavePlayer.h"

namespace tarvo {

std::unique_ptr<WavePlayer> MakeWavePlayer() {
    return std::make_unique<PulseWavePlayer>();
}

std::unique_ptr<AudioCapture> MakeAudioCapture() {
    return std::make_unique<PulseCapture>();
}

std::unique_ptr<Mixer> MakeMixer() {
    return std::make_unique<PulseMixer>();
}

std::unique_ptr<VolumeTool> MakeVolumeTool() {
    return std::make_unique<PavucontrolTool>();
}

} // namespace tarvo
