#include "audio/AudioRecorder.h"

#include "audio/WavHeader.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view NoMixer = "No mixer present in the system !";
constexpr std::string_view CannotSetVolume = "Kan ej sätta volym";
constexpr std::string_view CannotSetMute = "Kan ej sätta Mut/Select";
constexpr std::string_view BusyRecording = "Kan ej göra begärd funktion under inspelning";
constexpr std::string_view BusyDeleting = "Kan ej tag bort filen under in-/avspelning!";
constexpr int FullVolume = 65535;
// The oscilloscope needs no more than a tenth of a second.
constexpr std::size_t ScopeSamples = 4800;

std::string ChannelsText(int channels) {
    return channels == 1   ? "mono"
           : channels == 2 ? "stereo"
                           : std::to_string(channels) + " kanaler";
}

// "8000 Hz, 16 bit, mono", as the format list writes its formats.
std::string FormatName(const TWavFormat& f) {
    return std::to_string(f.SampleRate) + " Hz, " + std::to_string(f.BitsPerSample) + " bit, " +
           ChannelsText(f.Channels);
}

// Local time as "yyyy-MM-dd HH:mm:ss".
std::string DateTimeText(std::chrono::system_clock::time_point utc) {
    const std::tm t = LocalTime(utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

} // namespace

TAudioRecorder::TAudioRecorder(const fs::path& appFolder, Devices devices, Dialogs& dialogs,
                               const Clock& clock, AudioRecorderView& view, Post post)
    : devices_(devices), dialogs_(dialogs), clock_(clock), view_(view), post_(std::move(post)) {
    audio_.AppFolder = appFolder;
    audio_.FilePath = appFolder / RecordedFileName;
    audio_.RecFolder = appFolder / LiveAudioFolder;
    std::weak_ptr<bool> alive = alive_;
    devices_.player.SetEvents({
        .OnStart = {},
        .OnEnd =
            [this, alive] {
                if (!alive.expired() && activity_ == Activity::Playing)
                    btnStopClick();
            },
        .OnError =
            [this, alive](const std::string& why) {
                if (!alive.expired())
                    Tell(why, DlgKind::Error);
            },
        .OnLevel = {},
    });
    if (devices_.mixer != nullptr)
        devices_.mixer->SetOnChange([this, alive] {
            if (!alive.expired() && mixerPresent_)
                ShowLines(line_ >= 0 ? lines_[static_cast<std::size_t>(line_)].Name : "");
        });
}

TAudioRecorder::~TAudioRecorder() {
    alive_.reset();
    // Leaving the program completes a running recording and ends playing.
    if (activity_ == Activity::Recording) {
        devices_.capture.Stop();
        if (recording_)
            recording_->Stop();
    } else if (activity_ == Activity::Playing) {
        devices_.player.Stop();
    }
    devices_.player.SetEvents({});
    if (devices_.mixer != nullptr)
        devices_.mixer->SetOnChange({});
}

void TAudioRecorder::FormCreate() {
    if (const std::string error = list_.Open(audio_.RecFolder); !error.empty())
        Tell(error, DlgKind::Error);
    Rebuild();
    view_.setText("btnPlay", "Spela upp");
    view_.setChecked("cbMuteMic", false);
    view_.setSlider("tbPosition", 0, 0);
    ShowButtons();
    if (devices_.mixer != nullptr)
        ShowMixers();
}

void TAudioRecorder::FormShow() {
    view_.setTimerRunning(true);
    Timer1Timer();
}

void TAudioRecorder::FormClose() {
    view_.setTimerRunning(false);
}

void TAudioRecorder::btnRecordClick() {
    if (activity_ != Activity::Idle)
        return;
    StartRecording();
}

void TAudioRecorder::StartRecording() {
    const std::optional<TAudioFormat> format = AudioFormat(format_);
    std::error_code ec;
    fs::create_directories(audio_.RecFolder, ec);
    {
        std::lock_guard lock(mutex_);
        writeFailed_ = false;
        recordedFrames_ = 0;
        ++generation_;
    }
    const std::string refused =
        devices_.capture.Start([this](std::span<const std::int16_t> samples) { OnBlock(samples); },
                               [this, alive = std::weak_ptr<bool>(alive_)](const std::string& why) {
                                   if (!alive.expired() && activity_ == Activity::Recording)
                                       EndRecording(why);
                               });
    if (!refused.empty()) {
        Tell(refused, DlgKind::Error);
        return;
    }
    const TCaptureFormat in = devices_.capture.Format();
    started_ = clock_.nowUtc();
    auto recording = std::make_unique<TRecording>(audio_.RecFolder, started_, in, *format);
    if (!recording->Ok()) {
        devices_.capture.Stop();
        Tell(recording->Error(), DlgKind::Error);
        return;
    }
    view_.setItems(
        "lbSteps",
        {"Ingång: " + std::to_string(in.SampleRate) + " Hz, 16 bit, " + ChannelsText(in.Channels),
         "Omvandling till " + std::string(format->Caption), "Fil: " + recording->File().string()},
        -1);
    audio_.FilePath = recording->File();
    {
        std::lock_guard lock(mutex_);
        recording_ = std::move(recording);
        capturedChannels_ = in.Channels;
    }
    activity_ = Activity::Recording;
    if (const std::string error = list_.AppendProvisional(DateTimeText(started_)); !error.empty())
        Tell(error, DlgKind::Error);
    view_.rowsChanged();
    ShowButtons();
    view_.setTimerRunning(true);
    Timer1Timer();
}

void TAudioRecorder::OnBlock(std::span<const std::int16_t> samples) {
    std::lock_guard lock(mutex_);
    captured_.assign(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                            samples.size(), ScopeSamples)));
    if (!recording_ || writeFailed_)
        return;
    const bool written = recording_->Feed(samples);
    recordedFrames_ = recording_->Frames();
    if (written)
        return;
    // A full disk or a failing one: the owner ends the recording, keeping what was written.
    writeFailed_ = true;
    post_([this, alive = std::weak_ptr<bool>(alive_), generation = generation_,
           why = recording_->Error()] {
        if (!alive.expired())
            OnWriteFailed(generation, why);
    });
}

void TAudioRecorder::OnWriteFailed(std::uint64_t generation, const std::string& why) {
    bool current = false;
    {
        std::lock_guard lock(mutex_);
        current = generation == generation_;
    }
    if (current && activity_ == Activity::Recording)
        EndRecording(why);
}

void TAudioRecorder::btnStopClick() {
    view_.setTimerRunning(false);
    view_.setStatus(0, "Stoppad");
    SetMuteMic(false);
    if (activity_ == Activity::Recording) {
        activity_ = Activity::Idle;
        devices_.capture.Stop();
        std::unique_ptr<TRecording> recording;
        {
            std::lock_guard lock(mutex_);
            recording = std::move(recording_);
            ++generation_;
        }
        const std::string error = recording ? recording->Stop() : std::string();
        Rebuild();
        if (!error.empty())
            Tell(error, DlgKind::Error);
    } else if (activity_ == Activity::Playing) {
        activity_ = Activity::Idle;
        devices_.player.Stop();
    }
    {
        std::lock_guard lock(mutex_);
        captured_.clear();
    }
    view_.setText("btnPlay", "Spela upp");
    view_.setSlider("tbPosition", 0, 0);
    ShowButtons();
}

// A recording cut short: stopped as with "Stop", and then the reason.
void TAudioRecorder::EndRecording(const std::string& why) {
    btnStopClick();
    Tell("Inspelningen avbröts: " + why + "\nDet som hann spelas in finns kvar i " +
             audio_.FilePath.string(),
         DlgKind::Error);
}

void TAudioRecorder::btnPlayClick() {
    if (activity_ == Activity::Recording)
        Tell(std::string(BusyRecording), DlgKind::Warning);
    else if (activity_ == Activity::Playing)
        TogglePause();
    else
        StartPlaying(audio_.FilePath);
}

void TAudioRecorder::PlayRow(std::size_t record) {
    if (activity_ == Activity::Recording) {
        Tell(std::string(BusyRecording), DlgKind::Warning);
        return;
    }
    if (activity_ == Activity::Playing) {
        TogglePause();
        return;
    }
    for (const TLiveAudioRow& row : list_.Rows())
        if (row.Record == record)
            StartPlaying(row.FilePath);
}

void TAudioRecorder::StartPlaying(const fs::path& file) {
    // The header is read first, so a file that is no wave file never reaches the player.
    const TWavInfo info = ReadWavInfo(file);
    if (!info.Ok()) {
        Tell(file.string() + " " + info.Error, DlgKind::Error);
        return;
    }
    if (const std::string refused = devices_.player.Play(file); !refused.empty()) {
        devices_.player.Stop();
        Tell(refused, DlgKind::Error);
        return;
    }
    audio_.FilePath = file;
    audio_.FileSize = info.DataBytes;
    playFormatName_ = FormatName(info.Format);
    view_.setItems(
        "lbSteps",
        {"Fil: " + file.string(), "Format: " + playFormatName_, "Uppspelning på standardutgången"},
        -1);
    view_.setSlider("tbPosition", static_cast<int>(std::min<std::uint64_t>(info.Frames, INT32_MAX)),
                    0);
    view_.setStatus(2, "Filstorlek : " + std::to_string(KiloBytes(info.DataBytes)) + " KB");
    activity_ = Activity::Playing;
    started_ = clock_.nowUtc();
    view_.setText("btnPlay", "Paus");
    SetMuteMic(true);
    ShowButtons();
    view_.setTimerRunning(true);
    Timer1Timer();
}

void TAudioRecorder::TogglePause() {
    const bool pause = !devices_.player.Paused();
    devices_.player.SetPaused(pause);
    view_.setText("btnPlay", pause ? "Spela upp" : "Paus");
    SetMuteMic(!pause);
}

bool TAudioRecorder::Paused() const {
    return activity_ == Activity::Playing && devices_.player.Paused();
}

void TAudioRecorder::btnFormatClick() {
    if (activity_ != Activity::Idle)
        return;
    std::vector<std::string> items;
    for (const TAudioFormat& f : AudioFormats)
        items.emplace_back(f.Caption);
    if (const std::optional<int> chosen =
            view_.chooseItem("Välj inspelningsformat", items, format_ - 1);
        chosen && AudioFormat(*chosen + 1))
        format_ = *chosen + 1;
}

void TAudioRecorder::DeleteRow(std::size_t record) {
    if (activity_ != Activity::Idle) {
        Tell(std::string(BusyDeleting), DlgKind::Warning);
        return;
    }
    const std::string error = list_.Delete(record);
    view_.rowsChanged();
    ShowButtons();
    if (!error.empty())
        Tell(error, DlgKind::Error);
}

void TAudioRecorder::cbMuteMicClick(bool ticked) {
    SetMuteMic(ticked);
}

void TAudioRecorder::SetMuteMic(bool on) {
    view_.setChecked("cbMuteMic", on);
    if (!mixerPresent_)
        return;
    for (const TMixerLine& line : lines_)
        if (!line.Output && line.IsDefault)
            devices_.mixer->SetMuted(line.Name, on);
}

void TAudioRecorder::tbPositionChange(int frame) {
    if (activity_ == Activity::Playing && frame >= 0)
        devices_.player.Seek(static_cast<std::uint64_t>(frame));
}

void TAudioRecorder::Timer1Timer() {
    switch (activity_) {
    case Activity::Idle:
        view_.setStatus(0, "Avslutat");
        view_.setStatus(1, "");
        break;
    case Activity::Recording:
        audio_.ElapsedText = Elapsed();
        view_.setStatus(0, "Inspelning " + audio_.ElapsedText);
        view_.setStatus(1, AudioFormat(format_)->Caption);
        break;
    case Activity::Playing: {
        const std::uint64_t total = devices_.player.TotalFrames();
        const std::uint64_t percent =
            total == 0
                ? 0
                : std::min<std::uint64_t>(devices_.player.PositionFrames(), total) * 100 / total;
        view_.setStatus(0, std::to_string(percent) + " %");
        view_.setStatus(1, playFormatName_);
        break;
    }
    }
}

void TAudioRecorder::PositionTick() {
    if (activity_ != Activity::Playing)
        return;
    view_.setSlider(
        "tbPosition",
        static_cast<int>(std::min<std::uint64_t>(devices_.player.TotalFrames(), INT32_MAX)),
        static_cast<int>(std::min<std::uint64_t>(devices_.player.PositionFrames(), INT32_MAX)));
}

TAudioRecorder::TScope TAudioRecorder::Scope() const {
    if (activity_ == Activity::Playing) {
        const std::optional<TAudioFormat> f = devices_.player.Format();
        return {devices_.player.LastBlock(), f ? f->Channels : 1};
    }
    std::lock_guard lock(mutex_);
    return {captured_, capturedChannels_};
}

std::string TAudioRecorder::Elapsed() const {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(clock_.nowUtc() - started_).count();
    return LengthText(static_cast<std::uint64_t>(std::max<std::int64_t>(seconds, 0)));
}

void TAudioRecorder::Rebuild() {
    if (const std::string error = list_.Rebuild(); !error.empty())
        Tell(error, DlgKind::Error);
    view_.rowsChanged();
}

void TAudioRecorder::ShowButtons() {
    std::error_code ec;
    const bool idle = activity_ == Activity::Idle;
    const bool playing = activity_ == Activity::Playing;
    view_.setEnabled("btnRecord", idle);
    view_.setEnabled("btnStop", !idle);
    view_.setEnabled("btnPlay", (idle && fs::is_regular_file(audio_.FilePath, ec)) || playing);
    view_.setEnabled("btnFormat", idle);
}

void TAudioRecorder::ShowMixers() {
    mixerPresent_ = devices_.mixer->Present();
    for (std::string_view c : {"cbMixer", "cbDestination", "tbVolume", "cbMute", "btnDetaljer"})
        view_.setEnabled(c, mixerPresent_);
    if (!mixerPresent_) {
        view_.setItems("cbMixer", {}, -1);
        view_.setItems("cbDestination", {}, -1);
        Tell(std::string(NoMixer), DlgKind::Error);
        return;
    }
    view_.setItems("cbMixer", {"Mixer 0"}, 0);
    cbMixerChange(0);
}

void TAudioRecorder::cbMixerChange(int index) {
    if (!mixerPresent_ || index != 0)
        return;
    ShowLines("");
}

// The destinations again, keeping the chosen one when it is still there; else the default
// output.
void TAudioRecorder::ShowLines(const std::string& keep) {
    lines_ = devices_.mixer->Lines();
    line_ = -1;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        names.push_back(lines_[i].Description.empty() ? lines_[i].Name : lines_[i].Description);
        const bool kept = !keep.empty() && lines_[i].Name == keep;
        const bool fallback = keep.empty() && line_ < 0 && lines_[i].Output && lines_[i].IsDefault;
        if (kept || fallback)
            line_ = static_cast<int>(i);
    }
    if (line_ < 0 && !lines_.empty())
        line_ = 0;
    view_.setItems("cbDestination", names, line_);
    ShowLine();
}

void TAudioRecorder::cbDestinationChange(int index) {
    if (!mixerPresent_ || index < 0 || index >= static_cast<int>(lines_.size()))
        return;
    line_ = index;
    ShowLine();
}

const TMixerLine* TAudioRecorder::ChosenLine() const {
    return line_ < 0 ? nullptr : &lines_[static_cast<std::size_t>(line_)];
}

void TAudioRecorder::ShowLine() {
    const TMixerLine* line = ChosenLine();
    const std::optional<int> volume =
        line != nullptr && line->HasVolume ? devices_.mixer->Volume(line->Name) : std::nullopt;
    const std::optional<bool> muted =
        line != nullptr && line->HasMute ? devices_.mixer->Muted(line->Name) : std::nullopt;
    view_.setEnabled("tbVolume", volume.has_value());
    view_.setSlider("tbVolume", FullVolume, volume.value_or(0));
    view_.setText("lblVolume", volume ? "" : CannotSetVolume);
    view_.setEnabled("cbMute", muted.has_value());
    view_.setChecked("cbMute", muted.value_or(false));
    view_.setText("lblMute", muted ? "" : CannotSetMute);
    view_.setText("lblChannels", line == nullptr       ? ""
                                 : line->Channels >= 2 ? "- stereo -"
                                                       : "- mono -");
}

void TAudioRecorder::tbVolumeChange(int volume) {
    const TMixerLine* line = mixerPresent_ ? ChosenLine() : nullptr;
    if (line != nullptr && !devices_.mixer->SetVolume(line->Name, volume))
        view_.setText("lblVolume", CannotSetVolume);
}

void TAudioRecorder::cbMuteClick(bool ticked) {
    const TMixerLine* line = mixerPresent_ ? ChosenLine() : nullptr;
    if (line != nullptr && !devices_.mixer->SetMuted(line->Name, ticked))
        view_.setText("lblMute", CannotSetMute);
}

void TAudioRecorder::btnDetaljerClick() {
    if (mixerPresent_)
        view_.showDetails("Mixer Debug", devices_.mixer->Details());
}

void TAudioRecorder::Tell(const std::string& text, DlgKind kind) {
    dialogs_.message(text, kind, DlgButtons::Ok);
}

} // namespace tarvo
