// Cost of the session switches an operator makes from the contest menu.
#include "FakeMainView.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialogs.h"

#include "radio/BandMode.h"
#include "session/ContestCommands.h"
#include "session/EntryLayout.h"
#include "session/MainLifecycle.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvo;

struct Session {
    TSession session;
    test::FakeMainView view;
    test::ScriptedDialogs dialogs;
    test::FakeClock clock;
    TBandMode bandMode{session, view, view};
    TEntryLayout layout{session, view};
    TContestCommands contests{session, view, dialogs, clock, bandMode, layout};
    TMainLifecycle life{session, view, dialogs, clock, contests};
};

void BM_ContestSwitch(benchmark::State& state) {
    Session s;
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
    Session s;
    s.session.Logg.LogOpen = true;
    for (auto _ : state) {
        s.clock.now += std::chrono::seconds(1);
        s.life.UpdateStatusBarTimer();
    }
}
BENCHMARK(BM_StatusTimerTick);

} // namespace
