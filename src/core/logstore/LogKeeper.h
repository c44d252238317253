#pragma once

#include "logstore/LogJournal.h"
#include "logstore/MemTable.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tarvo {

// Keeps an open log on the disk. A logged QSO goes to the log's journal at once, at the
// cost of one small synced append; the log file itself is written whole again on a thread
// of its own, at most once a pause while QSOs come, from the file and the journal on the
// disk, so the user-interface thread never waits for it. Edits and deletions write the
// whole file at once, as does the first QSO of a log.
class TLogKeeper {
public:
    explicit TLogKeeper(std::chrono::milliseconds pause = std::chrono::seconds(3));
    // Rewrites what still waits.
    ~TLogKeeper();
    TLogKeeper(const TLogKeeper&) = delete;
    TLogKeeper& operator=(const TLogKeeper&) = delete;

    // The table written whole to the log file, which then has an empty journal (for a file
    // the keeper did not keep before, begun as by Continue). Returns an empty string, or
    // what failed.
    // `meanwhile` runs on the caller's thread while the file is being made, written and
    // synced on a thread of its own; it must leave the keeper and the table alone.
    std::string SaveWhole(const TMemTable& table, const std::filesystem::path& logFile,
                          const std::function<void()>& meanwhile = {});
    // A journal begun on the log file as it was just read, whose bytes have this CRC, so
    // that the first QSO after opening a log is an append, not a rewrite of the file. The
    // journal is written on the keeper's thread, or by the first QSO if that comes first.
    void Continue(const std::filesystem::path& logFile, std::uint32_t logFileCrc);
    // One QSO, a row of the table, on the disk when this returns empty.
    std::string CommitRow(const TMemTable& table, const TRow& row,
                          const std::filesystem::path& logFile);
    // The rewrite that waits is done now.
    void Flush();

private:
    void Worker();
    // Under rewrite_: the log file from the file and the journal on the disk.
    void RewriteLocked();
    // Under rewrite_: the journal that Continue asked for, when it is still to be written.
    void BeginLocked();

    const std::chrono::milliseconds pause_;
    std::mutex rewrite_; // one writer of the log file at a time
    std::unique_ptr<TLogJournal> journal_;
    std::mutex state_;
    std::condition_variable wake_;
    bool pending_ = false;
    std::uint64_t pendingRound_ = 0; // counts the times pending_ was set anew
    bool beginPending_ = false;
    std::uint32_t beginCrc_ = 0;
    bool stop_ = false;
    std::string workerError_;
    std::thread worker_;
};

} // namespace tarvo
