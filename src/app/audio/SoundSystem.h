#pragma once

#include "audio/AudioDevices.h"

#include <memory>

namespace tarvo {

// The desktop's sound system: the default output and input and their volumes, through the
// sound server (PulseAudio, or PipeWire in its place). Each call makes an object of its own, so
// that the voice keyer and the QSO recorder can play and record at the same time. Call on the
// thread that runs the Qt event loop, with the application made; the objects deliver
// their events there.
std::unique_ptr<WavePlayer> MakeWavePlayer();
std::unique_ptr<AudioCapture> MakeAudioCapture();
std::unique_ptr<Mixer> MakeMixer();
std::unique_ptr<VolumeTool> MakeVolumeTool();

} // namespace tarvo
