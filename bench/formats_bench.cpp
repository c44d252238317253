// Cost of the ADIF, CSV, text, HTML and XML exports of a 10 000-QSO log, each written
// durably as the menu command writes it. Budget: under 100 ms an export.
#include "export/Adif.h"
#include "export/Lists.h"
#include "export/XmlPacket.h"
#include "logstore/TDM1.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

// Number of QSO rows FillLog puts into the log that every export writes.
constexpr int LogRows = 10000;

// A NAC-like log: every row differs in call, numbers, locator and frequency, with the
// bands, modes and propagation codes that the ADIF export renames.
void FillLog(TMemTable& log) {
    // Bands and Hertz are indexed with the same band value, so each row's frequency matches its
    // band; Modes and Props are picked independently by taking pick modulo their own sizes.
    static constexpr std::array<const char*, 4> Bands{"2", "07", "02", "6"};
    static constexpr std::array<const char*, 4> Hertz{"144300000", "432200000", "1296200000",
                                                      "50150000"};
    static constexpr std::array<const char*, 3> Modes{"CW", "PH", "FM"};
    static constexpr std::array<const char*, 3> Props{"TR", "AE", "I0N"};
    // A fixed seed makes every run fill the same log, so timings compare across runs.
    std::uint32_t seed = 144;
    for (int i = 0; i < LogRows; ++i) {
        // Linear congruential step; unsigned 32-bit arithmetic wraps modulo 2^32, and the next
        // line drops the low 8 bits.
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t pick = seed >> 8;
        const std::string number = std::to_string(i + 1);
        std::string locator = "JO00AA";
        // Digits and letters come from successive parts of pick, e.g. pick 123456 gives '6', '5',
        // 'A'+1234%24 = 'K' and 'A'+51%24 = 'D', so the locator is JO65KD.
        locator[2] = static_cast<char>('0' + pick % 10);
        locator[3] = static_cast<char>('0' + pick / 10 % 10);
        locator[4] = static_cast<char>('A' + pick / 100 % 24);
        locator[5] = static_cast<char>('A' + pick / 2400 % 24);
        const std::size_t band = pick % Bands.size();

        log.Append();
        // Integer division puts rows 0 to 4999 on day 46015 and rows 5000 to 9999 on the next day.
        log.SetValue("Date", TDateTime{46015.0 + i / 5000});
        char utc[8];
        // Hours are i/60%24 and minutes i%60, so row 61 gets "0101"; both values are under 100, so
        // the text fits the buffer with its terminator.
        std::snprintf(utc, sizeof utc, "%02d%02d", i / 60 % 24, i % 60);
        log.SetText("UTC", utc);
        // The row index is part of the call, so no two rows share a call.
        log.SetText("Call", "SM" + std::to_string(pick % 8) + "A" + std::to_string(i));
        log.SetText("RstSe", "599");
        log.SetText("NumSe", number);
        log.SetText("MsgSe", "JO89WK");
        log.SetText("RstRe", "579");
        log.SetText("NumRe", number);
        log.SetText("MsgRe", locator);
        log.SetText("Band", Bands[band]);
        log.SetText("Mode", Modes[pick % Modes.size()]);
        log.SetText("Frq", Hertz[band]);
        log.SetText("Grid", locator.substr(0, 4));
        log.SetValue("Po", static_cast<std::int32_t>(pick % 1500));
        // Distance from 0 to 1499.999 with three decimals.
        log.SetValue("QRB", (pick % 1500000) / 1000.0);
        log.SetValue("QTF", static_cast<std::int32_t>(pick % 360));
        log.SetText("Prop", Props[pick % Props.size()]);
        log.Post();
    }
}

// Progress view that shows nothing; setPosition hands its value to DoNotOptimize so the export's
// progress calls still cost what they would.
class NoProgress final : public AdifProgressView {
public:
    std::string labelText() const override { return {}; }
    void setLabelText(std::string_view) override {}
    void setMaximum(int) override {}
    void setPosition(int position) override { benchmark::DoNotOptimize(position); }
    void showWindow() override {}
    void closeWindow() override {}
};

// Each wrapper returns the writer's error text, empty on success, which is how BM_Export tells a
// failed export.
std::string Adif(const fs::path& file, const TDataSet& log) {
    TAdifSources src;
    src.ContestName = "NAC144MHz";
    src.OwnCall = "SM5XYZ";
    src.OwnLocator = "JO89WK";
    src.VersionText = "Ver 0.981";
    NoProgress progress;
    return WriteAdifFile(file, log, src, progress);
}
std::string Csv(const fs::path& file, const TDataSet& log) {
    return WriteCsvFile(file, log, "Ver 0.981");
}
std::string Text(const fs::path& file, const TDataSet& log) {
    return WriteTextList(file, log, "SM5XYZ", false);
}
std::string Html(const fs::path& file, const TDataSet& log) {
    return WriteTextList(file, log, "SM5XYZ", true);
}
std::string Xml(const fs::path& file, const TDataSet& log) {
    return WriteDataPacket(file, log);
}

// mkdtemp fills in the XXXXXX of name in place, giving each run a folder of its own; the log is
// filled once, outside the timed loop, and every iteration rewrites the same file, stopping at the
// first error.
void BM_Export(benchmark::State& state, std::string (*write)(const fs::path&, const TDataSet&)) {
    std::string name = std::string(TARVO_BENCH_DIR) + "/formats_bench.XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
        state.SkipWithError("no folder for the export");
        return;
    }
    const fs::path file = fs::path(name) / "export";
    TDM1 dm;
    dm.CreateLogTable();
    FillLog(dm.Logg);
    for (auto _ : state) {
        if (const std::string error = write(file, dm.Logg); !error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    // Bytes processed are the iteration count times the size of the last file written; nothing is
    // reported if no file was written.
    if (fs::exists(file))
        state.SetBytesProcessed(state.iterations() *
                                static_cast<std::int64_t>(fs::file_size(file)));
    // The error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    fs::remove_all(name, ec);
}

// BENCHMARK_CAPTURE passes the wrapper named by format as the write argument and appends that name
// to BM_Export's; wall-clock time over five repetitions, reporting only their aggregates.
#define EXPORT_BENCHMARK(format)                                                                   \
    BENCHMARK_CAPTURE(BM_Export, format, format)                                                   \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)

EXPORT_BENCHMARK(Adif);
EXPORT_BENCHMARK(Csv);
EXPORT_BENCHMARK(Text);
EXPORT_BENCHMARK(Html);
EXPORT_BENCHMARK(Xml);

} // namespace
