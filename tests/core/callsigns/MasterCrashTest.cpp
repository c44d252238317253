// The register being filled from log after log survives being killed at any moment: it
// opens, and holds the stations of every log whose command returned, and of no log in part.
#include "support/KillChild.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include "callsigns/MasterData.h"
#include "dbase/DbfTable.h"
#include "logstore/TDM1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unistd.h>

namespace tarvo::test {
namespace {

constexpr int StationsPerLog = 300;

// The child: adds one new log after the other to the register and tells the parent the
// register's size after every command that returned.
[[noreturn]] void AddForever(const std::filesystem::path& folder, int reportFd) {
    ScriptedDialogs dialogs;
    TMasterData master;
    master.Prepare(folder);
    master.OpenMasterTable(dialogs);
    TLocator locator;
    for (int evening = master.tblMTMaster.RecordCount() / StationsPerLog;; ++evening) {
        TMemTable log;
        log.CreateTable(LogFieldDefs(), LogIndexDefs());
        log.Open();
        for (int i = 0; i < StationsPerLog; ++i) {
            log.Append();
            log.SetText("Call", "S" + std::to_string(evening) + "X" + std::to_string(i));
            log.SetText("MsgRe", "JO89AB");
            log.Post();
        }
        master.AddLogToMaster(log, ckMT, locator, "JO89WK");
        if (!dialogs.asked.empty())
            _exit(4);
        const std::int32_t rows = master.tblMTMaster.RecordCount();
        if (write(reportFd, &rows, sizeof rows) != sizeof rows)
            _exit(5);
    }
}

TEST(MasterCrash, EveryKillLeavesWholeLogsInAValidRegister) {
    const auto folder = TestFolder("crash");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::mt19937 random(20261213);
    std::int32_t added = 0;
    // Twenty kills at random moments; on a machine too loaded for the child to finish two
    // logs in them, further kills come later and later, so that the register must grow.
    for (int round = 0; round < 20 || (added < 2 * StationsPerLog && round < 28); ++round) {
        const int later = std::max(0, round - 19);
        added = KillChildAtRandom([&](int fd) { AddForever(folder, fd); }, random, 5000 << later,
                                  80000 << later, added);

        const TDbfTable table = TDbfTable::Open(folder / MasterFileName);
        const auto records = static_cast<std::int32_t>(table.RecordCount());
        ASSERT_GE(records, added) << "round " << round;
        ASSERT_EQ(records % StationsPerLog, 0) << "round " << round << ": a log in part";
        for (std::size_t r = 0; r < table.RecordCount(); ++r)
            ASSERT_EQ(table.Value(r, 0), "S" + std::to_string(r / StationsPerLog) + "X" +
                                             std::to_string(r % StationsPerLog))
                << "round " << round;
        added = records;
    }
    EXPECT_GE(added, 2 * StationsPerLog) << "the register grew across the kills";
}

} // namespace
} // namespace tarvo::test
