#pragma once

#include "audio/AudioDevices.h"
#include "audio/AudioFormats.h"
#include "audio/VoiceRecording.h"
#include "cw/AutoCq.h"
#include "cw/CwKeys.h"
#include "cw/VoiceKeys.h"
#include "platform/Dialogs.h"
#include "platform/KeyLines.h"
#include "settings/TStationSettings.h"
#include "state/TLogg.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The voice keyer's state.
struct TVK {
    std::filesystem::path IniFolder;   // "IniFiles" under the program's folder
    std::filesystem::path AudioFolder; // "AudioFiles/" under the program's folder
    std::filesystem::path LastFile;    // the message last played or recorded
    bool FileChosen = false;           // a file has been chosen for a new recording
    bool VoicePlaying = false;
};

// The sound server's lines the sliders work on: the default output and input.
struct TVKLines {
    std::string Playback;
    std::string Recording;
};

inline constexpr int MaxLevel = 65535;
// The ten slots, F1 .. F10.
inline constexpr int VoiceSlots = 10;
inline constexpr std::uint8_t VoicePttOn = 13;
inline constexpr std::uint8_t VoicePttOff = 8;
inline constexpr std::string_view WaveFilter = "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*";

enum class VKControl { Format, btnSelectFile, btnRecord, btnPlay, btnPause, btnStop };
enum class VKSlider { trcbRecordLevel, trcbPlayLevel };
enum class VKBox { cbxVKEnabled, cbxVKPTT };

// What the voice keyer needs of TfrmVoiceKeyer.
class VoiceKeyerView {
public:
    virtual ~VoiceKeyerView() = default;
    virtual void setEnabled(VKControl control, bool on) = 0;
    // SpeedButton1 .. SpeedButton10.
    virtual void setPlayButtonsEnabled(bool on) = 0;
    virtual void setPauseCaption(std::string_view caption) = 0;
    virtual void setWaveFile(std::string_view text) = 0; // lblWaveFile
    virtual void setSlot(int n, std::string_view text) = 0;
    virtual void setChecked(VKBox box, bool on) = 0;
    virtual void setFormats(const std::vector<std::string>& captions, int index) = 0;
    virtual void setLevel(int percent) = 0;              // AudioLevel
    virtual void setPosition(std::string_view text) = 0; // Position
    virtual void setSlider(VKSlider slider, int position) = 0;
    virtual void setSliderEnabled(VKSlider slider, bool on) = 0;
    // "Inspeln. Mixer", "Uppspeln. Mixer " and the status bar's volume tool; the hint says
    // what to install when it is missing, empty when it is there.
    virtual void setVolumeToolAvailable(bool on, std::string_view hint) = 0;
};

// The voice keyer: ten messages on F1 .. F10, played with PTT on the parallel port,
// recorded from the microphone, and the sound card's levels.
class TVoiceKeyer final : public VoiceKeys {
public:
    struct Deps {
        TLogg& logg;
        // Holds the slots and the two tick boxes for the profile.
        TStationSettings& station;
        VoiceKeyerView& view;
        CwKeysView& lamps;
        TAutoCq& autoCq;
        KeyLines& lines;
        WavePlayer& player;
        AudioCapture& capture;
        Mixer& mixer;
        VolumeTool& volumeTool;
        Dialogs& dialogs;
        std::filesystem::path appFolder;
        // The current profile's file; none when no profile is chosen.
        std::function<std::optional<std::filesystem::path>()> profile;
    };
    explicit TVoiceKeyer(Deps deps);
    ~TVoiceKeyer() override;
    TVoiceKeyer(const TVoiceKeyer&) = delete;
    TVoiceKeyer& operator=(const TVoiceKeyer&) = delete;

    const TVK& VK() const { return vk_; }
    const TVKLines& Lines() const { return lines_; }
    int FormatNumber() const { return format_; }
    bool Recording() const { return recording_ != nullptr; }

    // The window made: folders, dialogs, formats, mixer lines and the settings shown.
    void FormCreate();
    // The slots and tick boxes as the settings hold them (after a profile is loaded).
    void ShowSettings();
    // The window asked to close: the slots and tick boxes go to the profile.
    void FormCloseQuery();
    // The program ends: nothing plays or records and PTT is let go.
    void Shutdown();

    // VoiceKeys
    // From the key press on, not only once the device has started.
    bool VoicePlaying() const override { return vk_.VoicePlaying || started_; }
    void PlayVoiceMessage(int n) override;
    void StopVoice() override;

    // The window's controls.
    void SpeedButtonClick(int n);
    void SlotEdited(int n, std::string_view text);
    void SlotButtonClick(int n);
    void btnSelectFileClick();
    void btnRecordClick();
    void btnPlayClick();
    void btnPauseClick();
    void btnStopClick();
    void FormatChange(int index);
    void CheckBoxClick(VKBox box, bool on);
    void SliderChange(VKSlider slider, int position);
    void FormActivate();
    void OpenVolumeTool(VolumePage page);
    // Every 100 ms: the time and the level, and a recording the disk ended.
    void Tick();

    // The player's events.
    void PlayerStart();
    void PlayerEnd();
    void PlayerError(const std::string& why);

private:
    void Play(const std::filesystem::path& file);
    void EndRecording();
    void ShowIdle();
    void ShowBusy();
    void SwitchPtt(std::uint8_t value);
    void ShowSliders();
    void Error(const std::string& text);

    Deps d_;
    TVK vk_;
    TVKLines lines_;
    int format_ = DefaultAudioFormat;
    bool started_ = false; // Play succeeded, the end not yet handled
    bool pttKeyed_ = false;
    std::string toldAddress_;
    std::string playerError_; // told after the player-end steps
    std::filesystem::path chosenFile_;
    std::unique_ptr<TVoiceRecording> recording_;
};

} // namespace tarvo
