#include "audio/VoiceKeyer.h"

#include "audio/WavHeader.h"
#include "platform/IniFile.h"
#include "settings/Profile.h"
#include "text/Text.h"

#include <cstdio>
#include <system_error>
#include <utility>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view NoProfile =
    "Användarprofil ej vald!\r\nInställningarna kan ej sparas i profil-filen  ";

std::string MinutesSeconds(std::int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60));
    return text;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

} // namespace

TVoiceKeyer::TVoiceKeyer(Deps deps) : d_(std::move(deps)) {
    vk_.IniFolder = d_.appFolder / "IniFiles";
    vk_.AudioFolder = d_.appFolder / "AudioFiles" / "";
    d_.player.SetEvents({[this] { PlayerStart(); }, [this] { PlayerEnd(); },
                         [this](const std::string& why) { PlayerError(why); },
                         [this](int level) { d_.view.setLevel(level); }});
    d_.mixer.SetOnChange([this] { ShowSliders(); });
}

TVoiceKeyer::~TVoiceKeyer() {
    Shutdown();
    d_.player.SetEvents({});
    d_.mixer.SetOnChange({});
}

void TVoiceKeyer::FormCreate() {
    std::error_code ec;
    fs::create_directories(vk_.IniFolder, ec);
    fs::create_directories(vk_.AudioFolder, ec);
    std::vector<std::string> captions;
    for (const TAudioFormat& f : AudioFormats)
        captions.emplace_back(f.Caption);
    d_.view.setFormats(captions, format_ - 1);
    lines_ = {};
    for (const TMixerLine& line : d_.mixer.Lines()) {
        if (!line.IsDefault)
            continue;
        (line.Output ? lines_.Playback : lines_.Recording) = line.Name;
    }
    const bool tool = d_.volumeTool.Available();
    d_.view.setVolumeToolAvailable(
        tool, tool ? "" : "Installera paketet " + d_.volumeTool.Package() + " för volymkontrollen");
    ShowSettings();
    ShowSliders();
    ShowIdle();
}

void TVoiceKeyer::ShowSettings() {
    for (int n = 1; n <= VoiceSlots; ++n)
        d_.view.setSlot(n, d_.station.FKey[static_cast<std::size_t>(n - 1)]);
    d_.view.setChecked(VKBox::cbxVKEnabled, d_.station.cbxVKEnabled);
    d_.view.setChecked(VKBox::cbxVKPTT, d_.station.cbxVKPTT);
}

void TVoiceKeyer::FormCloseQuery() {
    const std::optional<fs::path> profile = d_.profile ? d_.profile() : std::nullopt;
    if (!profile) {
        d_.dialogs.message(NoProfile, DlgKind::Warning, DlgButtons::Ok);
        return;
    }
    TIniFile ini(*profile);
    WriteVoiceKeySection(ini, d_.station);
    if (!ini.UpdateFile().empty())
        Error("Kunde inte spara inifilen!");
}

void TVoiceKeyer::Shutdown() {
    if (started_ || recording_)
        StopVoice();
}

void TVoiceKeyer::PlayVoiceMessage(int n) {
    if (n < 1 || n > VoiceSlots)
        return;
    const std::string slot = Trim(d_.station.FKey[static_cast<std::size_t>(n - 1)]);
    if (slot.empty())
        return;
    Play(vk_.AudioFolder / slot);
}

void TVoiceKeyer::Play(const fs::path& file) {
    // A file that cannot be played never reaches the player, so PTT stays off.
    const TWavInfo info = ReadWavInfo(file);
    if (!info.Ok()) {
        Error(file.string() + ": " + info.Error);
        return;
    }
    if (const std::string refused = d_.player.Play(file); !refused.empty()) {
        Error(refused);
        return;
    }
    vk_.LastFile = file;
    started_ = true;
}

void TVoiceKeyer::PlayerStart() {
    if (!started_)
        return; // a start that a Stop overtook
    vk_.VoicePlaying = true;
    ShowBusy();
    if (d_.station.cbxVKPTT)
        SwitchPtt(VoicePttOn);
    d_.lamps.setLampColor(Lamp::Shape2, LampRed);
}

void TVoiceKeyer::PlayerError(const std::string& why) {
    // Told once PTT is off: a box waiting for the operator must not hold the transmitter.
    if (started_)
        playerError_ = why;
    else
        Error(why);
}

void TVoiceKeyer::PlayerEnd() {
    started_ = false;
    ShowIdle();
    vk_.VoicePlaying = false;
    d_.logg.Transmitting = false;
    if (d_.autoCq.On())
        d_.autoCq.MessageEnded();
    // PTT keyed before the box was unticked is let go all the same.
    if (d_.station.cbxVKPTT || pttKeyed_)
        SwitchPtt(VoicePttOff);
    d_.lamps.setLampColor(Lamp::Shape2, LampGreen);
    if (!playerError_.empty())
        Error(std::exchange(playerError_, {}));
}

void TVoiceKeyer::StopVoice() {
    vk_.FileChosen = false;
    d_.view.setPauseCaption("Paus");
    d_.player.SetPaused(false);
    if (started_ || d_.player.Active()) {
        d_.player.Stop();
        PlayerEnd();
    } else {
        EndRecording();
        d_.view.setWaveFile("");
    }
    vk_.VoicePlaying = false;
}

void TVoiceKeyer::SwitchPtt(std::uint8_t value) {
    const std::string text = Trim(d_.station.edLptBaseAddress);
    const std::optional<int> address = ParseInteger(text);
    if (!address || *address < 0 || *address > 0xFFFF) {
        // Told once for each address, not at every start and end of a message.
        if (text != toldAddress_) {
            toldAddress_ = text;
            d_.dialogs.message("LPT-adressen \"" + text +
                                   "\" är inget tal: meddelandet spelas utan PTT-styrning",
                               DlgKind::Warning, DlgButtons::Ok);
        }
        return;
    }
    d_.lines.PortOut(static_cast<std::uint16_t>(*address), value);
    pttKeyed_ = value == VoicePttOn;
}

void TVoiceKeyer::ShowBusy() {
    for (const VKControl c :
         {VKControl::Format, VKControl::btnSelectFile, VKControl::btnRecord, VKControl::btnPlay})
        d_.view.setEnabled(c, false);
    d_.view.setEnabled(VKControl::btnPause, true);
    d_.view.setEnabled(VKControl::btnStop, true);
    d_.view.setPlayButtonsEnabled(false);
}

void TVoiceKeyer::ShowIdle() {
    d_.view.setEnabled(VKControl::Format, true);
    d_.view.setEnabled(VKControl::btnSelectFile, true);
    d_.view.setPlayButtonsEnabled(true);
    d_.view.setEnabled(VKControl::btnRecord, false);
    d_.view.setEnabled(VKControl::btnPlay, true);
    d_.view.setEnabled(VKControl::btnPause, false);
    d_.view.setEnabled(VKControl::btnStop, false);
    d_.view.setLevel(0);
}

void TVoiceKeyer::SpeedButtonClick(int n) {
    PlayVoiceMessage(n);
}

void TVoiceKeyer::SlotEdited(int n, std::string_view text) {
    if (n >= 1 && n <= VoiceSlots)
        d_.station.FKey[static_cast<std::size_t>(n - 1)] = text;
}

void TVoiceKeyer::SlotButtonClick(int n) {
    if (n < 1 || n > VoiceSlots)
        return;
    const std::optional<std::string> chosen = d_.dialogs.openFileName(vk_.AudioFolder, WaveFilter);
    if (!chosen)
        return;
    const fs::path source(*chosen);
    const fs::path name = source.filename();
    // The slot keeps the name only, so a file from elsewhere is copied in to be found.
    if (!SameFolder(source.parent_path(), vk_.AudioFolder)) {
        const fs::path target = vk_.AudioFolder / name;
        if (fs::exists(target) &&
            d_.dialogs.message("Filen " + target.string() + " finns redan. Vill du ersätta den?",
                               DlgKind::Confirmation, DlgButtons::YesNo) != DlgResult::Yes)
            return;
        std::error_code ec;
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            Error("Kunde inte kopiera " + source.string() + " till " + target.string() + ": " +
                  ec.message());
            return;
        }
    }
    SlotEdited(n, name.string());
    d_.view.setSlot(n, name.string());
}

void TVoiceKeyer::btnSelectFileClick() {
    const std::optional<std::string> chosen =
        d_.dialogs.saveFileName(vk_.AudioFolder, WaveFilter, "wav", "Record Sound To");
    if (!chosen)
        return;
    chosenFile_ = *chosen;
    d_.view.setWaveFile(*chosen);
    d_.view.setEnabled(VKControl::btnRecord, true);
    d_.view.setEnabled(VKControl::btnPlay, false);
    vk_.FileChosen = true;
}

void TVoiceKeyer::btnRecordClick() {
    d_.view.setEnabled(VKControl::btnRecord, false);
    d_.view.setEnabled(VKControl::btnPlay, false);
    vk_.FileChosen = false;
    if (chosenFile_.empty() || recording_)
        return;
    auto recording =
        std::make_unique<TVoiceRecording>(d_.capture, chosenFile_, *AudioFormat(format_));
    if (const std::string why = recording->Start([this](const std::string& why) {
            Error(why);
            EndRecording();
        });
        !why.empty()) {
        Error(why);
        ShowIdle();
        return;
    }
    recording_ = std::move(recording);
    vk_.LastFile = chosenFile_;
    ShowBusy();
}

void TVoiceKeyer::EndRecording() {
    if (!recording_)
        return;
    const std::string why = recording_->Stop();
    recording_.reset();
    ShowIdle();
    if (!why.empty())
        Error(why);
}

void TVoiceKeyer::btnPlayClick() {
    if (!vk_.LastFile.empty())
        Play(vk_.LastFile);
}

void TVoiceKeyer::btnPauseClick() {
    bool paused = false;
    if (d_.player.Active()) {
        paused = !d_.player.Paused();
        d_.player.SetPaused(paused);
    } else if (recording_) {
        paused = !d_.capture.Paused();
        d_.capture.SetPaused(paused);
    }
    d_.view.setPauseCaption(paused ? "Fortsätt" : "Paus");
}

void TVoiceKeyer::btnStopClick() {
    StopVoice();
}

void TVoiceKeyer::FormatChange(int index) {
    if (AudioFormat(index + 1))
        format_ = index + 1;
}

void TVoiceKeyer::CheckBoxClick(VKBox box, bool on) {
    (box == VKBox::cbxVKEnabled ? d_.station.cbxVKEnabled : d_.station.cbxVKPTT) = on;
    d_.logg.VoiceKeyerOn = d_.station.cbxVKEnabled && d_.logg.ModeIsPhone;
}

void TVoiceKeyer::SliderChange(VKSlider slider, int position) {
    const std::string& line =
        slider == VKSlider::trcbRecordLevel ? lines_.Recording : lines_.Playback;
    if (!line.empty())
        d_.mixer.SetVolume(line, MaxLevel - std::clamp(position, 0, MaxLevel));
}

void TVoiceKeyer::FormActivate() {
    ShowSliders();
}

void TVoiceKeyer::ShowSliders() {
    const auto show = [this](VKSlider slider, const std::string& line) {
        const std::optional<int> volume = line.empty() ? std::nullopt : d_.mixer.Volume(line);
        d_.view.setSliderEnabled(slider, volume.has_value());
        if (volume)
            d_.view.setSlider(slider, MaxLevel - std::clamp(*volume, 0, MaxLevel));
    };
    show(VKSlider::trcbRecordLevel, lines_.Recording);
    show(VKSlider::trcbPlayLevel, lines_.Playback);
}

void TVoiceKeyer::OpenVolumeTool(VolumePage page) {
    if (!d_.volumeTool.Open(page))
        Error("Kunde inte starta " + d_.volumeTool.Package());
}

void TVoiceKeyer::Tick() {
    if (recording_) {
        if (const std::string failure = recording_->Failure(); !failure.empty()) {
            EndRecording();
            return;
        }
        d_.view.setLevel(recording_->Level());
        d_.view.setPosition(MinutesSeconds(static_cast<std::int64_t>(
            recording_->Frames() * 1000 / recording_->Format().SampleRate)));
    } else if (started_) {
        d_.view.setPosition(MinutesSeconds(d_.player.PositionMs()));
    }
}

void TVoiceKeyer::Error(const std::string& text) {
    d_.dialogs.message(text, DlgKind::Error, DlgButtons::Ok);
}

} // namespace tarvo
