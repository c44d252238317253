// Cost of the callsign lookups made while the operator types and logs: the country of a
// call from the shipped prefix list, partial calls from the shipped master file, and
// loading both at start.
#include "callsigns/CallParser.h"
#include "callsigns/MasterCallDB.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace tarvo;

const std::filesystem::path Data = TARVO_DATA_SOURCE_DIR;

void BM_LookupCountry(benchmark::State& state) {
    TCallParser parser;
    parser.SetPrefixFile(Data / "prefix.lst", Data);
    static constexpr std::array<const char*, 8> Calls{"SM5ABC", "OH2XX/P",  "W1AW",   "KH6ABC",
                                                      "R0AA",   "DL1ABC/M", "JA1XYZ", "VK2ABC"};
    std::size_t i = 0;
    TDxc dxc;
    for (auto _ : state) {
        parser.LookupCountry(dxc, Calls[i++ % Calls.size()]);
        benchmark::DoNotOptimize(dxc.DxccNr);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupCountry)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FindPartial(benchmark::State& state) {
    TMasterCallDB mc;
    mc.LoadMasterFile(Data / "master.dta");
    static constexpr std::array<const char*, 4> Patterns{"SM5", "K1A", "?M5A", "OH2"};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(mc.FindPartial(Patterns[i++ % Patterns.size()]));
}
BENCHMARK(BM_FindPartial)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadPrefixListAndMasterFile(benchmark::State& state) {
    for (auto _ : state) {
        TCallParser parser;
        parser.SetPrefixFile(Data / "prefix.lst", Data);
        TMasterCallDB mc;
        benchmark::DoNotOptimize(mc.LoadMasterFile(Data / "master.dta"));
    }
}
BENCHMARK(BM_LoadPrefixListAndMasterFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
