#include "tools/AudioCommand.h"

#include "audio/AudioRecorder.h"
#include "audio/LiveAudioList.h"
#include "audio/SoundSystem.h"
#include "tools/Recount.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace tarvo::cli {

namespace {

constexpr const char* LiveRecordUsage = "tarvo-cli: live-record SEKUNDER [--format N]\n";
// How long the input may stay silent beyond the recording's length before it counts as lost.
constexpr qint64 GraceMs = 30000;

// The recorder without a window: its format dialog answers with the format asked for.
class HeadlessRecorderView final : public AudioRecorderView {
public:
    explicit HeadlessRecorderView(int format) : format_(format) {}
    void setText(std::string_view, std::string_view) override {}
    void setEnabled(std::string_view, bool) override {}
    void setChecked(std::string_view, bool) override {}
    void setItems(std::string_view, const std::vector<std::string>&, int) override {}
    void setSlider(std::string_view, int, int) override {}
    void setStatus(int, std::string_view) override {}
    void setTimerRunning(bool) override {}
    void rowsChanged() override {}
    std::optional<int> chooseItem(std::string_view, const std::vector<std::string>&, int) override {
        return format_ - 1;
    }
    void showDetails(std::string_view, std::string_view) override {}

private:
    int format_;
};

struct RecordArgs {
    double seconds = 0;
    int format = DefaultAudioFormat;
};

std::optional<RecordArgs> ParseRecordArgs(int argc, char* argv[]) {
    RecordArgs args;
    bool haveSeconds = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        char* end = nullptr;
        if (arg == "--format" && i + 1 < argc) {
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || !AudioFormat(static_cast<int>(n)) || end == argv[i])
                return std::nullopt;
            args.format = static_cast<int>(n);
        } else if (!haveSeconds) {
            args.seconds = std::strtod(argv[i], &end);
            if (end == argv[i] || *end != '\0' || !std::isfinite(args.seconds) ||
                args.seconds <= 0 || args.seconds > 24 * 3600)
                return std::nullopt;
            haveSeconds = true;
        } else {
            return std::nullopt;
        }
    }
    return haveSeconds ? std::optional(args) : std::nullopt;
}

} // namespace

int LiveListCommand(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "tarvo-cli: live-list tar inga argument\n";
        return 2;
    }
    TLiveAudioList list;
    const std::filesystem::path folder = PreparedAppFolder(argv[0]) / LiveAudioFolder;
    std::string error = list.Open(folder);
    if (error.empty())
        error = list.Rebuild();
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    for (const TLiveAudioRow& r : list.Rows())
        std::cout << r.Datum << '\t' << r.Start << '\t' << r.End << '\t' << r.FileName << '\t'
                  << r.Length << '\t' << r.FilePath << '\t' << r.FileSize << '\n';
    return 0;
}

int LiveRecordCommand(int argc, char* argv[]) {
    const std::optional<RecordArgs> args = ParseRecordArgs(argc, argv);
    if (!args) {
        std::cerr << LiveRecordUsage;
        return 2;
    }
    const std::filesystem::path app = PreparedAppFolder(argv[0]);
    int qtArgc = 1;
    QCoreApplication qt(qtArgc, argv);
    const std::unique_ptr<AudioCapture> capture = MakeAudioCapture();
    const std::unique_ptr<WavePlayer> player = MakeWavePlayer();
    bool failed = false;
    UnattendedDialogs dialogs([&](std::string_view text) {
        std::cerr << "tarvo-cli: " << text << "\n";
        failed = true;
    });
    SystemClock clock;
    HeadlessRecorderView view(args->format);
    TAudioRecorder recorder(app, {*capture, *player, nullptr}, dialogs, clock, view,
                            [&qt](std::function<void()> f) {
                                QMetaObject::invokeMethod(&qt, std::move(f), Qt::QueuedConnection);
                            });
    recorder.FormCreate();
    recorder.btnFormatClick();
    recorder.btnRecordClick();
    if (failed || recorder.State() != TAudioRecorder::Activity::Recording)
        return 1;

    const auto wanted = static_cast<std::uint64_t>(
        std::ceil(args->seconds * AudioFormat(args->format)->SampleRate));
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &qt, [&] {
        if (recorder.State() != TAudioRecorder::Activity::Recording) {
            qt.exit(1); // cut short, and told why
        } else if (recorder.RecordedFrames() >= wanted) {
            recorder.btnStopClick();
            qt.exit(failed ? 1 : 0);
        } else if (elapsed.elapsed() > static_cast<qint64>(args->seconds * 1000) + GraceMs) {
            recorder.btnStopClick();
            std::cerr << "tarvo-cli: ljudingången gav för lite ljud: "
                      << recorder.Audio().FilePath.string() << "\n";
            qt.exit(1);
        }
    });
    poll.start();
    if (qt.exec() != 0)
        return 1;
    std::cout << recorder.Audio().FilePath.string() << "\n";
    return 0;
}

} // namespace tarvo::cli
