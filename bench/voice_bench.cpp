// The voice keyer from F1 to PTT: PlayVoiceMessage checks the slot's file on disk, hands it
// to a player that starts at once (the device's own latency is not ours), and the start
// writes the PTT byte.
#include "audio/VoiceKeyer.h"
#include "audio/WavWriter.h"
#include "support/FakeAudio.h"
#include "support/FakeAutoCqView.h"
#include "support/FakeVoiceKeyerView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace tarvo;
using namespace tarvo::test;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// On the disk the build is on, where the program folder would be.
const fs::path App = fs::path(TARVO_BENCH_DIR) / "voice-app";

// The port: the moment the PTT byte arrives.
struct TimedLines final : KeyLines {
    Clock::time_point pttOn;
    bool OpenSerial(std::string_view) override { return true; }
    void CloseSerial() override {}
    void SetSerialLine(SerialLine, bool) override {}
    void PortOut(std::uint16_t, std::uint8_t value) override {
        if (value == VoicePttOn)
            pttOn = Clock::now();
    }
};

void PlayVoiceMessageToPtt(benchmark::State& state) {
    fs::create_directories(App / "AudioFiles");
    {
        // Ten seconds in format 20, the largest header and file a slot is likely to name.
        TWavWriter w(App / "AudioFiles" / "cq.wav", *AudioFormat(20), TWavWriter::TMode::Replace);
        w.Write(std::vector<std::int16_t>(44100 * 2 * 10, 1000));
        w.Close();
    }
    TLogg logg;
    TStationSettings station;
    station.FKey[0] = "cq.wav";
    station.cbxVKPTT = true;
    FakeVoiceKeyerView view;
    FakeLamps lamps;
    FakeAutoCqView autoCqView;
    TAutoCq autoCq(autoCqView, [](int) {});
    TimedLines lines;
    FakeWavePlayer player;
    FakeCapture capture;
    FakeMixer mixer;
    FakeVolumeTool tool;
    UnattendedDialogs dialogs;
    TVoiceKeyer keyer({logg,
                       station,
                       view,
                       lamps,
                       autoCq,
                       lines,
                       player,
                       capture,
                       mixer,
                       tool,
                       dialogs,
                       App,
                       {}});
    for (auto _ : state) {
        const Clock::time_point pressed = Clock::now();
        keyer.PlayVoiceMessage(1);
        player.Started();
        state.SetIterationTime(std::chrono::duration<double>(lines.pttOn - pressed).count());
        player.Ended();
    }
    if (player.played.size() != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("a message was not played");
}
BENCHMARK(PlayVoiceMessageToPtt)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(9);

} // namespace
