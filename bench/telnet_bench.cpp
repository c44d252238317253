// The companion's work per cluster line: the telnet reader, the spot parser, the country
// with distance and bearing, and the datagram, on a stream as a busy node sends it.
#include "spots/SpotRecord.h"
#include "tools/telnet/SpotReader.h"
#include "tools/telnet/TelnetStream.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using namespace tarvo;

const std::filesystem::path Data = TARVO_DATA_SOURCE_DIR;

constexpr std::array<const char*, 16> Calls{
    "DL1ABC", "JA1XYZ",  "K1TTT",    "VK2ABC", "PY2XX",  "ZS6ABC", "OH2BH",    "SM5ABC",
    "G4ABC",  "EA8/DL1", "KH6/W1AW", "R0AA",   "VP2MAA", "9M2ABC", "UA9ABC/P", "F5XYZ"};
constexpr std::array<const char*, 8> Khz{"1832.5", "3525.0", "7005.1",  "14025.07",
                                         "18100",  "21074",  "28495.5", "144300.0"};
constexpr std::array<const char*, 5> Others{
    "WWV de VE7CC <18>:   SFI=150, A=5, K=1, No Storms -> No Storms",
    "To ALL de SM5ABC: QRV 20m CW this evening", "SM5XYZ de GB7DJK 23-May-2024 1234Z dxspider >",
    "WCY de DK0WCY-1 <12> : K=2 expK=0 A=8 R=102 SFI=150 SA=qui GMF=qui Au=no",
    "DX de SM5ABC: 14400.0 OUTSIDE1 no band 1200Z"};

// Nine spot lines in ten, padded in columns as nodes pad them, CR LF at each end.
std::string ClusterStream(int lines) {
    std::string stream;
    char line[160];
    for (int i = 0; i < lines; ++i) {
        if (i % 10 == 9) {
            stream += Others[static_cast<std::size_t>(i / 10) % Others.size()];
        } else {
            std::snprintf(line, sizeof line, "DX de %s-#:%*s%-9s%-13s%-30s %04dZ",
                          Calls[static_cast<std::size_t>(i * 7) % Calls.size()], 5, "",
                          Khz[static_cast<std::size_t>(i) % Khz.size()],
                          Calls[static_cast<std::size_t>(i) % Calls.size()], "CW 24 dB 26 WPM CQ",
                          (i * 13) % 2400);
            stream += line;
        }
        stream += "\r\n";
    }
    return stream;
}

void BM_ClusterLines(benchmark::State& state) {
    TCallParser parser;
    parser.SetPrefixFile(Data / "prefix.lst", Data);
    telnet::TSpotReader spots(parser, "JO89WK");
    telnet::TTelnetStream stream("SM5XYZ");
    constexpr int Lines = 10000;
    const std::string text = ClusterStream(Lines);
    constexpr std::size_t Read = 4096; // the size one read of a busy connection gives
    const auto now = std::chrono::system_clock::now();
    std::int64_t handed = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < text.size(); at += Read)
            for (const std::string& line :
                 stream.Read(std::string_view(text).substr(at, Read)).Lines)
                if (const auto spot = spots.Read(line, now)) {
                    benchmark::DoNotOptimize(SpotDatagram(*spot));
                    ++handed;
                }
    }
    state.SetItemsProcessed(state.iterations() * Lines);
    // The share of the lines that became spots: the stream is mostly spots.
    state.counters["spots"] =
        static_cast<double>(handed) / static_cast<double>(state.iterations() * Lines);
}
BENCHMARK(BM_ClusterLines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
