// Cost of the SAC rate figures on a full log: the recent counts run every 5 seconds, the
// QSO rates and the hourly chart after every QSO, the hourly table on request.
#include "platform/Clock.h"
#include "scoring/RateStats.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace tarvo;
using namespace std::chrono;

constexpr int LogRows = 10000;
constexpr sys_days FirstDay{year{2026} / 9 / 19};

class NoView final : public RateView {
public:
    void lblL10(std::string_view) override {}
    void lbl10Rate(std::string_view) override {}
    void lblL60(std::string_view) override {}
    void lbl10QRate(std::string_view) override {}
    void lbl100QRate(std::string_view) override {}
    void showHourChart(const std::array<int, 24>& counts,
                       const std::array<std::string_view, 24>&) override {
        benchmark::DoNotOptimize(counts.data());
    }
};

class FixedClock final : public Clock {
public:
    system_clock::time_point nowUtc() const override { return now; }
    system_clock::time_point now = FirstDay + days{1} + hours{11} + minutes{59};
};

// 24 hours from 12:00 UTC, one QSO every 8 seconds or so, on the five bands in turn.
void FillLog(TMemTable& log) {
    static constexpr std::array<const char*, 5> Bands{"80", "40", "20", "15", "10"};
    for (int i = 0; i < LogRows; ++i) {
        const auto at = FirstDay + hours{12} + seconds{i * 24 * 3600 / LogRows};
        const auto day = floor<days>(at);
        const hh_mm_ss time{at - day};
        const year_month_day date{day};
        char dateText[16];
        char utc[8];
        std::snprintf(dateText, sizeof dateText, "%04d-%02u-%02u", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        std::snprintf(utc, sizeof utc, "%02d%02d", static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()));
        log.Append();
        log.SetText("Date", dateText);
        log.SetText("UTC", utc);
        log.SetText("Call", "SM" + std::to_string(i));
        log.SetText("Band", Bands[static_cast<std::size_t>(i) % Bands.size()]);
        log.Post();
    }
}

struct RateLog {
    RateLog() {
        dm.CreateLogTable();
        logg.LogOpen = true;
        FillLog(dm.Logg);
    }
    TDM1 dm;
    TLogg logg;
    FixedClock clock;
    NoView view;
    TRateStats rates{dm, logg, clock, view};
};

void BM_Kollatiden1Click(benchmark::State& state) {
    RateLog log;
    for (auto _ : state)
        log.rates.Kollatiden1Click();
}
BENCHMARK(BM_Kollatiden1Click)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CalcQPH(benchmark::State& state) {
    RateLog log;
    for (auto _ : state)
        log.rates.CalcQPH();
}
BENCHMARK(BM_CalcQPH)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CalcHourRate(benchmark::State& state) {
    RateLog log;
    for (auto _ : state)
        log.rates.CalcHourRate();
}
BENCHMARK(BM_CalcHourRate)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
