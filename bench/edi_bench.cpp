// Cost of the EDI export of a 10 000-QSO NAC log: the text for the editor window, and the
// text written durably as the save dialog's OK writes it.
#include "support/ScriptedDialogs.h"

#include "export/Edi.h"
#include "logstore/TDM1.h"
#include "session/TSession.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

using namespace tarvo;

constexpr int LogRows = 10000;

// A busy 144 MHz evening: Nordic calls over a spread of squares, SSB, FM and CW, new
// squares, new countries and duplicates marked as the scoring marks them.
struct Log {
    Log() {
        TLogg& L = session.Logg;
        L.IsNac = L.IsNac144 = true;
        L.AppFolder = TARVO_BENCH_DIR;
        L.LogFileName = std::string(TARVO_BENCH_DIR) + "/SM5XYZ-NAC144.bin";
        session.Station.edOwnCall = "SM5XYZ";
        session.Station.edLocator = "JO99BM";
        session.Station.edAdr3 = "SÖDERTÄLJE";
        dm.CreateLogTable();
        static constexpr std::array<const char*, 6> Prefixes{"SM", "OH", "LA", "OZ", "ES", "SA"};
        static constexpr std::array<const char*, 3> Modes{"SSB", "FM", "CW"};
        static constexpr std::array<const char*, 7> Locators{"JO99CM", "JO89WK", "JO79OR", "JO88BA",
                                                             "JO97DN", "JP90QE", "KP01UJ"};
        TMemTable& log = dm.Logg;
        for (int i = 0; i < LogRows; ++i) {
            log.Append();
            log.SetText("Date", "2008-03-11");
            log.SetText("UTC", std::to_string(1800 + i % 60));
            log.SetText("Call", Prefixes[i % 6] + std::to_string(i % 10) + "A" +
                                    std::string(1, static_cast<char>('A' + i % 26)));
            log.SetText("Mode", Modes[i % 3]);
            log.SetText("RstSe", i % 3 == 2 ? "599" : "59");
            log.SetText("RstRe", i % 3 == 2 ? "599" : "59");
            log.SetText("Band", "2");
            log.SetText("MsgRe", Locators[i % 7]);
            log.SetValue("Po", std::int32_t{5 + i % 280});
            log.SetValue("Mul", std::int32_t{i < 7 ? 1 : 0});
            log.SetText("NDx", i % 50 == 0 ? "D" : i < 6 ? "*" : "");
            log.Post();
        }
        TNacPts& n = session.NacPts;
        n.NacQsos = LogRows;
        n.NacSquares = 7;
        n.NacDupes = LogRows / 50;
        n.OdxCall = "OH1AB";
        n.OdxLoc = "KP01UJ";
        n.OdxDist = 287;
    }
    TSession session;
    TDM1 dm;
};

void BM_EdiLines(benchmark::State& state) {
    Log log;
    for (auto _ : state) {
        const std::vector<std::string> lines =
            EdiLines(log.dm.Logg, {log.session.Logg, log.session.Station, log.session.NacPts,
                                   "Tack för testet!\r\n73", "1234567"});
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_EdiLines)->Unit(benchmark::kMillisecond);

// The whole command: lines, ODX check, save dialog answered, Windows-1252 durable write.
void BM_ExportEdiAndSave(benchmark::State& state) {
    Log log;
    const std::string target = std::string(TARVO_BENCH_DIR) + "/bench.edi";
    for (auto _ : state) {
        test::ScriptedDialogs dialogs;
        dialogs.files.push_back(target);
        const TEdiResult result =
            ExportEdi(log.dm.Logg, log.session.Logg, log.session.Station, log.session.NacPts, "73",
                      "1234567", dialogs, [](const std::vector<std::string>&) {});
        if (result != TEdiResult::Saved)
            state.SkipWithError("the EDI file was not saved");
    }
    std::filesystem::remove(target);
}
BENCHMARK(BM_ExportEdiAndSave)->Unit(benchmark::kMillisecond);

} // namespace
