// Cost of the entry line on a full MT log: every change of the callsign field runs the
// duplicate search, the partial lookup and the earlier exchange while the operator types,
// and every QSO logged ends with the durable save of the whole log.
#include "support/EntryFixture.h"

#include "BenchLog.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

constexpr int LogRows = 10000;

// A folder of its own on the disk the build lives on, removed at the end.
class BenchFolder {
public:
    BenchFolder() {
        std::string name = std::string(TARVO_BENCH_DIR) + "/entry_bench.XXXXXX";
        if (mkdtemp(name.data()) == nullptr)
            std::abort();
        path_ = name;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// An open MT log in CW on 80 m: 5 000 stations, each worked on 80 and 40, in the squares
// of the MT table; the master callsign file and the prefix list loaded.
struct FullLog {
    explicit FullLog(int rows = LogRows, ContestKindCode kind = ckMT)
        : fixture(std::make_unique<test::EntryFixture>("entry_bench", kind)) {
        test::EntryFixture& f = *fixture;
        f.session.Logg.LogFileName = (folder.Path() / "log.bin").string();
        if (const std::string error =
                f.session.MC.LoadMasterFile(fs::path(TARVO_DATA_SOURCE_DIR) / "master.dta");
            !error.empty()) {
            failure = error;
            return;
        }
        f.session.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_SOURCE_DIR);
        if (f.session.CallParser.EntryCount() == 0) {
            failure = "prefix.lst not loaded";
            return;
        }

        // The store's hooks would score and save after every row: filled without them,
        // then scored once, as opening a log does.
        calls = bench::FillLog(f.dm.Logg, rows);
        f.scoring.RecalculateLog();
        f.RebuildWorkedStations();
        f.session.Logg.LastFieldKind = "Call";
        // On the disk with its journal begun, as a log is once opened.
        if (!f.store.SaveLogFile()) {
            failure = "the log was not written";
            return;
        }
        if (f.dm.Logg.RecordCount() != rows)
            failure = "the log was not filled";
    }

    BenchFolder folder;
    // Large: the fixture's view and tables stay off the stack.
    std::unique_ptr<test::EntryFixture> fixture;
    std::vector<bench::Station> calls; // in the order first worked
    std::string failure;
};

void BM_edCallChange(benchmark::State& state) {
    FullLog full;
    if (!full.failure.empty()) {
        state.SkipWithError(full.failure.c_str());
        return;
    }
    test::EntryFixture& f = *full.fixture;
    // What the field holds while calls are typed: partials, stations in the log (the
    // duplicate mark and the earlier exchange), and new ones.
    const std::string worked = full.calls[1234].Call;
    const std::string alsoWorked = full.calls[4321].Call;
    const std::vector<std::string> texts{"S",      "SM",   "SM5",      worked.substr(0, 3),
                                         worked,   "OH2B", alsoWorked, "DL1ZZZ",
                                         "SM5ZZZ", "",     "LA",       "OZ1"};
    // The paths must run as the operator meets them: a worked call is a duplicate on
    // the band, and its earlier exchange is filled in.
    f.Set(Field::edCall, worked);
    if (!f.session.Logg.IsDupe || f.view.text(Field::edMsgRe).empty()) {
        state.SkipWithError("a worked callsign was not marked as a duplicate");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        f.Set(Field::edCall, texts[next]);
        next = (next + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_edCallChange)->Unit(benchmark::kMicrosecond);

// state.range(0) QSOs logged before, state.range(1) the contest.
void BM_LogQso(benchmark::State& state) {
    FullLog full(static_cast<int>(state.range(0)), static_cast<ContestKindCode>(state.range(1)));
    if (!full.failure.empty()) {
        state.SkipWithError(full.failure.c_str());
        return;
    }
    test::EntryFixture& f = *full.fixture;
    const int before = f.dm.Logg.RecordCount();
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh station each time, typed in as the operator would have.
        ++serial;
        const std::string call = "SM" + std::to_string(serial % 10) + "X" +
                                 static_cast<char>('A' + serial / 10 % 26) +
                                 static_cast<char>('A' + serial / 260 % 26);
        f.view.setText(Field::edNumSe, std::to_string(state.range(0) + serial));
        f.view.setText(Field::edCall, call);
        f.view.setText(Field::edNumRe, std::to_string(serial % 900 + 1));
        f.view.setText(Field::edMsgRe, "JO99BM");
        state.ResumeTiming();
        if (!f.logger.LogQso()) {
            state.SkipWithError(f.dialogs.asked.empty() ? "the QSO was not logged"
                                                        : f.dialogs.asked.back().text.c_str());
            return;
        }
    }
    if (f.dm.Logg.RecordCount() != before + static_cast<int>(state.iterations()))
        state.SkipWithError("a QSO is missing from the log");
    else if (f.session.Logg.LogModified)
        state.SkipWithError("the log was not saved");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogQso)
    ->Args({1000, ckMT})
    ->Args({10000, ckMT})
    ->Args({50000, ckMT})
    ->Args({10000, ckNAC})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The entry fixture names its folder after the running test, so the benchmarks run
// inside one. The log itself is saved under the build; the fixture's folder is empty.
TEST(EntryBench, Run) {
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    fs::remove_all(test::TestFolder(), ec);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Only the benchmark's report on the output.
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());
    const int result = RUN_ALL_TESTS();
    benchmark::Shutdown();
    return result;
}
