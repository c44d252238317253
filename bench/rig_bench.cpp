// The radio link against real rigctld servers with the dummy rig: how soon a change made at
// the rig with rigctl is told, at the program's default poll of 300 ms; how long a write
// holds its caller; and what polling two radios costs.
#include "rig/RigctldRadio.h"

#include "support/RigChanges.h"
#include "support/Rigctld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace tarvo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto DefaultPoll = 300ms;
constexpr int Changes = 20;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::ranges::sort(v);
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

bool Skip(benchmark::State& state, const test::TRigctldProcess& rig) {
    if (!rig.Running())
        state.SkipWithError("rigctld (libhamlib-utils) did not start");
    return !rig.Running();
}

// From the change at the rig to the Changed call: timed both from rigctl's return (the
// change is made by then) and from its start (an upper bound, rigctl's own start-up in it).
void BM_ChangeToChanged(benchmark::State& state) {
    test::TRigctldProcess rig;
    if (Skip(state, rig))
        return;
    test::TRigChanges changes;
    TRigctldRadio radio({"127.0.0.1", rig.Port()}, DefaultPoll, changes.Callback());
    if (!changes.WaitOnline(0, 2s)) {
        state.SkipWithError("the dummy rig did not come online");
        return;
    }
    std::mt19937 random(26);
    std::vector<double> afterReturn, afterStart;
    int missed = 0;
    for (auto _ : state) {
        for (int i = 0; i < Changes; ++i) {
            // A random moment of the poll cycle, as an operator's knob would come.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution(0, 299)(random)));
            const std::int64_t hz = 14'000'000 + 1000 * (i + 1);
            const std::size_t from = changes.Count();
            const auto start = Clock::now();
            test::Rigctl(rig.Port(), "F " + std::to_string(hz));
            const auto made = Clock::now();
            const auto told = changes.WaitFor(
                from, [&](const TRigState& s) { return s.RxHz == hz; }, 2s);
            if (!told) {
                ++missed;
                continue;
            }
            afterReturn.push_back(Millis(std::max(told->At - made, Clock::duration::zero())));
            afterStart.push_back(Millis(told->At - start));
        }
    }
    if (afterReturn.empty()) {
        state.SkipWithError("the link told no change at all");
        return;
    }
    state.counters["median_ms"] = Median(afterReturn);
    state.counters["max_ms"] = *std::ranges::max_element(afterReturn);
    state.counters["median_from_rigctl_start_ms"] = Median(afterStart);
    state.counters["max_from_rigctl_start_ms"] = *std::ranges::max_element(afterStart);
    state.counters["changes"] = static_cast<double>(afterReturn.size());
    state.counters["missed"] = missed;
}
BENCHMARK(BM_ChangeToChanged)->Iterations(1)->Unit(benchmark::kMillisecond);

// The caller's time of one write: it is queued, the rig is set on the radio's thread.
void BM_WriteCall(benchmark::State& state) {
    test::TRigctldProcess rig;
    if (Skip(state, rig))
        return;
    test::TRigChanges changes;
    TRigctldRadio radio({"127.0.0.1", rig.Port()}, DefaultPoll, changes.Callback());
    changes.WaitOnline(0, 2s);
    const RigMode modes[] = {RigMode::CwUpper, RigMode::SsbUpper};
    double slowest = 0;
    int failed = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::future<std::string> done = i % 4 == 0
                                            ? radio.SetSimplexFrequency(7'000'000 + 100 * (i % 50))
                                            : radio.SetMode(modes[i % 2]);
        const auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        slowest = std::max(slowest, Millis(took));
        failed += done.get().empty() ? 0 : 1;
        ++i;
    }
    state.counters["max_ms"] = slowest;
    state.counters["failed"] = failed;
}
BENCHMARK(BM_WriteCall)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

double CpuSeconds(const rusage& u) {
    const auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Polling two radios for a while: this process's CPU (the radios' threads; the main thread
// sleeps) as a share of one core.
void BM_PollTwoRadios(benchmark::State& state) {
    test::TRigctldProcess rig1, rig2;
    if (Skip(state, rig1) || Skip(state, rig2))
        return;
    test::TRigChanges changes1, changes2;
    TRigctldRadio radio1({"127.0.0.1", rig1.Port()}, DefaultPoll, changes1.Callback());
    TRigctldRadio radio2({"127.0.0.1", rig2.Port()}, DefaultPoll, changes2.Callback());
    changes1.WaitOnline(0, 2s);
    changes2.WaitOnline(0, 2s);
    double percent = 0;
    for (auto _ : state) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = Clock::now();
        std::this_thread::sleep_for(6s);
        getrusage(RUSAGE_SELF, &after);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        percent = 100 * (CpuSeconds(after) - CpuSeconds(before)) / wall;
    }
    state.counters["cpu_percent_of_a_core"] = percent;
    state.counters["online"] = radio1.State().Online && radio2.State().Online ? 1 : 0;
}
BENCHMARK(BM_PollTwoRadios)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
