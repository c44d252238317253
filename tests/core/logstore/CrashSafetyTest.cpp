// A log being saved over and over survives being killed at any moment.
#include "support/KillChild.h"
#include "support/LogStoreFixture.h"
#include "support/TestFolder.h"

#include "logstore/LogFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tarvo::test {
namespace {

// The child: continues the log on disk, one QSO and one save at a time, and tells the
// parent the row count of every save that returned.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int reportFd) {
    LogStoreFixture f(folder);
    if (std::filesystem::exists(f.session.Logg.LogFileName) &&
        !ReadLogFile(f.dm.Logg, f.session.Logg.LogFileName).empty())
        _exit(3);
    for (int i = 0;; ++i) {
        f.AddQso("SM" + std::to_string(i % 10) + "K" + std::to_string(i));
        if (!f.store.SaveLogFile())
            _exit(4);
        const std::int32_t rows = f.dm.Logg.RecordCount();
        if (write(reportFd, &rows, sizeof rows) != sizeof rows)
            _exit(5);
    }
}

TEST(CrashSafety, EveryKillLeavesTheLastSavedLog) {
    const auto folder = TestFolder("crash");
    std::filesystem::remove_all(folder);
    std::mt19937 random(20261212);
    std::int32_t saved = 0;
    // Twenty-five kills at random moments; on a machine too loaded for the log to grow in
    // them, further kills come later and later, so that it must grow.
    for (int rounds = 0; rounds < 25 || (saved <= 25 && rounds < 33); ++rounds) {
        const int later = std::max(0, rounds - 24);
        saved = KillChildAtRandom([&](int fd) { SaveForever(folder, fd); }, random, 5000 << later,
                                  80000 << later, saved);
        TMemTable log;
        const std::string error = ReadLogFile(log, folder / "SM5XYZ-MT-CW.bin");
        if (saved == 0 && error.find("Kan inte öppna") != std::string::npos)
            continue; // killed before the first save
        ASSERT_EQ(error, "") << "round " << rounds;
        ASSERT_GE(log.RecordCount(), saved) << "round " << rounds;
        saved = log.RecordCount();
    }
    EXPECT_GT(saved, 25) << "the log grew across the kills";
}

} // namespace
} // namespace tarvo::test
