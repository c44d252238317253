// A spot arriving while the spot table is long: decoding, filtering and appending one
// datagram with 100 000 spots already in the table, and the memory those spots take.
#include "logstore/TDM1.h"
#include "platform/IniFile.h"
#include "spots/SpotBands.h"
#include "spots/SpotIntake.h"
#include "spots/SpotRecord.h"
#include "text/Cp1252.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tarvo;
using Clock = std::chrono::steady_clock;
using TDatagram = std::array<std::uint8_t, SpotRecordSize + 1>;

constexpr int Rows = 100'000;

struct TBandPlan {
    int FromKhz, ToKhz;
    const char* Band;
};
constexpr TBandPlan Plan[] = {{1810, 1990, "160"},  {3500, 3800, "80"},   {7000, 7200, "40"},
                              {10100, 10150, "30"}, {14000, 14350, "20"}, {18068, 18168, "17"},
                              {21000, 21450, "15"}, {24890, 24990, "12"}, {28000, 29700, "10"},
                              {50000, 52000, "6"},  {144000, 146000, "2"}};
// Names as the cluster companion sends them, the longest at the field's 20 characters.
constexpr const char* Countries[] = {"Sweden",
                                     "Finland",
                                     "Åland Islands",
                                     "Norway",
                                     "Denmark",
                                     "Fed. Rep. of Germany",
                                     "European Russia",
                                     "Asiatic Russia",
                                     "United States",
                                     "Japan",
                                     "Curaçao",
                                     "Canary Islands",
                                     "Bosnia-Herzegovina",
                                     "Republic of Korea",
                                     "South Africa",
                                     "New Zealand",
                                     "Brazil",
                                     "Czech Republic",
                                     "Faroe Islands",
                                     "Antarctica"};
constexpr const char* Prefixes[] = {"SM",  "OH", "OH0", "LA",  "OZ",  "DL", "UA",
                                    "UA9", "K",  "JA",  "PJ2", "EA8", "E7", "HL",
                                    "ZS",  "ZL", "PY",  "OK",  "OY",  "KC4"};

std::string Letters(std::mt19937& random, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>('A' + std::uniform_int_distribution(0, 25)(random));
    return s;
}

// Spots as a busy cluster sends them: every field filled, most bands, all passing.
std::vector<TDatagram> Spots(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<TDatagram> spots;
    spots.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto country = static_cast<std::size_t>(std::uniform_int_distribution(0, 19)(random));
        const TBandPlan& band = Plan[std::uniform_int_distribution<std::size_t>(0, 10)(random)];
        const int khz = std::uniform_int_distribution(band.FromKhz, band.ToKhz)(random);
        TSpotRecord r;
        r[SpotField::Call] = std::string(Prefixes[country]) +
                             std::to_string(std::uniform_int_distribution(0, 9)(random)) +
                             Letters(random, std::uniform_int_distribution(1, 3)(random));
        char time[8];
        std::snprintf(time, sizeof time, "%02d%02dZ", i / 60 % 24, i % 60);
        r[SpotField::Time] = time;
        r[SpotField::Freq] =
            std::to_string(khz) + "." + std::to_string(std::uniform_int_distribution(0, 9)(random));
        r[SpotField::Spotter] = "SM" + std::to_string(std::uniform_int_distribution(0, 7)(random)) +
                                Letters(random, 3) + "-#";
        r[SpotField::Dist] = std::to_string(std::uniform_int_distribution(10, 19999)(random));
        r[SpotField::Bearing] = std::to_string(std::uniform_int_distribution(0, 359)(random));
        r[SpotField::Country] = Utf8ToCp1252(Countries[country]);
        r[SpotField::Band] = band.Band;
        spots.push_back(SpotDatagram(r));
    }
    return spots;
}

TSpotBands AllBands() {
    TSpotBands bands;
    bands.LoadSpotBands(TIniFile(""));
    return bands;
}

double Median(std::vector<double> v) {
    std::ranges::sort(v);
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One datagram received, judged and appended, with 100 000 spots in the table; each
// datagram timed on its own, so that the median is of single spots.
void BM_ReceiveOneSpot(benchmark::State& state) {
    TDM1 dm;
    const TSpotBands bands = AllBands();
    TSpotIntake intake(dm.tblSpots, bands);
    for (const TDatagram& d : Spots(Rows, 1))
        intake.Receive(d);
    const std::vector<TDatagram> arriving = Spots(4096, 2);
    std::vector<double> micros;
    std::size_t next = 0;
    for (auto _ : state) {
        const TDatagram& d = arriving[next++ % arriving.size()];
        const auto start = Clock::now();
        const TSpotReceipt r = intake.Receive(d);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        benchmark::DoNotOptimize(r);
        if (r.Outcome != SpotOutcome::Stored) {
            state.SkipWithError("a spot was not stored");
            return;
        }
    }
    std::vector<double> sorted = micros;
    std::ranges::sort(sorted);
    state.counters["median_us"] = Median(micros);
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
    state.counters["rows_at_end"] = static_cast<double>(dm.tblSpots.RowCount());
}
// Few enough spots per run that the table stays near 100 000.
BENCHMARK(BM_ReceiveOneSpot)->Iterations(2000)->Repetitions(5);

// The heap that 100 000 received spots take, measured around filling an empty table.
void BM_MemoryOfTheSpots(benchmark::State& state) {
    const std::vector<TDatagram> spots = Spots(Rows, 3);
    double bytes = 0;
    for (auto _ : state) {
        TDM1 dm;
        const TSpotBands bands = AllBands();
        TSpotIntake intake(dm.tblSpots, bands);
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        for (const TDatagram& d : spots)
            intake.Receive(d);
        const std::size_t after = mallinfo2().uordblks;
        if (dm.tblSpots.RowCount() != static_cast<std::size_t>(Rows)) {
            state.SkipWithError("not every spot was stored");
            return;
        }
        bytes = static_cast<double>(after - before);
    }
    state.counters["MB"] = bytes / 1e6;
    state.counters["bytes_per_row"] = bytes / Rows;
}
BENCHMARK(BM_MemoryOfTheSpots)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
