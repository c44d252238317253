#pragma once

#include "audio/AudioDevices.h"
#include "audio/LiveAudioList.h"
#include "audio/Recording.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The recorder window's controls, by name: "btnRecord" ("Spela in"), "btnStop", "btnPlay"
// ("Spela upp"/"Paus"), "btnFormat", "cbMuteMic", "tbPosition", "lbSteps"; the mixer
// panel's "cbMixer", "cbDestination", "tbVolume", "cbMute", "lblVolume", "lblMute",
// "lblChannels", "btnDetaljer".
class AudioRecorderView {
public:
    virtual ~AudioRecorderView() = default;
    virtual void setText(std::string_view control, std::string_view text) = 0;
    virtual void setEnabled(std::string_view control, bool on) = 0;
    virtual void setChecked(std::string_view control, bool on) = 0;
    // A list's items (the step box, the mixers, the destinations) and the chosen one.
    virtual void setItems(std::string_view control, const std::vector<std::string>& items,
                          int current) = 0;
    // A slider's range and value, without reporting a change.
    virtual void setSlider(std::string_view control, int maximum, int value) = 0;
    virtual void setStatus(int panel, std::string_view text) = 0;
    // The once-a-second status update.
    virtual void setTimerRunning(bool on) = 0;
    // The recording list changed: the grid reads Rows() again.
    virtual void rowsChanged() = 0;
    // "Välj inspelningsformat": the chosen item's index, nothing when cancelled.
    virtual std::optional<int> chooseItem(std::string_view title,
                                          const std::vector<std::string>& items, int current) = 0;
    // "Mixer Debug".
    virtual void showDetails(std::string_view title, std::string_view text) = 0;
};

// The recorder's record.
struct TAudio {
    std::filesystem::path AppFolder;
    std::filesystem::path FilePath; // the current file
    std::filesystem::path RecFolder;
    std::string ElapsedText;    // of the running recording
    std::uint64_t FileSize = 0; // bytes of the last file measured
};

inline constexpr std::string_view RecordedFileName = "Recorded.wav";

// The window "Tarvo Audio recorder": time-stamped recordings of the station audio in
// "LiveAudioFiles", their list "LiveAudio.dbf", playing with pause and the mixer panel.
// Thread contract: every member runs on the owner's thread. The capture's blocks arrive on
// its own thread; what they need from the owner (a write that failed) goes through `post`,
// which runs a function on the owner's thread later.
class TAudioRecorder {
public:
    using Post = std::function<void(std::function<void()>)>;
    enum class Activity { Idle, Recording, Playing };

    struct Devices {
        AudioCapture& capture;
        WavePlayer& player;
        Mixer* mixer = nullptr; // none for a recorder without the mixer panel
    };

    TAudioRecorder(const std::filesystem::path& appFolder, Devices devices, Dialogs& dialogs,
                   const Clock& clock, AudioRecorderView& view, Post post);
    ~TAudioRecorder();
    TAudioRecorder(const TAudioRecorder&) = delete;
    TAudioRecorder& operator=(const TAudioRecorder&) = delete;

    // The folder, the list, the mixers; once, before the rest.
    void FormCreate();
    void FormShow();
    // Stops the status update only; a recording goes on.
    void FormClose();

    void btnRecordClick(); // "Spela in"
    void btnStopClick();   // "Stop"
    void btnPlayClick();   // "Spela upp" / "Paus"
    void btnFormatClick(); // "Format"
    // A double-click on a row or the pop-up's "Spela upp...".
    void PlayRow(std::size_t record);
    // The pop-up's "Tag bort ljudfil...".
    void DeleteRow(std::size_t record);
    void cbMuteMicClick(bool ticked);
    // The operator moved the position bar to this sample frame.
    void tbPositionChange(int frame);
    // Once a second while the window is shown or busy.
    void Timer1Timer();
    // Often while busy: the position bar follows the player.
    void PositionTick();

    // The mixer panel.
    void cbMixerChange(int index);
    void cbDestinationChange(int index);
    void tbVolumeChange(int volume);
    void cbMuteClick(bool ticked);
    void btnDetaljerClick();

    Activity State() const { return activity_; }
    bool Paused() const;
    const TAudio& Audio() const { return audio_; }
    int FormatNumber() const { return format_; }
    std::vector<TLiveAudioRow> Rows() const { return list_.Rows(); }
    // Frames in the running recording's file, from any thread.
    std::uint64_t RecordedFrames() const { return recordedFrames_.load(); }
    // What the oscilloscope draws: the samples last played or captured, interleaved.
    struct TScope {
        std::vector<std::int16_t> Samples;
        int Channels = 1;
    };
    TScope Scope() const;

private:
    void StartRecording();
    void EndRecording(const std::string& why);
    void StartPlaying(const std::filesystem::path& file);
    void TogglePause();
    void OnBlock(std::span<const std::int16_t> samples);
    void OnWriteFailed(std::uint64_t generation, const std::string& why);
    void Rebuild();
    void ShowButtons();
    void SetMuteMic(bool on);
    void ShowMixers();
    void ShowLines(const std::string& keep);
    void ShowLine();
    const TMixerLine* ChosenLine() const;
    std::string Elapsed() const;
    void Tell(const std::string& text, DlgKind kind);

    Devices devices_;
    Dialogs& dialogs_;
    const Clock& clock_;
    AudioRecorderView& view_;
    Post post_;

    TAudio audio_;
    TLiveAudioList list_;
    Activity activity_ = Activity::Idle;
    std::chrono::system_clock::time_point started_{};
    int format_ = DefaultAudioFormat;
    std::string playFormatName_;

    // Shared with the capture thread.
    mutable std::mutex mutex_;
    std::unique_ptr<TRecording> recording_;
    bool writeFailed_ = false;
    std::uint64_t generation_ = 0; // of the recording, so a late failure ends no other
    std::vector<std::int16_t> captured_;
    int capturedChannels_ = 1;
    std::atomic<std::uint64_t> recordedFrames_{0};
    // Set while the owner lives; a posted call after the end does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    bool mixerPresent_ = false;
    std::vector<TMixerLine> lines_;
    int line_ = -1;
};

} // namespace tarvo
