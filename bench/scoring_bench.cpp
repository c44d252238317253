// Cost of the MT and Jultest scoring on a 10 000-row log: the recount runs after every
// QSO, the full recalculations after an edit and on request.
#include "scoring/JultestScoring.h"
#include "scoring/MtScoring.h"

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
            dm.Logg.SetText("Call", "SM" + std::to_string(i % 2000));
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
    TMtScoring mt{dm, session, panel};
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
    TJultestScoring jt(log.dm, log.session);
    for (auto _ : state) {
        jt.ReCalcJT();
        log.mt.CalcPoints();
    }
}
BENCHMARK(BM_ReCalcJT)->Unit(benchmark::kMillisecond);

} // namespace
