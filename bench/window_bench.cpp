// Cost of one key in the callsign field of the real main window, offscreen, on a
// 10 000-QSO MT log: the entry logic, the duplicate grid, the station grid and the
// master-call list, with the window's deferred layout and painting.
#include "BenchLog.h"

#include "logstore/LogFile.h"
#include "logstore/LogGridView.h"
#include "logstore/TDM1.h"
#include "session/EntryLine.h"
#include "session/LogCommands.h"
#include "session/TfrmMain.h"
#include "support/FakeClock.h"
#include "support/FakeNetwork.h"
#include "support/ProfileFixture.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

constexpr int LogRows = 10000;

// The window as the program starts it, with a 10 000-QSO log opened from disk and the
// register empty or holding every station of the log.
struct Window {
    explicit Window(bool fullRegister) {
        dir.setAutoRemove(true);
        const fs::path home = dir.filePath("home").toStdString();
        fs::create_directories(home / "Loggar");
        TMemTable log;
        log.CreateTable(LogFieldDefs(), LogIndexDefs());
        log.Open();
        stations = bench::FillLog(log, LogRows);
        if (fullRegister)
            bench::WriteRegister(home / "mtmaster.dbf", stations);
        const fs::path file = home / "Loggar" / "bench.bin";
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

    QTemporaryDir dir;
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

// Keys typed on the log: on their own, with the window's deferred layout and painting
// done between them outside the timing; or with that work timed too.
void TypeKeys(benchmark::State& state, bool painted) {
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
    std::size_t next = 0;
    for (auto _ : state) {
        w.Call()->setText(texts[next]);
        if (!painted)
            state.PauseTiming();
        QApplication::processEvents();
        if (!painted)
            state.ResumeTiming();
        next = (next + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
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
