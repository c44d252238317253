// Cost of the session switches an operator makes from the contest menu.
#include "support/TestSession.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvo;

void BM_ContestSwitch(benchmark::State& state) {
    test::TestSession s;
    s.session.Station.edLaen = "AB";
    void (TContestCommands::*const commands[])() = {
        &TContestCommands::SSAMT1Click, &TContestCommands::SSB1Click,
        &TContestCommands::ScandinavianActivity1Click, &TContestCommands::NRAU1Click,
        &TContestCommands::SSAJULTEST1Click};
    std::size_t i = 0;
    for (auto _ : state) {
        (s.contests.*commands[i++ % std::size(commands)])();
        benchmark::DoNotOptimize(s.session.ContestKind);
    }
}
BENCHMARK(BM_ContestSwitch);

void BM_StatusTimerTick(benchmark::State& state) {
    test::TestSession s;
    s.session.Logg.LogOpen = true;
    for (auto _ : state) {
        s.clock.now += std::chrono::seconds(1);
        s.life.UpdateStatusBarTimer();
    }
}
BENCHMARK(BM_StatusTimerTick);

} // namespace
