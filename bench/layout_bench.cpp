// The layout kept in a profile: reading every section, saving them in one durable write,
// and "Skins ON" on the real main window with its tool windows open, offscreen.
#include "layout/TLayout.h"
#include "scoring/TMultForm.h"
#include "scoring/TfrmDxccMult.h"
#include "scoring/TfrmWkdStns.h"
#include "session/TfrmMain.h"
#include "support/FakeClock.h"
#include "support/FakeNetwork.h"
#include "support/ProfileFixture.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;

// A whole profile: the station settings a save writes and every layout section.
fs::path WriteProfile(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path file = folder / "bench.pro";
    std::ofstream(file, std::ios::binary) << "[User]\r\nCall=SM5XYZ\r\nLocator=JO89WK\r\n";
    TIniFile ini(file);
    TLayout layout;
    layout.QsoGrid.Columns[3] = {false, 57};
    WriteLayout(ini, layout);
    for (int i = 1; i <= 20; ++i)
        ini.WriteString("Minnen", "Mem" + std::to_string(i), "CQ TEST %O %O TEST");
    if (!ini.UpdateFile().empty())
        return {};
    return file;
}

void BM_ReadEveryLayoutSection(benchmark::State& state) {
    QTemporaryDir dir(QStringLiteral(TARVO_BENCH_DIR "/layout_bench.XXXXXX"));
    const fs::path file = WriteProfile(dir.path().toStdString());
    for (auto _ : state) {
        const TIniFile ini(file);
        benchmark::DoNotOptimize(ReadLayout(ini));
    }
}
BENCHMARK(BM_ReadEveryLayoutSection)->Unit(benchmark::kMicrosecond);

// On the disk the build is on, so that the write is synced to a disk, not to a tmpfs.
void BM_SaveEveryLayoutSection(benchmark::State& state) {
    QTemporaryDir dir(QStringLiteral(TARVO_BENCH_DIR "/layout_bench.XXXXXX"));
    const fs::path file = WriteProfile(dir.path().toStdString());
    TLayout layout = ReadLayout(TIniFile(file));
    for (auto _ : state) {
        TIniFile ini(file);
        ++layout.Layout.Main.Left; // a change, so that the file is rewritten each time
        WriteLayout(ini, layout);
        if (!ini.UpdateFile().empty())
            state.SkipWithError("the profile could not be written");
    }
}
BENCHMARK(BM_SaveEveryLayoutSection)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SkinsOnWithToolWindowsOpen(benchmark::State& state) {
    QTemporaryDir dir(QStringLiteral(TARVO_BENCH_DIR "/layout_bench.XXXXXX"));
    const fs::path home = dir.filePath("home").toStdString();
    test::ScriptedDialogs dialogs;
    test::FakeClock clock;
    test::MemorySecrets secrets;
    test::FakeNetwork network;
    TfrmMain frm(TfrmMain::Deps{dialogs, clock, home, TARVO_DATA_SOURCE_DIR, secrets, network});
    frm.show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{frm.multForm(), frm.wkdStns(), frm.dxccMult()})
        w->show();
    QApplication::processEvents();
    QAction* on = nullptr;
    QAction* off = nullptr;
    for (QAction* a : frm.findChildren<QAction*>()) {
        if (a->text() == QStringLiteral("Skins ON"))
            on = a;
        if (a->text() == QStringLiteral("Skins OFF"))
            off = a;
    }
    for (auto _ : state) {
        on->trigger();
        QApplication::processEvents(); // the windows restyled and laid out anew
        if (qApp->styleSheet().isEmpty()) {
            state.SkipWithError("no skin was applied");
            break;
        }
        state.PauseTiming();
        off->trigger();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SkinsOnWithToolWindowsOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
