// The sound system against a real sound server: the private one of with-pulse.sh, whose
// input hears what its output plays.
#include "audio/SoundSystem.h"
#include "audio/WavWriter.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <mutex>
#include <numbers>

using namespace tarvo;

namespace {

// Plays generated WAV tones through the sound system and checks, through a capture of the server's
// monitor, that they come back whole, on the right channel and at the expected strength. ToneFile
// writes the tones. Heard collects captured blocks from the capture thread. FindTone cuts out the
// loud 10 ms windows, and Strength measures one frequency in them. Events stamps each player
// callback with the milliseconds since its clock was started. Other tests pause, seek, stop,
// refuse files, drive the volume tool and mixer, freeze the server, and remove and restore its
// devices mid-stream.
constexpr double Amplitude = 0.5;

// A file of the format whose channels play these tones; a mono file plays the first.
std::filesystem::path ToneFile(const QTemporaryDir& dir, const char* name, int format,
                               std::vector<double> hz, double seconds) {
    // The format number must be one AudioFormat gives a value for, and hz needs one entry per
    // channel of that format, since hz[c] is read for each channel.
    const TAudioFormat f = *AudioFormat(format);
    const auto path = std::filesystem::path(dir.path().toStdString()) / name;
    TWavWriter writer(path, f, TWavWriter::TMode::Replace);
    std::vector<std::int16_t> samples;
    // Frames are per channel: 1.0 s at 48000 Hz gives 48000 frames, and 96000 interleaved samples
    // for stereo.
    const auto frames = static_cast<int>(seconds * f.SampleRate);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < f.Channels; ++c)
            samples.push_back(static_cast<std::int16_t>(std::lround(
                32767 * Amplitude * std::sin(2 * std::numbers::pi * hz[c] * i / f.SampleRate))));
    writer.Write(samples);
    writer.Close();
    return path;
}

// Runs a command, waits at most 10 s and returns only its standard output; the exit status is
// dropped, so callers check effects through later output.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The server's only output and input go, with nothing to move their streams to; and
// come back as with-pulse.sh made them.
void RemoveDevices() {
    // The remap source goes first, since it reads from the null sink's monitor.
    Run("pactl", {"unload-module", "module-remap-source"});
    Run("pactl", {"unload-module", "module-null-sink"});
}
void RestoreDevices() {
    // Recreates the names the tests expect: a 48000 Hz null sink tarvo_out and a source tarvo_in
    // fed by its monitor, both made the defaults again.
    Run("pactl", {"load-module", "module-null-sink", "sink_name=tarvo_out", "rate=48000"});
    Run("pactl",
        {"load-module", "module-remap-source", "source_name=tarvo_in", "master=tarvo_out.monitor"});
    Run("pactl", {"set-default-sink", "tarvo_out"});
    Run("pactl", {"set-default-source", "tarvo_in"});
}

// What the capture heard, kept from its thread.
struct Heard {
    // Guards the fields Add, Stopped and Channel touch, since Add runs on the capture thread while
    // the test thread reads.
    std::mutex lock;
    std::vector<std::int16_t> samples;
    // One entry per delivered block, counted in samples of all channels.
    std::vector<std::size_t> blockSizes;
    TCaptureFormat format;
    bool stopped = false;
    int late = 0; // blocks after Stop returned

    void Add(std::span<const std::int16_t> block) {
        std::lock_guard guard(lock);
        samples.insert(samples.end(), block.begin(), block.end());
        blockSizes.push_back(block.size());
        // A block counts as late only if it arrives after Stopped, which the test calls right
        // after Stop returns.
        late += stopped ? 1 : 0;
    }
    void Stopped() {
        std::lock_guard guard(lock);
        stopped = true;
    }
    // Takes channel c out of the interleaved samples, with format.Channels as the stride; with 2
    // channels, c = 1 yields samples 1, 3, 5 and so on. format must be set before the first call.
    std::vector<double> Channel(int c) {
        std::lock_guard guard(lock);
        std::vector<double> out;
        for (std::size_t i = static_cast<std::size_t>(c); i < samples.size();
             i += static_cast<std::size_t>(format.Channels))
            out.push_back(samples[i]);
        return out;
    }
};

// The parts of a channel louder than a quarter of the tone, in windows of 10 ms.
struct Tone {
    std::vector<double> samples; // of the loud windows
    int loudMs = 0;
    int quietMsAfter = 0; // after the last loud window
};

Tone FindTone(const std::vector<double>& channel, int rate) {
    // At 48000 Hz a window is 480 samples, 10 ms.
    const std::size_t window = static_cast<std::size_t>(rate / 100);
    // A quarter of the tone's RMS: 0.25 × 0.5 × 32767 / √2 ≈ 2896.
    const double threshold = 0.25 * Amplitude * 32767 / std::numbers::sqrt2;
    Tone tone;
    // Only whole windows are judged; a trailing part shorter than a window is ignored.
    for (std::size_t at = 0; at + window <= channel.size(); at += window) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i)
            sum += channel[i] * channel[i];
        // Compares the window's RMS against the threshold. Loud windows are appended in order, so
        // separate bursts join into one sequence, and loudMs counts them all.
        if (std::sqrt(sum / window) > threshold) {
            tone.samples.insert(tone.samples.end(), channel.begin() + at,
                                channel.begin() + at + window);
            tone.loudMs += 10;
            // Any new loud window resets the quiet count, so quietMsAfter measures the silence
            // since the last one.
            tone.quietMsAfter = 0;
        } else if (tone.loudMs > 0) {
            // Quiet before the first loud window is not counted.
            tone.quietMsAfter += 10;
        }
    }
    return tone;
}

// The strength of one frequency (Goertzel), as the root mean square of its sine.
double Strength(const std::vector<double>& samples, double hz, int rate) {
    // The frequency's angle per sample, in radians.
    const double w = 2 * std::numbers::pi * hz / rate;
    double s1 = 0, s2 = 0;
    for (const double x : samples) {
        // One step of the Goertzel recurrence per sample.
        const double s = x + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // This is the squared magnitude of the frequency's DFT bin. A sine of amplitude A over N
    // samples gives about (A·N/2)², so √(2·power)/N ≈ A/√2, its RMS; a 16384 peak yields about
    // 11585.
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    // An empty input, as when FindTone found nothing loud, gives 0 instead of dividing by zero.
    return samples.empty() ? 0 : std::sqrt(2 * power) / samples.size();
}

// A player's events with the milliseconds since Play.
struct Events {
    QElapsedTimer clock;
    // These stay -1 until the matching callback fires.
    qint64 start = -1, end = -1;
    int starts = 0, ends = 0, maxLevel = 0;
    QStringList errors;

    // The four callbacks are built in order: start, end, error text and level. Each one writes
    // into this object, so it must still exist whenever the player calls them.
    WavePlayer::TEvents Make() {
        return {[this] {
                    ++starts;
                    start = clock.elapsed();
                },
                [this] {
                    ++ends;
                    end = clock.elapsed();
                },
                [this](const std::string& why) { errors << QString::fromStdString(why); },
                [this](int level) { maxLevel = std::max(maxLevel, level); }};
    }
};

} // namespace

class AudioLayerTest : public QObject {
    Q_OBJECT

private:
    // Holds every generated file and is removed with the test object.
    QTemporaryDir dir_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Full sink volume, so the monitor hears tones at the file's own level.
        Run("pactl", {"set-sink-volume", "tarvo_out", "100%"});
    }

    void playsToTheEndAndIsHeard_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        // The mono row repeats 440 Hz for the right channel, because a mono file plays only the
        // first tone and the check below expects it on both channels.
        QTest::newRow("16 bit stereo, 440 Hz left, 880 Hz right") << 16 << 440.0 << 880.0;
        QTest::newRow("8 bit mono, 440 Hz") << 1 << 440.0 << 440.0;
    }
    void playsToTheEndAndIsHeard() {
        QFETCH(int, format);
        QFETCH(double, left);
        QFETCH(double, right);
        const double seconds = 1.0;
        // One second, so TotalFrames below must equal the sample rate.
        const auto file = ToneFile(dir_, "tone.wav", format, {left, right}, seconds);

        Heard heard;
        auto capture = MakeAudioCapture();
        QString captureError;
        // The capture starts before the player so no part of the tone is missed; an empty string
        // means it started.
        QCOMPARE(QString::fromStdString(capture->Start(
                     [&](std::span<const std::int16_t> b) { heard.Add(b); },
                     [&](const std::string& why) { captureError = QString::fromStdString(why); })),
                 QString());
        heard.format = capture->Format();
        // The checks below read channels 0 and 1 and expect blocks holding two channels.
        QCOMPARE(heard.format.Channels, 2);

        auto player = MakeWavePlayer();
        Events events;
        player->SetEvents(events.Make());
        events.clock.start();
        // An empty string means Play accepted the file.
        QCOMPARE(QString::fromStdString(player->Play(file)), QString());
        QVERIFY(player->Active());
        QCOMPARE(player->Format()->Number, format);
        QCOMPARE(player->TotalFrames(), static_cast<std::uint64_t>(player->Format()->SampleRate));
        QTRY_VERIFY_WITH_TIMEOUT(events.ends == 1, 15000);
        QCOMPARE(events.starts, 1);
        QVERIFY(events.errors.isEmpty());
        QVERIFY(!player->Active());
        QCOMPARE(player->PositionFrames(), player->TotalFrames());
        // The whole file lies between the start and the end, and the end comes in time.
        QVERIFY2(events.end - events.start >= 1000 * seconds,
                 qPrintable(QString("start %1 ms, end %2 ms").arg(events.start).arg(events.end)));
        // The end must come within 5 s beyond the file's length, here under 6000 ms.
        QVERIFY(events.end < 1000 * seconds + 5000);
        // A level between 40 and 60 is the accepted range for a tone at half of full scale.
        QVERIFY2(events.maxLevel >= 40 && events.maxLevel <= 60,
                 qPrintable(QString::number(events.maxLevel)));
        qInfo("Play to OnStart %lld ms, OnEnd - OnStart - duration %lld ms", events.start,
              events.end - events.start - static_cast<qint64>(1000 * seconds));

        // The tone comes back through the monitor on each channel, whole and as loud.
        const int rate = heard.format.SampleRate;
        // Waits until channel 0 has had 300 ms of quiet after its tone, so the whole tone has been
        // captured before Stop.
        QTRY_VERIFY_WITH_TIMEOUT(FindTone(heard.Channel(0), rate).quietMsAfter >= 300, 10000);
        capture->Stop();
        // Marked only after Stop returned, so any block counted as late came afterwards.
        heard.Stopped();
        QVERIFY(captureError.isEmpty());
        // Blocks of a tenth of a second; the last one ends at Stop.
        for (std::size_t i = 0; i + 1 < heard.blockSizes.size(); ++i)
            QCOMPARE(heard.blockSizes[i], static_cast<std::size_t>(rate / 10 * 2));
        // 0.5 × 32767 / √2 ≈ 11585, the RMS of the written tone, which Strength should return for
        // its frequency.
        const double expected = Amplitude * 32767 / std::numbers::sqrt2;
        const double hz[2] = {left, right};
        for (int c = 0; c < 2; ++c) {
            // Strength is measured only over the loud windows, so the silence around the tone does
            // not dilute it.
            const Tone tone = FindTone(heard.Channel(c), rate);
            const double wanted = Strength(tone.samples, hz[c], rate);
            // Picks the other of the two test frequencies. On the mono row both channels carry
            // 440, so this checks that 880 is absent.
            const double other = Strength(tone.samples, hz[c] == 440 ? 880 : 440, rate);
            // The loud time must be within 40 ms of the file's 1000 ms.
            QVERIFY2(std::abs(tone.loudMs - 1000 * seconds) <= 40,
                     qPrintable(QString("channel %1: %2 ms").arg(c).arg(tone.loudMs)));
            QVERIFY2(wanted > 0.8 * expected && wanted < 1.2 * expected,
                     qPrintable(QString("channel %1: %2").arg(c).arg(wanted)));
            // Under 5 % of the tone, so nothing from the other channel has leaked in.
            QVERIFY2(other < 0.05 * expected,
                     qPrintable(QString("channel %1: %2").arg(c).arg(other)));
        }
        QCOMPARE(heard.late, 0);
    }

    // A stopped file ends silently: the next file's end is the only one. That one is
    // shorter than the server's buffer, and still starts before it ends.
    void stopEndsWithoutAnEnd() {
        // Three seconds, so the file is still playing when it is stopped.
        const auto longFile = ToneFile(dir_, "long.wav", 3, {440}, 3.0);
        const auto shortFile = ToneFile(dir_, "short.wav", 3, {440}, 0.05);
        auto player = MakeWavePlayer();
        Events events;
        player->SetEvents(events.Make());
        events.clock.start();
        QCOMPARE(QString::fromStdString(player->Play(longFile)), QString());
        QTRY_VERIFY_WITH_TIMEOUT(events.starts == 1, 10000);
        // Stop must keep the long file's end from ever firing, which the zero count of ends below
        // shows.
        player->Stop();
        QVERIFY(!player->Active());
        // Stop rewinds the position to 0.
        QCOMPARE(player->PositionFrames(), std::uint64_t{0});
        QCOMPARE(QString::fromStdString(player->Play(shortFile)), QString());
        QTRY_VERIFY_WITH_TIMEOUT(events.starts == 2, 10000);
        // Still no end: the stopped file gave none, and the short one has only just started.
        QCOMPARE(events.ends, 0);
        QTRY_VERIFY_WITH_TIMEOUT(events.ends == 1, 10000);
    }

    // Pausing holds the position; a seek near the end ends the file early.
    void pausesAndSeeks() {
        // Four seconds of 440 Hz; the frame counts below treat its rate as 16000 Hz.
        const auto file = ToneFile(dir_, "seek.wav", 11, {440}, 4.0);
        auto player = MakeWavePlayer();
        Events events;
        player->SetEvents(events.Make());
        events.clock.start();
        QCOMPARE(QString::fromStdString(player->Play(file)), QString());
        // Waits until at least 300 ms have played before pausing.
        QTRY_VERIFY_WITH_TIMEOUT(player->PositionMs() >= 300, 10000);
        player->SetPaused(true);
        QVERIFY(player->Paused());
        const std::uint64_t held = player->PositionFrames();
        QTest::qWait(300);
        // Less than 16000 / 10 = 1600 frames, a tenth of a second, may pass while paused.
        QVERIFY(player->PositionFrames() - held < 16000 / 10);
        // A quarter second before the end: 64000 − 4000 = 60000 frames for this file.
        const std::uint64_t to = player->TotalFrames() - 16000 / 4;
        player->Seek(to);
        // Seek takes effect at once, even while paused.
        QVERIFY(player->PositionFrames() >= to);
        player->SetPaused(false);
        QTRY_VERIFY_WITH_TIMEOUT(events.ends == 1, 10000);
        // Well before the four seconds the whole file would take.
        QVERIFY2(events.end < events.start + 3500,
                 qPrintable(QString("start %1, end %2").arg(events.start).arg(events.end)));
        // Seeking does not fire a second start.
        QCOMPARE(events.starts, 1);
    }

    void refusesWhatItCannotPlay_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("text") << QByteArray("this is no sound at all\n");
        // The length of 16 is given because the bytes contain zeros that would end the literal
        // early. The file holds RIFF, a size, WAVE and the fmt tag, with nothing after them.
        QTest::newRow("cut header") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    }
    void refusesWhatItCannotPlay() {
        QFETCH(QByteArray, bytes);
        // Named after the row, so each case gets its own path.
        const QString path = dir_.filePath(QString("bad-%1.wav").arg(QTest::currentDataTag()));
        // The missing row writes no file at all.
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        auto player = MakeWavePlayer();
        Events events;
        player->SetEvents(events.Make());
        const QString why = QString::fromStdString(player->Play(path.toStdString()));
        // The refusal must name the file it refused.
        QVERIFY2(why.contains(path), qPrintable(why));
        QVERIFY(!player->Active());
        // Nothing of the refused file comes: a good one's events are the only ones.
        events.clock.start();
        QCOMPARE(QString::fromStdString(player->Play(ToneFile(dir_, "after.wav", 3, {440}, 0.2))),
                 QString());
        QTRY_VERIFY_WITH_TIMEOUT(events.ends == 1, 10000);
        // Exactly one start and no errors, so nothing from the refused file reached the events.
        QCOMPARE(events.starts, 1);
        QVERIFY(events.errors.isEmpty());
    }

    // The tool starts on the page asked for; a stand-in in PATH notes its arguments.
    void volumeToolOpensItsPages() {
        QVERIFY(MakeVolumeTool()->Available()); // installed by install-deps.sh
        QCOMPARE(MakeVolumeTool()->Package(), std::string("pavucontrol"));
        const QString bin = dir_.filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        const QString log = dir_.filePath("pavucontrol.log");
        QFile script(bin + "/pavucontrol");
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script appends its arguments, bracketed, as one line to the log.
        script.write(QString("#!/bin/sh\necho \"[$*]\" >> '%1'\n").arg(log).toUtf8());
        script.close();
        // Made executable for the owner so a PATH lookup runs it.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // Prepended, so this script is found before the installed tool.
        qputenv("PATH", bin.toUtf8() + ":" + path);
        auto tool = MakeVolumeTool();
        const auto lines = [&] {
            QFile f(log);
            // A missing log reads as no lines.
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n')
                                               : QStringList();
        };
        const struct {
            VolumePage page;
            const char* arguments;
        } cases[] = {{VolumePage::Recording, "[--tab=4]"},
                     {VolumePage::Playback, "[--tab=3]"},
                     {VolumePage::Default, "[]"}};
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            QVERIFY(tool->Open(cases[i].page));
            // The log ends in a newline, so after i + 1 calls split gives i + 2 parts; one call
            // gives "[--tab=4]" and an empty part.
            QTRY_VERIFY_WITH_TIMEOUT(lines().size() > static_cast<int>(i + 1), 10000);
            // Line i holds call i's arguments: Recording opens with --tab=4, Playback with
            // --tab=3, and Default with none.
            QCOMPARE(lines()[static_cast<int>(i)], QString(cases[i].arguments));
        }
        // Without it, it is neither offered nor started.
        const QString empty = dir_.filePath("empty");
        QVERIFY(QDir().mkpath(empty));
        // PATH now holds only an empty folder, so the tool cannot be found.
        qputenv("PATH", empty.toUtf8());
        QVERIFY(!tool->Available());
        QVERIFY(!tool->Open(VolumePage::Playback));
        // Puts the original PATH back for later tests.
        qputenv("PATH", path);
    }

    void mixerSetsAndFollowsTheServer() {
        auto mixer = MakeMixer();
        // Present means the server answered.
        QVERIFY(mixer->Present());
        const auto lines = mixer->Lines();
        QCOMPARE(lines.size(), std::size_t{2}); // the monitor is no line of its own
        QCOMPARE(lines[0].Name, std::string("tarvo_out"));
        QVERIFY(lines[0].Output && lines[0].IsDefault);
        QCOMPARE(lines[1].Name, std::string("tarvo_in"));
        QVERIFY(!lines[1].Output && lines[1].IsDefault);
        QCOMPARE(lines[0].Channels, 2);

        int changes = 0;
        mixer->SetOnChange([&] { ++changes; });
        const struct {
            int set;
            const char* server;
        } cases[] = {{0, "0 /"}, {65535, "65536 /"}, {32768, "32768 /"}};
        for (const auto& c : cases) {
            QVERIFY(mixer->SetVolume("tarvo_out", c.set));
            // Volume reads back exactly what was set, whatever the server prints.
            QCOMPARE(mixer->Volume("tarvo_out"), std::optional<int>(c.set));
            QVERIFY2(Run("pactl", {"get-sink-volume", "tarvo_out"}).contains(c.server), c.server);
            QVERIFY(mixer->SetVolume("tarvo_in", c.set));
            // The input line takes the same scale.
            QVERIFY(Run("pactl", {"get-source-volume", "tarvo_in"}).contains(c.server));
        }
        QVERIFY(mixer->SetMuted("tarvo_out", true));
        QCOMPARE(mixer->Muted("tarvo_out"), std::optional<bool>(true));
        QVERIFY(Run("pactl", {"get-sink-mute", "tarvo_out"}).contains("yes"));
        // Unmuted again, so later tests can hear playback.
        QVERIFY(mixer->SetMuted("tarvo_out", false));

        // A change made elsewhere is reported and read.
        QTRY_VERIFY_WITH_TIMEOUT(changes > 0, 10000);
        // Reset so only the change pactl makes below counts.
        changes = 0;
        Run("pactl", {"set-sink-volume", "tarvo_out", "16384"});
        // Both a notification and the new value 16384 must arrive.
        QTRY_VERIFY_WITH_TIMEOUT(changes > 0 && mixer->Volume("tarvo_out") == 16384, 10000);
        QVERIFY(mixer->Details().find("tarvo_out") != std::string::npos);
        // An unknown line is refused and reads as no value.
        QVERIFY(!mixer->SetVolume("no_such_line", 1000));
        QCOMPARE(mixer->Volume("no_such_line"), std::optional<int>());

        // Back to full volume for the tests that listen.
        Run("pactl", {"set-sink-volume", "tarvo_out", "100%"});
        Run("pactl", {"set-source-volume", "tarvo_in", "100%"});
    }
    // A server that stops answering is given up after a short wait, and nothing hangs.
    void aHungServerIsGivenUp() {
        // Written before the server is frozen.
        const auto file = ToneFile(dir_, "hung.wav", 3, {440}, 0.5);
        auto mixer = MakeMixer();
        auto player = MakeWavePlayer();
        // The server's process id comes from the environment, and the test cannot run without it.
        const QString pid = qEnvironmentVariable("TARVO_PULSE_PID");
        QVERIFY(!pid.isEmpty());
        // SIGSTOP freezes the server process without ending it.
        QCOMPARE(QProcess::execute("kill", {"-STOP", pid}), 0);
        QElapsedTimer clock;
        clock.start();
        const bool set = mixer->SetVolume("tarvo_out", 1000);
        // Each restart returns the time since the previous mark and starts timing the next call.
        const qint64 setMs = clock.restart();
        const QString why = QString::fromStdString(player->Play(file));
        const qint64 playMs = clock.restart();
        const bool present = MakeMixer()->Present();
        const qint64 mixerMs = clock.restart();
        const std::string captured =
            MakeAudioCapture()->Start([](std::span<const std::int16_t>) {}, [](auto&) {});
        const qint64 captureMs = clock.restart();
        // The server is resumed before any check, because a failing QVERIFY returns at once and
        // would leave it frozen for later tests.
        QCOMPARE(QProcess::execute("kill", {"-CONT", pid}), 0);
        QVERIFY(!set);
        QVERIFY2(why.contains("svarar inte"), qPrintable(why));
        QVERIFY(!present);
        // A non-empty string from Start is a refusal.
        QVERIFY(!captured.empty());
        // Each call must give up in under 5 s.
        for (const qint64 ms : {setMs, playMs, mixerMs, captureMs})
            QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
        qInfo("given up after %lld, %lld, %lld and %lld ms", setMs, playMs, mixerMs, captureMs);
    }

    // An output that goes away mid-file, with none to move to, is an error, and then the
    // end. The server's output is made again afterwards.
    void aLostOutputIsAnErrorThenTheEnd() {
        // Five seconds, so the file is still playing when its output is removed.
        const auto file = ToneFile(dir_, "lost.wav", 3, {440}, 5.0);
        auto player = MakeWavePlayer();
        Events events;
        player->SetEvents(events.Make());
        events.clock.start();
        QCOMPARE(QString::fromStdString(player->Play(file)), QString());
        QTRY_VERIFY_WITH_TIMEOUT(events.starts == 1, 10000);
        RemoveDevices();
        QTRY_VERIFY_WITH_TIMEOUT(events.ends == 1, 10000);
        // Restored before the checks, so a failing check does not leave later tests without
        // devices.
        RestoreDevices();
        // The end must come well before the 5 s the file would take.
        QVERIFY2(events.end < events.start + 4000, qPrintable(QString::number(events.end)));
        // Exactly one error comes before the end.
        QCOMPARE(events.errors.size(), 1);
        QVERIFY2(events.errors[0].contains("Ljudutgången"), qPrintable(events.errors[0]));
        QVERIFY(!player->Active());
        // RestoreDevices made the sink the default again.
        QVERIFY(Run("pactl", {"get-default-sink"}).contains("tarvo_out"));
    }
    // A paused capture delivers nothing new; resumed, it goes on.
    void capturePausesAndResumes() {
        auto capture = MakeAudioCapture();
        // Atomic because the callback runs on the capture thread.
        std::atomic<int> blocks{0};
        QCOMPARE(QString::fromStdString(capture->Start(
                     [&](std::span<const std::int16_t>) { ++blocks; }, [](const std::string&) {})),
                 QString());
        QTRY_VERIFY_WITH_TIMEOUT(blocks > 0, 10000);
        capture->SetPaused(true);
        QVERIFY(capture->Paused());
        // What was under way when the pause came may still arrive; then nothing.
        QTest::qWait(300);
        // The count once anything already on its way has arrived.
        const int held = blocks;
        QTest::qWait(1000);
        // A further second passes with no new block.
        QCOMPARE(blocks.load(), held);
        capture->SetPaused(false);
        QVERIFY(!capture->Paused());
        // More than two new blocks must arrive after resuming.
        QTRY_VERIFY_WITH_TIMEOUT(blocks > held + 2, 10000);
        capture->Stop();
        QVERIFY(!capture->Active());
    }

    // An input that goes away mid-recording is reported on the owner's thread.
    void aLostInputIsReported() {
        auto capture = MakeAudioCapture();
        std::atomic<int> blocks{0};
        QStringList errors;
        QCOMPARE(QString::fromStdString(capture->Start(
                     [&](std::span<const std::int16_t>) { ++blocks; },
                     [&](const std::string& why) { errors << QString::fromStdString(why); })),
                 QString());
        QTRY_VERIFY_WITH_TIMEOUT(blocks > 0, 10000);
        RemoveDevices();
        // QTRY processes events between tries, so an error delivered through the event loop can
        // arrive here.
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 10000);
        capture->Stop();
        // Devices come back after Stop and before the check.
        RestoreDevices();
        QVERIFY2(errors[0].contains("Ljudingången"), qPrintable(errors[0]));
    }
};

QTEST_GUILESS_MAIN(AudioLayerTest)
#include "AudioLayerTest.moc"
