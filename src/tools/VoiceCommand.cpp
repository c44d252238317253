/*
 * Two commands that drive the program's voice keyer audio without its window. VoiceRecordCommand
 * records a given number of seconds from the capture device into a WAV file, polling the recording
 * in a Qt event loop. VoicePlayCommand builds a TVoiceKeyer with empty views, dialogs that print
 * to standard error, key lines that record each change, and a WatchedPlayer that reports start and
 * end. It plays one message slot and prints tab-separated "start", "port" and "end" lines, timed
 * in milliseconds from the command's start. Both commands leave their event loop through
 * QCoreApplication::exit, called from a timer or a callback.
 */
#include "tools/VoiceCommand.h"

#include "audio/SoundSystem.h"
#include "audio/VoiceKeyer.h"
#include "audio/WavHeader.h"
#include "cw/RecordingKeyLines.h"
#include "platform/MonotonicClock.h"
#include "text/Text.h"
#include "tools/CurrentProfile.h"
#include "tools/Recount.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace tarvo::cli {

namespace fs = std::filesystem;

namespace {

// The recorder's frame count and failure are checked every 20 ms.
constexpr int PollMs = 20;
// Beyond the message's own length, how long the player's end may keep us waiting.
constexpr int EndGraceMs = 30000;

int Usage(const std::string& text) {
    std::cerr << "tarvo-cli: " << text << "\n";
    return 2;
}

int Failed(const std::string& text) {
    std::cerr << "tarvo-cli: " << text << "\n";
    return 1;
}

// The keyer's window, lamps and auto-CQ where nobody looks at them.
struct NoWindow final : VoiceKeyerView, CwKeysView, AutoCqView {
    void setEnabled(VKControl, bool) override {}
    void setPlayButtonsEnabled(bool) override {}
    void setPauseCaption(std::string_view) override {}
    void setWaveFile(std::string_view) override {}
    void setSlot(int, std::string_view) override {}
    void setChecked(VKBox, bool) override {}
    void setFormats(const std::vector<std::string>&, int) override {}
    void setLevel(int) override {}
    void setPosition(std::string_view) override {}
    void setSlider(VKSlider, int) override {}
    void setSliderEnabled(VKSlider, bool) override {}
    void setVolumeToolAvailable(bool, std::string_view) override {}
    void setLampColor(Lamp, int) override {}
    std::string focusedControl() const override { return {}; }
    bool logGridEditing() const override { return false; }
    void setMemoriesVisible(bool) override {}
    bool memoriesVisible() const override { return false; }
    void showSpeedWindow() override {}
    void setKeyerOff(bool) override {}
    void setBarMax(int) override {}
    void setBarPosition(int) override {}
    void setBarStartColor(int) override {}
    void setBarEndColor(int) override {}
    void setRptMin(std::string_view) override {}
    void setDelayLabel(std::string_view) override {}
    void setControlsEnabled(bool) override {}
    void setTimerRunning(bool) override {}
    void showDelaySetting(std::string_view) override {}
};

// The sound system's player, with a word before its start reaches the keyer and after the
// keyer has taken its end.
class WatchedPlayer final : public WavePlayer {
public:
    WatchedPlayer(WavePlayer& player, std::function<void()> started, std::function<void()> ended)
        : player_(player), started_(std::move(started)), ended_(std::move(ended)) {}

    void SetEvents(TEvents events) override {
        TEvents watched = events;
        // started_ runs before the keyer's own OnStart, and ended_ runs after the keyer's OnEnd.
        // So the keyer has handled the end before the loop is asked to exit. Both lambdas capture
        // this, so the player must outlive the playback.
        watched.OnStart = [this, on = events.OnStart] {
            started_();
            if (on)
                on();
        };
        watched.OnEnd = [this, on = events.OnEnd] {
            if (on)
                on();
            ended_();
        };
        player_.SetEvents(std::move(watched));
    }
    std::string Play(const fs::path& file) override { return player_.Play(file); }
    void Stop() override { player_.Stop(); }
    void SetPaused(bool paused) override { player_.SetPaused(paused); }
    bool Active() const override { return player_.Active(); }
    bool Paused() const override { return player_.Paused(); }
    std::optional<TAudioFormat> Format() const override { return player_.Format(); }
    std::uint64_t TotalFrames() const override { return player_.TotalFrames(); }
    std::uint64_t PositionFrames() const override { return player_.PositionFrames(); }
    std::int64_t PositionMs() const override { return player_.PositionMs(); }
    void Seek(std::uint64_t frame) override { player_.Seek(frame); }
    std::vector<std::int16_t> LastBlock() const override { return player_.LastBlock(); }

private:
    WavePlayer& player_;
    std::function<void()> started_;
    std::function<void()> ended_;
};

// Every box goes to standard error; an error box fails the command, a warning does not.
struct ToldDialogs final : UnattendedDialogs {
    explicit ToldDialogs(bool& failed) : failed_(failed) {}
    DlgResult message(std::string_view text, DlgKind kind, DlgButtons buttons,
                      std::string_view title) override {
        // Once failed is set it stays true. Later messages are still printed, and each box gets
        // the base class's answer.
        failed_ = failed_ || kind == DlgKind::Error;
        std::cerr << "tarvo-cli: " << text << "\n";
        return UnattendedDialogs::message(text, kind, buttons, title);
    }
    bool& failed_;
};

// This advances i past the value it consumes. A missing value or a word that is not a number gives
// nullopt.
std::optional<int> NumberOption(int argc, char* argv[], int& i) {
    if (i + 1 >= argc)
        return std::nullopt;
    return ParseInteger(argv[++i]);
}

} // namespace

int VoiceRecordCommand(int argc, char* argv[]) {
    std::vector<std::string> plain;
    int format = DefaultAudioFormat;
    // --format may appear anywhere. Every other word is collected, and exactly two are needed: the
    // file and the seconds.
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--format") {
            const std::optional<int> n = NumberOption(argc, argv, i);
            if (!n || !AudioFormat(*n))
                return Usage("--format tar ett formatnummer 1..20");
            format = *n;
        } else {
            plain.emplace_back(arg);
        }
    }
    const std::optional<int> seconds = plain.size() == 2 ? ParseInteger(plain[1]) : std::nullopt;
    if (!seconds || *seconds <= 0)
        return Usage("användning: voice-record FIL SEKUNDER [--format N]");
    const fs::path audio = PreparedAppFolder(argv[0]) / "AudioFiles";
    // A relative name is placed under the application folder's AudioFiles.
    const fs::path file = fs::path(plain[0]).is_absolute() ? fs::path(plain[0]) : audio / plain[0];

    // QCoreApplication keeps a reference to argc, so qargc must live as long as app does. With a
    // value of 1, Qt sees only the program name.
    int qargc = 1;
    QCoreApplication app(qargc, argv);
    const std::unique_ptr<AudioCapture> capture = MakeAudioCapture();
    TVoiceRecording recording(*capture, file, *AudioFormat(format));
    std::string failure;
    // The callback records a failure that comes later and ends the loop with 1. A non-empty return
    // means recording never started.
    if (const std::string why = recording.Start([&](const std::string& why) {
            failure = why;
            QCoreApplication::exit(1);
        });
        !why.empty())
        return Failed(why);
    // The target frame count is seconds times the sample rate. For example, 5 s at 44100 Hz gives
    // 220500 frames.
    const std::uint64_t wanted = static_cast<std::uint64_t>(*seconds) *
                                 static_cast<std::uint64_t>(AudioFormat(format)->SampleRate);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (const std::string why = recording.Failure(); !why.empty()) {
            failure = why;
            QCoreApplication::exit(1);
        } else if (recording.Frames() >= wanted) {
            QCoreApplication::exit(0);
        }
    });
    poll.start(PollMs);
    QCoreApplication::exec();
    // Stop is called whether or not recording failed. Its error is kept only when no earlier
    // failure was recorded, so the first reason is the one reported.
    if (const std::string why = recording.Stop(); failure.empty())
        failure = why;
    if (!failure.empty())
        return Failed(failure);
    std::cout << fs::absolute(file).lexically_normal().string() << "\n";
    return 0;
}

int VoicePlayCommand(int argc, char* argv[]) {
    std::optional<int> slot;
    std::optional<int> stopAfter;
    // The first plain word is the slot, from 1 to VoiceSlots. A second plain word is an error, and
    // --stop-after needs a value of 0 or more.
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--stop-after") {
            stopAfter = NumberOption(argc, argv, i);
            if (!stopAfter || *stopAfter < 0)
                return Usage("--stop-after tar millisekunder");
        } else if (!slot) {
            slot = ParseInteger(arg);
            if (!slot || *slot < 1 || *slot > VoiceSlots)
                return Usage("voice-play tar ett meddelande 1..10");
        } else {
            return Usage("användning: voice-play N [--stop-after MS]");
        }
    }
    if (!slot)
        return Usage("användning: voice-play N [--stop-after MS]");

    MonotonicClock clock;
    const std::int64_t begun = clock.NowMicros();
    // Every printed time is in whole milliseconds since begun.
    const auto ms = [&](std::int64_t micros) { return (micros - begun) / 1000; };
    const fs::path appFolder = PreparedAppFolder(argv[0]);
    TSession session;
    // If the station cannot be read, the command exits with 1 before any audio is touched.
    if (!ReadStation(appFolder, std::nullopt, session.Station, session.Logg))
        return 1;

    int qargc = 1;
    QCoreApplication app(qargc, argv);
    RecordingKeyLines lines(clock);
    std::size_t printed = 0;
    // printed remembers how many changes have already been written. So each call prints only the
    // new port changes, as milliseconds, address and value.
    const auto printPort = [&] {
        const std::vector<TLineChange> changes = lines.Changes();
        for (; printed < changes.size(); ++printed)
            std::cout << ms(changes[printed].Micros) << "\tport\t" << changes[printed].Address
                      << '\t' << changes[printed].Value << std::endl;
    };
    bool failed = false;
    ToldDialogs dialogs(failed);
    NoWindow window;
    TAutoCq autoCq(window, [](int) {});
    const std::unique_ptr<WavePlayer> device = MakeWavePlayer();
    const std::unique_ptr<AudioCapture> capture = MakeAudioCapture();
    const std::unique_ptr<Mixer> mixer = MakeMixer();
    const std::unique_ptr<VolumeTool> tool = MakeVolumeTool();
    // The start callback reads keyer->VK(), so keyer must be set before PlayVoiceMessage runs.
    // That happens below, after the keyer is built.
    TVoiceKeyer* keyer = nullptr; // made once its player is
    QTimer stopTimer;
    stopTimer.setSingleShot(true);
    stopTimer.setTimerType(Qt::PreciseTimer); // a coarse one may fire 5 % early
    // This prints the port changes still waiting, then "end", and exits the loop with 0. It is
    // reached from the player's end and from the stop timer.
    const auto ended = [&] {
        printPort();
        std::cout << ms(clock.NowMicros()) << "\tend" << std::endl;
        QCoreApplication::exit(0);
    };
    WatchedPlayer player(
        *device,
        [&] {
            const fs::path file = keyer->VK().LastFile;
            const TWavInfo info = ReadWavInfo(file);
            // The length in milliseconds is frames × 1000 / rate. For example, 88200 frames at
            // 44100 Hz gives 2000. A rate of 0 gives 0 instead of a division by zero.
            const std::uint64_t duration =
                info.Format.SampleRate == 0 ? 0 : info.Frames * 1000 / info.Format.SampleRate;
            std::cout << ms(clock.NowMicros()) << "\tstart\t" << file.string() << '\t' << duration
                      << std::endl;
            // Printing is deferred to the next loop turn, after the keyer's own OnStart has run,
            // so the changes it makes while starting are included.
            QTimer::singleShot(0, [&] { printPort(); });
            // The --stop-after time counts from the start of playback, not from the start of the
            // command.
            if (stopAfter)
                stopTimer.start(*stopAfter);
        },
        ended);
    TVoiceKeyer voiceKeyer(TVoiceKeyer::Deps{session.Logg,
                                             session.Station,
                                             window,
                                             window,
                                             autoCq,
                                             lines,
                                             player,
                                             *capture,
                                             *mixer,
                                             *tool,
                                             dialogs,
                                             appFolder,
                                             {}});
    keyer = &voiceKeyer;
    QObject::connect(&stopTimer, &QTimer::timeout, [&] {
        keyer->StopVoice();
        ended();
    });

    keyer->PlayVoiceMessage(*slot);
    // An error box raised while starting the message fails the command before the loop runs.
    if (failed)
        return 1;
    if (!device->Active())
        return 0; // an empty slot
    const TWavInfo info = ReadWavInfo(keyer->VK().LastFile);
    const std::int64_t lengthMs =
        info.Format.SampleRate == 0
            ? 0
            : static_cast<std::int64_t>(info.Frames * 1000 / info.Format.SampleRate);
    // This is a watchdog set to the message length plus EndGraceMs, so a 2000 ms message gives
    // 32000 ms. If the player's end never comes, it shuts the keyer down and exits with 1.
    QTimer::singleShot(static_cast<int>(lengthMs) + EndGraceMs, [&] {
        std::cerr << "tarvo-cli: spelaren tog aldrig slut\n";
        keyer->Shutdown();
        QCoreApplication::exit(1);
    });
    const int status = QCoreApplication::exec();
    // The command fails if the loop ended with a non-zero code or if an error box appeared during
    // playback.
    return status != 0 || failed ? 1 : 0;
}

} // namespace tarvo::cli
