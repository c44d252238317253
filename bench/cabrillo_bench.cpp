// Cost of the Cabrillo log of a full 10 000-QSO contest: building its text (the editor
// shows it before anything is saved), saving it, and reading such a file back, where
// every QSO line is also looked up in the prefix list.
#include "callsigns/CallParser.h"
#include "export/Cabrillo.h"
#include "logstore/TDM1.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

constexpr int LogRows = 10000;

// The shipped prefix list.
const fs::path PrefixList = fs::path(TARVO_DATA_SOURCE_DIR) / "prefix.lst";

// A fixed pseudo-random sequence, so that every run writes the same log.
class Sequence {
public:
    std::uint32_t Next(std::uint32_t below) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33) % below;
    }
    char Letter() { return static_cast<char>('A' + Next(26)); }

private:
    std::uint64_t state_ = 20260919;
};

// A SAC weekend on five bands, or a long MT-style log with locators as messages; serial
// numbers run past 999 so that four-digit numbers are written too.
void FillLog(TMemTable& log, ContestKindCode kind) {
    static constexpr std::array<const char*, 12> Prefixes{"SM", "OH", "LA", "OZ", "DL", "G",
                                                          "K",  "JA", "VK", "PY", "UA", "ES"};
    static constexpr std::array<const char*, 5> Bands{"80", "40", "20", "15", "10"};
    static constexpr std::array<const char*, 5> Khz{"3510", "7020", "14030", "21040", "28050"};
    Sequence seq;
    for (int i = 0; i < LogRows; ++i) {
        const std::uint32_t b = seq.Next(kind == ckSAC ? 5 : 2);
        std::string call = Prefixes[seq.Next(Prefixes.size())];
        call += static_cast<char>('0' + seq.Next(10));
        for (int k = 0; k < 3; ++k)
            call += seq.Letter();
        std::string locator{seq.Letter(), seq.Letter()};
        locator += std::to_string(10 + seq.Next(90));
        locator += {seq.Letter(), seq.Letter()};
        log.Append();
        log.SetText("Date", i < LogRows / 2 ? "2026-09-19" : "2026-09-20");
        log.SetText("UTC", std::to_string(1000 + i % 1400));
        log.SetText("Call", call);
        log.SetText("RstSe", "599");
        log.SetText("NumSe", std::to_string(i + 1));
        log.SetText("MsgSe", kind == ckSAC ? "" : "JO89WK");
        log.SetText("RstRe", "599");
        log.SetText("NumRe", std::to_string(1 + seq.Next(2000)));
        log.SetText("MsgRe", kind == ckSAC ? "" : locator);
        log.SetText("Band", Bands[b]);
        log.SetText("Mode", "CW");
        log.SetText("Frq", std::string(Khz[b]) + std::to_string(100 + seq.Next(900)));
        log.Post();
    }
}

std::vector<std::string> CabrilloText(TMemTable& log, ContestKindCode kind) {
    TStationSettings st;
    st.edOwnCall = "SM5XYZ";
    st.edNamn = "Anna Svensson";
    std::vector<std::string> lines = CabrilloHeaderLines(st, {kind, "CW", "123456", "73"});
    const TCabrilloQsoLines qsos = CabrilloQsoLines(log, kind, "SM5XYZ");
    lines.insert(lines.end(), qsos.Lines.begin(), qsos.Lines.end());
    return lines;
}

void BM_WriteCabrilloText(benchmark::State& state) {
    const auto kind = static_cast<ContestKindCode>(state.range(0));
    TDM1 dm;
    dm.CreateLogTable();
    FillLog(dm.Logg, kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(CabrilloText(dm.Logg, kind));
}
BENCHMARK(BM_WriteCabrilloText)->Arg(ckSAC)->Arg(ckMT)->Unit(benchmark::kMillisecond);

// The text and its durable save, as the settings window's button does.
void BM_WriteAndSaveCabrilloFile(benchmark::State& state) {
    TDM1 dm;
    dm.CreateLogTable();
    FillLog(dm.Logg, ckSAC);
    const fs::path file = fs::path(TARVO_BENCH_DIR) / "cabrillo_bench.log";
    for (auto _ : state)
        if (!SaveCabFile(file, CabrilloText(dm.Logg, ckSAC)).empty())
            state.SkipWithError("the file could not be written");
    fs::remove(file);
}
BENCHMARK(BM_WriteAndSaveCabrilloFile)->Unit(benchmark::kMillisecond);

// Reading a 10 000-QSO file into a new log, with the country of every call.
void BM_ReadCabrilloFile(benchmark::State& state) {
    const auto kind = static_cast<ContestKindCode>(state.range(0));
    TDM1 source;
    source.CreateLogTable();
    FillLog(source.Logg, kind);
    const std::vector<std::string> lines = CabrilloText(source.Logg, kind);
    TCallParser parser;
    parser.SetPrefixFile(PrefixList, PrefixList.parent_path());
    if (parser.EntryCount() == 0)
        state.SkipWithError("no prefix list");
    for (auto _ : state) {
        TDM1 dm;
        dm.CreateLogTable();
        const TCabrilloReadResult r =
            ReadCabrilloLines(lines, dm.Logg, parser, {ckMT, "CW", "JO89WK"});
        if (!r.Ok() || r.RowsAdded != LogRows)
            state.SkipWithError("the file did not read whole");
    }
}
BENCHMARK(BM_ReadCabrilloFile)->Arg(ckSAC)->Arg(ckMT)->Unit(benchmark::kMillisecond);

} // namespace
