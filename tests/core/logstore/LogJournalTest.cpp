// The journal beside a log file: QSOs durable at once, the log file written in the
// background, and a crash at any instant losing nothing that was logged.
#include "support/FileBytes.h"
#include "support/KillChild.h"
#include "support/LogStoreFixture.h"
#include "support/TestFolder.h"

#include "logstore/LogFile.h"
#include "logstore/LogJournal.h"
#include "logstore/LogKeeper.h"
#include "platform/Crc32.h"
#include "scoring/RowValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include <csignal>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const TRow& AddRow(TDM1& dm, const std::string& call) {
    TMemTable& log = dm.Logg;
    log.Append();
    for (const auto& [name, value] : {std::pair{"Date", "2026-12-24"},
                                      {"UTC", "1830"},
                                      {"Call", call.c_str()},
                                      {"Band", "80"},
                                      {"Mode", "CW"},
                                      {"MsgRe", "JO89WK"}})
        log.SetText(name, value);
    log.Post();
    return *log.RowAt(log.RecNo());
}

// A log file's path in an empty folder of the running test's own.
fs::path FreshLogPath() {
    const fs::path folder = TestFolder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder / "SM5XYZ.bin";
}

std::vector<std::string> Calls(const TMemTable& log) {
    std::vector<std::string> calls;
    for (const TRow* row : log.RowsInOrder())
        calls.push_back(TextOf(row->Values[static_cast<std::size_t>(log.FieldIndex("Call"))]));
    return calls;
}

TEST(LogJournal, QsosAreInTheJournalAtOnceAndTheFileFollowsWithTheSameBytes) {
    const fs::path bin = FreshLogPath();
    TDM1 dm;
    dm.CreateLogTable();
    TLogKeeper keeper(1h); // no background rewrite during the test
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(keeper.CommitRow(dm.Logg, AddRow(dm, "SM" + std::to_string(i)), bin), "");

    // The first QSO wrote the file; the others are in the journal only.
    TMemTable onlyFile;
    ASSERT_EQ(ReadLogBytes(onlyFile, FileBytes(bin)), "");
    EXPECT_EQ(onlyFile.RecordCount(), 1);
    TMemTable read;
    TJournalNote note;
    ASSERT_EQ(ReadLogFile(read, bin, &note), "");
    EXPECT_EQ(Calls(read), Calls(dm.Logg));
    EXPECT_EQ(note.Rows, 4u);
    EXPECT_FALSE(note.Torn);

    keeper.Flush();
    EXPECT_EQ(FileBytes(bin), LogFileBytes(dm.Logg)); // what a whole save writes
    ASSERT_EQ(ReadLogFile(read, bin, &note), "");
    EXPECT_EQ(note.Rows, 0u);
    EXPECT_EQ(Calls(read), Calls(dm.Logg));
}

// A log written whole to a new file gets its journal from the keeper's thread, without a
// QSO to wait for; the file alone reads as the whole log meanwhile.
TEST(LogJournal, ANewLogFileHasItsJournalBegunInTheBackground) {
    const fs::path bin = FreshLogPath();
    TDM1 dm;
    dm.CreateLogTable();
    AddRow(dm, "SM5ABC");
    TLogKeeper keeper(1h);
    ASSERT_EQ(keeper.SaveWhole(dm.Logg, bin), "");
    TMemTable read;
    TJournalNote note;
    ASSERT_EQ(ReadLogFile(read, bin, &note), "");
    EXPECT_EQ(Calls(read), Calls(dm.Logg));
    EXPECT_EQ(note.Error, "");
    for (int waited = 0; waited < 500 && !fs::exists(JournalPath(bin)); ++waited)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(JournalPath(bin)));
    // The next QSO is an append to that journal: the file stays as it was.
    const std::string before = FileBytes(bin);
    ASSERT_EQ(keeper.CommitRow(dm.Logg, AddRow(dm, "SM6XYZ"), bin), "");
    EXPECT_EQ(FileBytes(bin), before);
    ASSERT_EQ(ReadLogFile(read, bin, &note), "");
    EXPECT_EQ(note.Rows, 1u);
    EXPECT_EQ(Calls(read), Calls(dm.Logg));
}

// A whole save writes what waited for the background rewrite: a QSO after it waits a
// pause of its own, not what is left of the pause of the QSOs before the save.
TEST(LogJournal, AWholeSaveEndsTheWaitOfTheQsosBeforeIt) {
    const fs::path bin = FreshLogPath();
    TDM1 dm;
    dm.CreateLogTable();
    TLogKeeper keeper(2s);
    ASSERT_EQ(keeper.CommitRow(dm.Logg, AddRow(dm, "SM1A"), bin), ""); // the file, whole
    ASSERT_EQ(keeper.CommitRow(dm.Logg, AddRow(dm, "SM2B"), bin), ""); // the journal; a pause
    ASSERT_EQ(keeper.SaveWhole(dm.Logg, bin), "");
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(keeper.CommitRow(dm.Logg, AddRow(dm, "SM3C"), bin), "");
    const std::string saved = FileBytes(bin);
    std::this_thread::sleep_for(1500ms); // past the first pause, well before a second one
    EXPECT_EQ(FileBytes(bin), saved);
    TMemTable read;
    TJournalNote note;
    ASSERT_EQ(ReadLogFile(read, bin, &note), "");
    EXPECT_EQ(note.Rows, 1u);
    EXPECT_EQ(Calls(read), Calls(dm.Logg));
}

// Work given to a whole save runs once, on the caller's thread, while the file is written;
// the file is what a save without it writes, and a write that fails still runs it and
// says why. (The longest file name leaves no room for the temporary file a write needs.)
TEST(LogJournal, WorkBesideAWholeSaveRunsOnceAndTheFileIsTheSame) {
    const fs::path bin = FreshLogPath();
    TDM1 dm;
    dm.CreateLogTable();
    AddRow(dm, "SM5ABC");
    AddRow(dm, "SM6XYZ");
    TLogKeeper keeper(1h);
    const fs::path unwritable = bin.parent_path() / (std::string(NAME_MAX - 7, 'm') + ".bin");
    for (const fs::path& file : {bin, unwritable}) {
        SCOPED_TRACE(file == bin ? "written" : "not written");
        int ran = 0;
        const std::thread::id caller = std::this_thread::get_id();
        const std::string error = keeper.SaveWhole(dm.Logg, file, [&] {
            ++ran;
            EXPECT_EQ(std::this_thread::get_id(), caller);
        });
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(error.empty(), file == bin);
    }
    EXPECT_EQ(FileBytes(bin), LogFileBytes(dm.Logg));
    EXPECT_FALSE(fs::exists(unwritable));
}

// The journal read against the log file it lies beside: before and after a rewrite of
// the file, with its last record torn or damaged, and beside another file.
TEST(LogJournal, TheJournalAddsWhatTheFileLacksAndDropsATornLastRecord) {
    const fs::path bin = FreshLogPath();
    TDM1 dm;
    dm.CreateLogTable();
    const std::string base = LogFileBytes(dm.Logg);
    TLogJournal journal(bin);
    ASSERT_EQ(journal.Restart(Crc32(base), 0), "");
    std::vector<std::string> rows;
    for (const char* call : {"SM1A", "SM2B", "SM3C"}) {
        rows.push_back(LogRowBytes(dm.Logg.FieldDefs(), AddRow(dm, call)));
        ASSERT_EQ(journal.AppendRow(rows.back()), "");
    }
    // A rewrite that took the first two rows was said, and the crash came before the
    // journal was started anew: the file holds two rows either way.
    TDM1 two;
    two.CreateLogTable();
    AddRow(two, "SM1A");
    AddRow(two, "SM2B");
    const std::string rewritten = LogFileBytes(two.Logg);
    ASSERT_EQ(journal.Rebase(Crc32(rewritten), 2), "");
    const std::string bytes = FileBytes(JournalPath(bin));
    // After the records (the mark, three rows, the rebase mark) only zeros: room kept.
    std::size_t used = 4 + 2 * (9 + 8);
    for (const std::string& row : rows)
        used += 9 + row.size();
    ASSERT_GT(bytes.size(), used);
    EXPECT_EQ(bytes.find_first_not_of('\0', used), std::string::npos);
    const std::string records = bytes.substr(0, used);

    const auto rowsFor = [&](std::string_view journalBytes, std::string_view file) {
        return JournalRowsFor(journalBytes, Crc32(file));
    };
    EXPECT_EQ(rowsFor(bytes, base).Rows, rows);                                   // old file
    EXPECT_EQ(rowsFor(bytes, rewritten).Rows, std::vector<std::string>{rows[2]}); // new file
    const TJournalRows other = rowsFor(bytes, "another file");
    EXPECT_TRUE(other.Rows.empty());
    EXPECT_EQ(other.Error, "journalen hör inte till loggfilen");

    // Cut anywhere in the last record (the rebase mark), the rows still read.
    const std::size_t markSize = 9 + 8;
    for (std::size_t cut = 1; cut < markSize; ++cut) {
        const TJournalRows torn = rowsFor(records.substr(0, used - cut), base);
        EXPECT_EQ(torn.Rows, rows) << cut;
        EXPECT_TRUE(torn.Torn) << cut;
    }
    // Written only in part before the crash: the rest of it still zeros.
    std::string cutShort = bytes;
    std::fill(cutShort.begin() + static_cast<std::ptrdiff_t>(used - 6),
              cutShort.begin() + static_cast<std::ptrdiff_t>(used), '\0');
    EXPECT_TRUE(rowsFor(cutShort, base).Torn);
    EXPECT_EQ(rowsFor(cutShort, base).Rows, rows);
    EXPECT_FALSE(rowsFor(bytes, base).Torn);
    std::string damaged = bytes;
    damaged[used - 3] ^= 0x40;
    EXPECT_TRUE(rowsFor(damaged, rewritten).Torn);
    EXPECT_EQ(rowsFor(damaged, rewritten).Error, "journalen hör inte till loggfilen");
    EXPECT_EQ(rowsFor(damaged, base).Rows, rows);
}

// The child: logs QSO after QSO with background rewrites as often as they come, and tells
// the parent the number of every QSO whose commit returned.
[[noreturn]] void CommitForever(const fs::path& bin, int reportFd) {
    TDM1 dm;
    if (fs::exists(bin) && !ReadLogFile(dm.Logg, bin).empty())
        _exit(3);
    if (!dm.Logg.Active())
        dm.CreateLogTable();
    TLogKeeper keeper(1ms);
    for (std::int32_t i = dm.Logg.RecordCount();; ++i) {
        if (!keeper.CommitRow(dm.Logg, AddRow(dm, "Q" + std::to_string(i)), bin).empty())
            _exit(4);
        const std::int32_t logged = i + 1;
        if (write(reportFd, &logged, sizeof logged) != sizeof logged)
            _exit(5);
    }
}

TEST(LogJournal, AKillAtAnyInstantLosesNoLoggedQso) {
    const fs::path bin = FreshLogPath();
    std::mt19937 random(20261213);
    std::int32_t logged = 0;
    for (int round = 0; round < 30; ++round) {
        logged =
            KillChildAtRandom([&](int fd) { CommitForever(bin, fd); }, random, 5000, 60000, logged);
        TMemTable log;
        const std::string error = ReadLogFile(log, bin);
        if (logged == 0 && !fs::exists(bin))
            continue; // killed before the first QSO
        ASSERT_EQ(error, "") << "round " << round;
        // Every QSO whose commit returned, in order; at most one more, whose append was
        // on the disk before the kill came.
        const std::vector<std::string> calls = Calls(log);
        ASSERT_GE(static_cast<std::int32_t>(calls.size()), logged) << "round " << round;
        ASSERT_LE(static_cast<std::int32_t>(calls.size()), logged + 1) << "round " << round;
        for (std::size_t i = 0; i < calls.size(); ++i)
            ASSERT_EQ(calls[i], "Q" + std::to_string(i)) << "round " << round;
        logged = static_cast<std::int32_t>(calls.size());
    }
    EXPECT_GT(logged, 30) << "the log grew across the kills";
}

} // namespace
} // namespace tarvo::test
