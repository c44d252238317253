// The sound system on a machine whose sound server does not answer: every part says so,
// at once, and nothing waits for it.
#include "audio/SoundSystem.h"
#include "audio/WavWriter.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

// Runs the mixer, player and capture with the sound server address pointed nowhere. Each must
// refuse within 3 s, say why and stay inactive. initTestCase checks the environment first, so the
// refusals mean something only when it passes.
class NoSoundServerTest : public QObject {
    Q_OBJECT

private slots:
    // With a reachable server, the refusals checked below would not happen.
    void initTestCase() { QVERIFY(qEnvironmentVariable("PULSE_SERVER").contains("nowhere")); }

    void mixerIsAbsent() {
        QElapsedTimer clock;
        clock.start();
        auto mixer = MakeMixer();
        QVERIFY(!mixer->Present());
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(mixer->Lines().empty());
        QVERIFY(!mixer->SetVolume("tarvo_out", 1000));
        QVERIFY(!mixer->SetMuted("tarvo_out", true));
        QCOMPARE(mixer->Volume("tarvo_out"), std::optional<int>());
        // Details still has text explaining the absence.
        QVERIFY(!mixer->Details().empty());
    }

    void playerRefusesAGoodFile() {
        QTemporaryDir dir;
        const auto file = std::filesystem::path(dir.path().toStdString()) / "tone.wav";
        TWavWriter writer(file, *AudioFormat(3), TWavWriter::TMode::New);
        // 8000 samples of one constant value, written to make a valid file.
        QVERIFY(writer.Write(std::vector<std::int16_t>(8000, 1000)));
        QVERIFY(writer.Close().empty());

        auto player = MakeWavePlayer();
        int events = 0;
        player->SetEvents({[&] { ++events; }, [&] { ++events; },
                           [&](const std::string&) { ++events; }, [&](int) { ++events; }});
        QElapsedTimer clock;
        clock.start();
        const QString why = QString::fromStdString(player->Play(file));
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY2(why.contains(QString::fromStdString(file.string())), qPrintable(why));
        QVERIFY(!player->Active());
        // Runs queued events, so any event the refused Play had posted would be counted.
        QCoreApplication::processEvents();
        QCOMPARE(events, 0);
    }

    void captureRefusesToStart() {
        QElapsedTimer clock;
        clock.start();
        auto capture = MakeAudioCapture();
        const std::string why =
            capture->Start([](std::span<const std::int16_t>) {}, [](const std::string&) {});
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(!why.empty());
        QVERIFY(!capture->Active());
        // Stop on a capture that never started must still return.
        capture->Stop();
    }
};

QTEST_GUILESS_MAIN(NoSoundServerTest)
#include "NoSoundServerTest.moc"
