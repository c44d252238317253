#pragma once

namespace tarvo {

// The voice keyer as the main window's message keys and Esc reach it.
class VoiceKeys {
public:
    virtual ~VoiceKeys() = default;
    // A message is being played.
    virtual bool VoicePlaying() const = 0;
    // Plays message slot n (1..10); an empty slot plays nothing.
    virtual void PlayVoiceMessage(int n) = 0;
    // Stops what plays or records and lets PTT go.
    virtual void StopVoice() = 0;
};

} // namespace tarvo
