// The printed log of a 10 000-QSO MT log through the shipped ssa_mt.rav: filling the rows,
// laying out the pages, and the whole report to a PDF file; the peak memory of the process
// is reported as a counter.
#include "BenchLog.h"

#include "logstore/TDM1.h"
#include "report/ReportPages.h"
#include "reports/Report.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace tarvo::bench {
namespace {

namespace fs = std::filesystem;

struct ReportBench {
    ReportBench() {
        dm.CreateLogTable();
        FillLog(dm.Logg, 10000);
        definition =
            *ReadReportDefinition(fs::path(TARVO_DATA_SOURCE_DIR) / "Reports" / "ssa_mt.rav")
                 .Definition;
    }
    TReport Report() const {
        return PrepareReport(definition, dm.Logg,
                             {{"Contest", "SSA Månadstest"},
                              {"OwnCall", "SM5XYZ"},
                              {"AntalQSO", "10000"},
                              {"Resultat", "123456"}});
    }
    TDM1 dm;
    TReportDefinition definition;
};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_PrepareRows(benchmark::State& state) {
    const ReportBench b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.Report());
}
BENCHMARK(BM_PrepareRows)->Unit(benchmark::kMillisecond);

void BM_LayOutPages(benchmark::State& state) {
    const ReportBench b;
    const TReport report = b.Report();
    int pages = 0;
    for (auto _ : state)
        pages = TReportPages(report).PageCount();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_LayOutPages)->Unit(benchmark::kMillisecond);

// From the log to the file, as the preview's "PDF" and tarvo-cli report do it.
void BM_ReportToPdf(benchmark::State& state) {
    const ReportBench b;
    const fs::path pdf =
        fs::temp_directory_path() / ("tarvo-report-bench-" + std::to_string(getpid()) + ".pdf");
    for (auto _ : state) {
        const TReportPages pages(b.Report());
        if (const std::string error = WriteReportPdf(pages, pdf); !error.empty())
            state.SkipWithError(error.c_str());
    }
    state.counters["pdf_MB"] = static_cast<double>(fs::file_size(pdf)) / (1 << 20);
    state.counters["peak_MB"] = PeakMegabytes();
    fs::remove(pdf);
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace
} // namespace tarvo::bench

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
