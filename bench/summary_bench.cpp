// The summary sheets of a 10 000-QSO log, as the window builds them on each showing.
#include "BenchLog.h"

#include "scoring/NullScoringViews.h"
#include "session/TSession.h"
#include "summary/Summary.h"
#include "summary/SummarySheets.h"

#include <benchmark/benchmark.h>

#include <array>
#include <set>

namespace {

using namespace tarvo;

constexpr int Rows = 10000;

// A SAC day: the bench log's stations spread over the five bands and the whole day, every
// call looked up anew in the shipped prefix list (the budget includes the lookups).
void BM_SacSheet(benchmark::State& state) {
    TDM1 dm;
    dm.CreateLogTable();
    bench::FillLog(dm.Logg, Rows);
    const int band = dm.Logg.FieldIndex("Band");
    constexpr std::array<const char*, 5> bands{"80", "40", "20", "15", "10"};
    int i = 0;
    dm.Logg.UpdateRows([&](TRow& row) {
        row.Values[static_cast<std::size_t>(band)] = std::string(bands[i++ % 5]);
    });
    TLogg L;
    L.LogOpen = true;
    TSession s;
    s.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_SOURCE_DIR);
    s.Sac = {.SacMul = {40, 45, 60, 50, 30},
             .SacQso = {2000, 2000, 2000, 2000, 2000},
             .SacPtsTotal = 15000};
    const SystemClock clock;
    NullScoringViews views;
    TRateStats rate(dm, L, clock, views);
    std::size_t lines = 0;
    for (auto _ : state) {
        rate.CalcHourRate();
        const auto sheet = SummarySheet(
            {dm, L, ckSAC, 0, s.Station, s.Score, s.NacPts, s.Sac, s.CallParser, s.Dxc});
        lines = sheet->size();
        benchmark::DoNotOptimize(sheet);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_SacSheet)->Unit(benchmark::kMillisecond);

// Its share of the lookups: each row's country on a cleared record.
void BM_SacContinents(benchmark::State& state) {
    TDM1 dm;
    dm.CreateLogTable();
    bench::FillLog(dm.Logg, Rows);
    TCallParser parser;
    parser.SetPrefixFile("prefix.lst", TARVO_DATA_SOURCE_DIR);
    TDxc dxc;
    for (auto _ : state)
        benchmark::DoNotOptimize(CountContinents(dm.Logg, parser, dxc));
}
BENCHMARK(BM_SacContinents)->Unit(benchmark::kMillisecond);

// A NAC evening of the same size: the ten longest QSOs and the stations in each square.
void BM_NacSheet(benchmark::State& state) {
    TDM1 dm;
    dm.CreateLogTable();
    bench::FillLog(dm.Logg, Rows);
    const int qrb = dm.Logg.FieldIndex("QRB"), po = dm.Logg.FieldIndex("Po");
    const int grid = dm.Logg.FieldIndex("Grid");
    bench::Sequence seq;
    std::set<std::string> squares;
    dm.Logg.UpdateRows([&](TRow& row) {
        const double km = seq.Next(90000) / 100.0;
        row.Values[static_cast<std::size_t>(qrb)] = km;
        row.Values[static_cast<std::size_t>(po)] = static_cast<std::int32_t>(km);
        squares.insert(std::get<std::string>(row.Values[static_cast<std::size_t>(grid)]));
    });
    dm.MU.Open();
    for (const std::string& square : squares) {
        dm.MU.Append();
        dm.MU.SetText("Grid", square);
        dm.MU.Post();
    }
    TLogg L;
    L.LogOpen = true;
    L.ContestName = "NAC144MHz";
    TSession s;
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto sheet = SummarySheet(
            {dm, L, ckNAC, 0, s.Station, s.Score, s.NacPts, s.Sac, s.CallParser, s.Dxc});
        lines = sheet->size();
        benchmark::DoNotOptimize(sheet);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_NacSheet)->Unit(benchmark::kMillisecond);

} // namespace
