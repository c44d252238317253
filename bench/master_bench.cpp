// The station register against a 10 000-QSO log: "&QSO'n till Master Data" and the
// locator check run when an MT log is closed, with the register empty and holding every
// station of the log. The register lives on the disk the build is on.
#include "BenchLog.h"

#include "callsigns/MasterData.h"
#include "logstore/TDM1.h"
#include "support/ScriptedDialogs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

constexpr int LogRows = 10000;

class Register {
public:
    Register() {
        std::string name = std::string(TARVO_BENCH_DIR) + "/master_bench.XXXXXX";
        if (mkdtemp(name.data()) == nullptr)
            std::abort();
        folder_ = name;
        log.CreateTable(LogFieldDefs(), LogIndexDefs());
        log.Open();
        stations = bench::FillLog(log, LogRows);
    }
    ~Register() {
        master.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    Register(const Register&) = delete;
    Register& operator=(const Register&) = delete;

    // The register file written anew, empty or with the log's stations, and opened.
    void Reopen(bool full) {
        master.reset();
        fs::remove(folder_ / MasterFileName);
        if (full)
            bench::WriteRegister(folder_ / MasterFileName, stations);
        master = std::make_unique<TMasterData>();
        master->Prepare(folder_);
        master->OpenMasterTable(dialogs);
    }

    TMemTable log;
    std::vector<bench::Station> stations;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<TMasterData> master;

private:
    fs::path folder_;
};

void BM_AddLogToMaster(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    Register r;
    TLocator locator;
    for (auto _ : state) {
        state.PauseTiming();
        r.Reopen(full);
        state.ResumeTiming();
        r.master->AddLogToMaster(r.log, ckMT, locator, "JO89WK");
    }
    if (r.master->tblMTMaster.RecordCount() != static_cast<int>(bench::Distinct(r.stations)))
        state.SkipWithError("the register does not hold the log's stations");
}
BENCHMARK(BM_AddLogToMaster)
    ->ArgName("register_full")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CheckMasterLocators(benchmark::State& state) {
    Register r;
    r.Reopen(state.range(0) != 0);
    // A call the generator gave twice has two locators in the log: its question is
    // answered No.
    for (auto _ : state) {
        state.PauseTiming();
        r.dialogs.answers.assign(LogRows, DlgResult::No);
        state.ResumeTiming();
        r.master->CheckMasterLocators(r.log, r.dialogs);
    }
}
BENCHMARK(BM_CheckMasterLocators)
    ->ArgName("register_full")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
