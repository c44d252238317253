// Cost of one key in the callsign field of the real main window, offscreen, on a
// 10 000-QSO MT log: the entry logic, the duplicate grid, the station grid and the
// master-call list, with the window's deferred layout and painting.
#include "BenchLog.h"

#include "logstore/LogFile.h"
#include "logstore/LogGridView.h"
#include "logstore/LogStore.h"
#include "logstore/TDM1.h"
#include "platform/WholeFile.h"
#include "session/EntryLine.h"
#include "session/LogCommands.h"
#include "session/TSession.h"
#include "session/TfrmMain.h"
#include "support/FakeClock.h"
#include "support/FakeNetwork.h"
#include "support/ProfileFixture.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

constexpr int LogRows = 10000;

// The window as the program starts it, with a 10 000-QSO log opened from disk and the
// register empty or holding every station of the log.
struct Window {
    explicit Window(bool fullRegister) {
        if (!dir.isValid()) {
            failure = "no folder for the log";
            return;
        }
        dir.setAutoRemove(true);
        const fs::path home = dir.filePath("home").toStdString();
        fs::create_directories(home / "Loggar");
        TMemTable log;
        log.CreateTable(LogFieldDefs(), LogIndexDefs());
        log.Open();
        stations = bench::FillLog(log, LogRows);
        if (fullRegister)
            bench::WriteRegister(home / "mtmaster.dbf", stations);
        file = home / "Loggar" / "bench.bin";
        if (const std::string error = WriteLogFile(log, file); !error.empty()) {
            failure = error;
            return;
        }
        frm = std::make_unique<TfrmMain>(
            TfrmMain::Deps{dialogs, clock, home, TARVO_DATA_SOURCE_DIR, secrets, network});
        TSession& s = frm->session();
        s.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_SOURCE_DIR);
        if (const std::string error =
                s.MC.LoadMasterFile(fs::path(TARVO_DATA_SOURCE_DIR) / "master.dta");
            !error.empty()) {
            failure = error;
            return;
        }
        frm->show();
        if (!frm->logCommands().LoadLog(file) || frm->dm().Logg.RecordCount() != LogRows) {
            failure = "the log was not opened";
            return;
        }
        QApplication::processEvents();
    }

    QLineEdit* Call() const { return frm->entryLine().edit(Field::edCall); }

    // On the disk the build is on, where a log would be, so that its rewrites are synced
    // to a disk and not to a tmpfs.
    QTemporaryDir dir{QStringLiteral(TARVO_BENCH_DIR "/window_bench.XXXXXX")};
    fs::path file;
    test::ScriptedDialogs dialogs;
    test::FakeClock clock;
    test::MemorySecrets secrets;
    test::FakeNetwork network;
    std::vector<bench::Station> stations;
    std::unique_ptr<TfrmMain> frm;
    std::string failure;
};

// Every text the field holds while `call` is typed key by key.
void TypeInto(std::vector<QString>& texts, const std::string& call) {
    for (std::size_t n = 1; n <= call.size(); ++n)
        texts.push_back(QString::fromStdString(call.substr(0, n)));
}

// The log file rewritten by the keeper behind the open log, one rewrite after another
// on a thread of its own, each asked for after a QSO went to the journal. The keeper's own
// worker does the same rewrite at most once every few seconds (its pause is fixed in the
// window's log store), too seldom to fall under many keys.
class Rewriter {
public:
    explicit Rewriter(TLogStore& store) : store_(store), thread_([this] { Run(); }) {}
    ~Rewriter() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Rewriter(const Rewriter&) = delete;
    Rewriter& operator=(const Rewriter&) = delete;

    // Neither asked for nor running: the journal may take the next QSO.
    bool Idle() {
        std::lock_guard lock(mutex_);
        return !due_ && !running_;
    }
    void Ask() {
        {
            std::lock_guard lock(mutex_);
            due_ = true;
        }
        wake_.notify_all();
    }
    // The log file is being written at this moment.
    bool Running() const { return running_.load(std::memory_order_relaxed); }
    int Done() {
        std::lock_guard lock(mutex_);
        return done_;
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return due_ || stop_; });
            if (stop_)
                return;
            due_ = false;
            running_ = true;
            lock.unlock();
            store_.FlushLog();
            lock.lock();
            running_ = false;
            ++done_;
        }
    }

    TLogStore& store_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stop_ = false;
    std::atomic<bool> running_{false};
    int done_ = 0;
    std::thread thread_;
};

// Rows in the log file alone, without its journal; -1 when it cannot be read.
int FileRows(const fs::path& file) {
    const TWholeFile whole = ReadWholeFile(file);
    TMemTable table;
    if (!whole.Ok() || !ReadLogBytes(table, whole.Bytes).empty())
        return -1;
    return table.RowCount();
}

// Keys typed on the log: on their own, with the window's deferred layout and painting
// done between them outside the timing; or with that work timed too. With `rewriting`,
// the log file is rewritten on another thread all the while.
void TypeKeys(benchmark::State& state, bool painted, bool rewriting = false) {
    Window w(state.range(0) != 0);
    if (!w.failure.empty()) {
        state.SkipWithError(w.failure.c_str());
        return;
    }
    // Two worked stations and a new one typed, a key taken back and typed again, and the
    // field cleared after each, as Space clears it.
    const std::string worked = w.stations[1234].Call;
    std::vector<QString> texts;
    TypeInto(texts, worked);
    texts.push_back(QString::fromStdString(worked.substr(0, worked.size() - 1)));
    texts.push_back(QString::fromStdString(worked));
    texts.push_back({});
    TypeInto(texts, w.stations[4321].Call);
    texts.push_back({});
    TypeInto(texts, "DL1ZZZ");
    texts.push_back({});

    w.Call()->setText(QString::fromStdString(worked));
    if (!w.frm->session().Logg.IsDupe || w.frm->dupeGrid()->model()->rowCount() == 0) {
        state.SkipWithError("a worked callsign was not marked as a duplicate");
        return;
    }
    // A QSO already in the log, committed again and again: the file grows by a row with
    // each rewrite while the log on the screen stays as it is.
    TLogStore& store = w.frm->logStore();
    const TRow qso = *w.frm->dm().Logg.RowAt(0);
    std::unique_ptr<Rewriter> rewriter;
    int commits = 0;
    if (rewriting) {
        // The log was opened with its journal begun: every commit goes to the journal,
        // and each rewrite takes them into the file.
        if (!store.CommitQso(qso) || !store.CommitQso(qso)) {
            state.SkipWithError("the QSO was not committed");
            return;
        }
        commits = 2;
        rewriter = std::make_unique<Rewriter>(store);
        rewriter->Ask();
        // Under way before the first key, so that even a run of one key falls under it.
        while (!rewriter->Running() && rewriter->Done() == 0)
            std::this_thread::yield();
    }
    std::int64_t keysInRewrite = 0;

    std::size_t next = 0;
    for (auto _ : state) {
        // A rewrite running before the key and after it ran under the whole key: only
        // this thread asks for the next one.
        const bool rewriteBefore = rewriter && rewriter->Running();
        w.Call()->setText(texts[next]);
        if (!painted)
            state.PauseTiming();
        QApplication::processEvents();
        if (rewriteBefore && rewriter->Running())
            ++keysInRewrite;
        if (rewriter && rewriter->Idle()) {
            if (painted)
                state.PauseTiming();
            if (!store.CommitQso(qso)) {
                state.SkipWithError(w.dialogs.asked.empty() ? "the QSO was not committed"
                                                            : w.dialogs.asked.back().text.c_str());
                break;
            }
            ++commits;
            rewriter->Ask();
            if (painted)
                state.ResumeTiming();
        }
        if (!painted)
            state.ResumeTiming();
        next = (next + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
    if (!rewriter)
        return;

    while (!rewriter->Idle())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int rewrites = rewriter->Done();
    rewriter.reset();
    state.counters["rewrites"] = rewrites;
    state.counters["keys_in_rewrite"] =
        benchmark::Counter(static_cast<double>(keysInRewrite) / state.iterations());
    if (state.error_occurred())
        return;
    if (rewrites == 0 || keysInRewrite == 0)
        state.SkipWithError("no key fell during a rewrite of the log file");
    // Each rewrite took the QSOs of the journal into the file itself.
    else if (FileRows(w.file) != LogRows + commits)
        state.SkipWithError("the log file does not hold the QSOs committed during the run");
}

void BM_edCallChange(benchmark::State& state) {
    TypeKeys(state, false);
}
BENCHMARK(BM_edCallChange)->ArgName("register_full")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_edCallKeyPainted(benchmark::State& state) {
    TypeKeys(state, true);
}
BENCHMARK(BM_edCallKeyPainted)
    ->ArgName("register_full")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_edCallChangeWhileRewriting(benchmark::State& state) {
    TypeKeys(state, false, true);
}
BENCHMARK(BM_edCallChangeWhileRewriting)
    ->ArgName("register_full")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_edCallKeyPaintedWhileRewriting(benchmark::State& state) {
    TypeKeys(state, true, true);
}
BENCHMARK(BM_edCallKeyPaintedWhileRewriting)
    ->ArgName("register_full")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
