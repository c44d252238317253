// Cost of the scoring on a 10 000-row log: the recounts run after every QSO, the full
// recalculations after an edit and on request.
#include "scoring/JultestScoring.h"
#include "scoring/MtScoring.h"
#include "scoring/Scoring.h"
#include "scoring/WorkedWindows.h"
#include "session/TSession.h"
#include "support/FakeClock.h"
#include "support/NullScoringViews.h"
#include "support/RecordingLogEvents.h"
#include "support/ScriptedDialogs.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tarvo;

constexpr int LogRows = 10000;

class NoPanel final : public ScorePanelView {
public:
    void setScoreText(ScoreLabel, std::string_view text) override {
        benchmark::DoNotOptimize(text.data());
    }
    std::string scoreText(ScoreLabel) const override { return "0"; }
};

// Calls from a pool of 2 000 over both bands and the 63 squares, a "?" now and then.
struct Log {
    Log(ContestKindCode kind) {
        session.ContestKind = kind;
        session.Station.edLocator = "JO99BM";
        dm.CreateLogTable();
        static constexpr const char* Squares[] = {"JO89", "JO67", "JP60", "KP09", "JO57"};
        for (int i = 0; i < LogRows; ++i) {
            dm.Logg.Append();
            dm.Logg.SetText("Date", i < LogRows / 2 ? "2026-12-25" : "2026-12-26");
            dm.Logg.SetText("UTC", "0830");
            // Swedish, German and US stations, so that SAC counts points and countries.
            static constexpr const char* Prefixes[] = {"SM", "DL", "W", "OH", "G"};
            dm.Logg.SetText("Call", Prefixes[i % 5] + std::to_string(i % 2000) + "AB");
            dm.Logg.SetText("Band", i % 2 ? "80" : "40");
            dm.Logg.SetText("NumRe", std::to_string(i + 1));
            const std::string message =
                kind == ckJultest ? "ABCDE" : std::string(Squares[i % 5]) + "AB";
            dm.Logg.SetText("MsgRe", i % 97 == 0 ? "?" : message);
            dm.Logg.Post();
        }
    }
    TSession session;
    TDM1 dm;
    NoPanel panel;
    TMtScoring mt{dm, {session.Logg, session.ContestKind, session.Station, session.Score}, panel};
};

void BM_CalcPoints(benchmark::State& state) {
    Log log(ckMT);
    log.mt.ReCalculateAll();
    for (auto _ : state)
        log.mt.CalcPoints();
}
BENCHMARK(BM_CalcPoints)->Unit(benchmark::kMillisecond);

void BM_ReCalculateAll(benchmark::State& state) {
    Log log(ckMT);
    for (auto _ : state)
        log.mt.ReCalculateAll();
}
BENCHMARK(BM_ReCalculateAll)->Unit(benchmark::kMillisecond);

void BM_ReCalcJT(benchmark::State& state) {
    Log log(ckJultest);
    TJultestScoring jt(log.dm, log.session.Logg, log.session.ContestKind);
    for (auto _ : state) {
        jt.ReCalcJT();
        log.mt.CalcPoints();
    }
}
BENCHMARK(BM_ReCalcJT)->Unit(benchmark::kMillisecond);

// The scoring of every contest over the same log, as the main window holds it.
struct AllContests : Log {
    explicit AllContests(ContestKindCode kind) : Log(kind) {
        session.Logg.LogOpen = true;
        session.Logg.IsNac = kind == ckNAC;
        session.Logg.Band = "80";
        session.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_SOURCE_DIR);
    }
    test::NullScoringViews views;
    test::ScriptedDialogs dialogs;
    test::FakeClock clock;
    test::RecordingLogEvents events;
    TLogStore store{dm, session.Logg, session.ContestKind, dialogs, events};
    TScoring scoring{dm,
                     {session.Logg, session.ContestKind, session.Station, session.Score,
                      session.NacPts, session.Sac, session.Locator, session.CallParser,
                      session.Dxc},
                     views.Views(dialogs),
                     store,
                     clock,
                     dialogs};
};

template <ContestKindCode Kind, void (*Run)(TScoring&)> void BM_Contest(benchmark::State& state) {
    AllContests log(Kind);
    log.scoring.RecalculateLog();
    for (auto _ : state)
        Run(log.scoring);
}

void ReCalcAllNac(TScoring& s) {
    s.Nac().ReCalcAllNAC();
}
void CalcNac(TScoring& s) {
    s.Nac().CalcNac();
}
void ReCalculateSac(TScoring& s) {
    s.Sac().ReCalculateSac();
}
void ReCalcSac(TScoring& s) {
    s.Sac().ReCalcSac();
}
void ReCalcNrau(TScoring& s) {
    s.Nrau().ReCalcNRAU();
}
BENCHMARK(BM_Contest<ckNAC, ReCalcAllNac>)->Name("BM_ReCalcAllNAC")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contest<ckNAC, CalcNac>)->Name("BM_CalcNac")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contest<ckSAC, ReCalculateSac>)
    ->Name("BM_ReCalculateSac")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contest<ckSAC, ReCalcSac>)->Name("BM_ReCalcSac")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contest<ckNRAU, ReCalcNrau>)->Name("BM_ReCalcNRAU")->Unit(benchmark::kMillisecond);

void BM_Stns2WS(benchmark::State& state) {
    Log log(ckMT);
    log.session.Logg.LogOpen = true;
    struct : UnikaView, WkdMemoView {
        void setUnika(std::string_view) override {}
        void clearMemo(WkdMemo) override {}
        void addMemoLine(WkdMemo, std::string_view) override {}
    } views;
    TWorkedWindows worked(log.dm, log.session.Logg, log.session.ContestKind, views, views, views);
    for (auto _ : state)
        worked.Stns2WS();
}
BENCHMARK(BM_Stns2WS)->Unit(benchmark::kMillisecond);

} // namespace
