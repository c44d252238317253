// Opening a 10 000-QSO MT log and importing a 10 000-QSO Cabrillo log through the real
// main window offscreen, as the operator meets them: the menu command, the file dialog's
// answer, the read, the recognition, the score, the worked lists, the rate and the views
// with their deferred layout and painting.
//
// The "First" benchmarks build a fresh window for every repetition and time its first
// command. The first repetition of the benchmark that runs first is the first command of
// the process, after the start-up the program's main does; run one with
// --benchmark_filter to see that figure for it.
#include "BenchLog.h"

#include "export/Cabrillo.h"
#include "logstore/LogFile.h"
#include "logstore/LogJournal.h"
#include "logstore/LogKeeper.h"
#include "platform/MemoryPolicy.h"
#include "session/MainMenu.h"
#include "session/TSession.h"
#include "session/TfrmMain.h"
#include "support/FakeClock.h"
#include "support/FakeNetwork.h"
#include "support/ProfileFixture.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

constexpr int LogRows = 10000;

// A program folder holding a 10 000-QSO log as the program leaves it (the file with its
// empty journal) and the Cabrillo file of that log, made once for the whole run. A child
// process makes them, so that the first open meets a heap and caches as cold as a program
// just started has them, not warmed by building the log.
struct Files {
    Files() {
        dir.setAutoRemove(true);
        home = dir.filePath("home").toStdString();
        fs::create_directories(home / "Loggar");
        const pid_t child = fork();
        if (child == 0) {
            const std::string error = Write();
            if (!error.empty())
                std::fprintf(stderr, "%s\n", error.c_str());
            std::_Exit(error.empty() ? 0 : 1);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            failure = "the log and its Cabrillo file were not written";
    }

    std::string Write() const {
        TMemTable log;
        log.CreateTable(LogFieldDefs(), LogIndexDefs());
        log.Open();
        bench::FillLog(log, LogRows);
        {
            TLogKeeper keeper;
            if (std::string error = keeper.SaveWhole(log, Log()); !error.empty())
                return error;
        }
        TStationSettings st;
        st.edOwnCall = OwnCall;
        st.edNamn = "Anna Svensson";
        std::vector<std::string> lines = CabrilloHeaderLines(st, {ckMT, "CW", "123456", "73", {}});
        const TCabrilloQsoLines qsos = CabrilloQsoLines(log, ckMT, OwnCall);
        lines.insert(lines.end(), qsos.Lines.begin(), qsos.Lines.end());
        return SaveCabFile(Cabrillo(), lines);
    }

    fs::path Log() const { return home / "Loggar" / "bench.bin"; }
    fs::path Cabrillo() const { return home / "Loggar" / "import.log"; }
    // What an import leaves beside the Cabrillo file; gone before the next import.
    void RemoveImported() const {
        fs::path bin = Cabrillo();
        bin.replace_extension(".bin");
        for (const fs::path& p : {bin, JournalPath(bin), fs::path(bin).replace_extension(".bbu")})
            fs::remove(p);
    }

    static constexpr const char* OwnCall = "SM5XYZ";
    QTemporaryDir dir;
    fs::path home;
    std::string failure;
};

const Files& SharedFiles() {
    static const Files files;
    return files;
}

// The window as the program starts it in that folder, with the operator's call and
// locator filled in, which opening a log asks for.
struct Window {
    explicit Window(const Files& files) {
        frm = std::make_unique<TfrmMain>(
            TfrmMain::Deps{dialogs, clock, files.home, TARVO_DATA_SOURCE_DIR, secrets, network});
        TSession& s = frm->session();
        s.Station.edOwnCall = Files::OwnCall;
        s.Station.edLocator = "JO89WK";
        frm->show();
        QApplication::processEvents();
    }

    // The menu command with the file chosen in its dialog, and the window's deferred work.
    // Kept out of line, so that a profiler can be told to count this alone
    // (valgrind --tool=callgrind --toggle-collect='*Window::Open*').
    [[gnu::noinline]] void Open(const fs::path& path) {
        dialogs.files.push_back(path.string());
        frm->action(MenuItem::Open1)->trigger();
        QApplication::processEvents();
    }
    void Close() {
        frm->action(MenuItem::CloseLog1)->trigger();
        QApplication::processEvents();
    }
    // Why the command did not open the whole log, or nothing.
    std::string Failure() const {
        if (!dialogs.asked.empty())
            return "asked: " + dialogs.asked.back().text;
        if (!frm->session().Logg.LogOpen || frm->dm().Logg.RecordCount() != LogRows)
            return "the log was not opened whole";
        return {};
    }

    test::ScriptedDialogs dialogs;
    test::FakeClock clock;
    test::MemorySecrets secrets;
    test::FakeNetwork network;
    std::unique_ptr<TfrmMain> frm;
};

// The window the repeated benchmarks share; it goes before the application does.
std::unique_ptr<Window>& KeptWindow() {
    static std::unique_ptr<Window> kept;
    return kept;
}

// Opens `path` in each iteration; the log is closed again outside the timing, so that
// every open starts from a window with no log, as at program start.
void OpenEach(benchmark::State& state, Window& w, const fs::path& path) {
    const Files& files = SharedFiles();
    for (auto _ : state) {
        w.Open(path);
        state.PauseTiming();
        if (const std::string failure = w.Failure(); !failure.empty()) {
            state.SkipWithError(failure.c_str());
            state.ResumeTiming();
            break;
        }
        w.Close();
        files.RemoveImported();
        state.ResumeTiming();
    }
    state.counters["QSOs"] = LogRows;
}

void OpenIn(benchmark::State& state, bool freshWindow, fs::path (Files::*file)() const) {
    const Files& files = SharedFiles();
    if (!files.failure.empty()) {
        state.SkipWithError(files.failure.c_str());
        return;
    }
    files.RemoveImported();
    std::unique_ptr<Window>& kept = KeptWindow();
    if (freshWindow || !kept)
        kept = std::make_unique<Window>(files);
    OpenEach(state, *kept, (files.*file)());
    if (freshWindow)
        kept.reset();
}

void BM_OpenLogFirst(benchmark::State& state) {
    OpenIn(state, true, &Files::Log);
}
BENCHMARK(BM_OpenLogFirst)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_ImportCabrilloFirst(benchmark::State& state) {
    OpenIn(state, true, &Files::Cabrillo);
}
BENCHMARK(BM_ImportCabrilloFirst)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_OpenLog(benchmark::State& state) {
    OpenIn(state, false, &Files::Log);
}
BENCHMARK(BM_OpenLog)->Unit(benchmark::kMillisecond);

void BM_ImportCabrillo(benchmark::State& state) {
    OpenIn(state, false, &Files::Cabrillo);
}
BENCHMARK(BM_ImportCabrillo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Forks before Qt starts any thread.
    SharedFiles();
    // The memory policy the program sets before its window, as its main does.
    ReturnLargeBlocksToTheSystem();
    GrowHeapForLogs();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    KeptWindow().reset();
    benchmark::Shutdown();
    return 0;
}
