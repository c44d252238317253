#include "logstore/LogKeeper.h"

#include "logstore/LogFile.h"
#include "platform/Crc32.h"
#include "platform/DurableFile.h"
#include "platform/WholeFile.h"

#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace tarvo {

TLogKeeper::TLogKeeper(std::chrono::milliseconds pause)
    : pause_(pause), worker_([this] { Worker(); }) {}

TLogKeeper::~TLogKeeper() {
    {
        std::lock_guard lock(state_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
    Flush();
}

namespace {

// Making a log's bytes and the disk's part of writing them need neither the caller's
// thread nor what it does meanwhile: `work` runs on a thread of its own beside `meanwhile`,
// or first when there is no `meanwhile` or no thread to be had. Returns what `work` says.
std::string Beside(const std::function<std::string()>& work,
                   const std::function<void()>& meanwhile) {
    if (!meanwhile)
        return work();
    std::string error;
    {
        // Joined on leaving the block, however `meanwhile` leaves it.
        std::jthread worker;
        try {
            worker = std::jthread([&] {
                try {
                    error = work();
                } catch (const std::exception& e) {
                    error = e.what();
                }
            });
        } catch (const std::system_error&) {
            error = work();
        }
        meanwhile();
    }
    return error;
}

} // namespace

std::string TLogKeeper::SaveWhole(const TMemTable& table, const std::filesystem::path& logFile,
                                  const std::function<void()>& meanwhile) {
    std::lock_guard rewrite(rewrite_);
    // The rebase mark below needs the journal on the disk.
    BeginLocked();
    // Another log's QSOs waiting in its journal go to its file first.
    if (journal_ && journal_->LogFile() != logFile)
        RewriteLocked();
    const bool sameLog = journal_ && journal_->LogFile() == logFile;
    std::uint32_t crc = 0;
    const auto write = [&] {
        const std::string bytes = LogFileBytes(table);
        crc = Crc32(bytes);
        // Said before the file changes, so that a crash between the two files reads right.
        if (sameLog)
            journal_->Rebase(crc, journal_->RowCount());
        return WriteFileDurably(logFile, bytes);
    };
    if (std::string error = Beside(write, meanwhile); !error.empty())
        return error;
    if (!sameLog) {
        // The file holds the whole log: its new journal can wait for the keeper's thread.
        journal_ = std::make_unique<TLogJournal>(logFile);
        {
            std::lock_guard lock(state_);
            pending_ = false;
            beginPending_ = true;
            beginCrc_ = crc;
        }
        wake_.notify_all();
        return {};
    }
    {
        std::lock_guard lock(state_);
        pending_ = false;
        beginPending_ = false;
    }
    return journal_->Restart(crc, journal_->RowCount());
}

void TLogKeeper::Continue(const std::filesystem::path& logFile, std::uint32_t logFileCrc) {
    std::lock_guard rewrite(rewrite_);
    // QSOs still waiting in a journal go to their file first.
    RewriteLocked();
    journal_ = std::make_unique<TLogJournal>(logFile);
    {
        std::lock_guard lock(state_);
        pending_ = false;
        beginPending_ = true;
        beginCrc_ = logFileCrc;
    }
    wake_.notify_all();
}

void TLogKeeper::BeginLocked() {
    std::uint32_t crc = 0;
    {
        std::lock_guard lock(state_);
        if (!std::exchange(beginPending_, false))
            return;
        crc = beginCrc_;
    }
    // A journal that cannot be begun takes no QSO: the first writes the file whole, which
    // begins it anew or tells what failed.
    journal_->Restart(crc, 0);
}

std::string TLogKeeper::CommitRow(const TMemTable& table, const TRow& row,
                                  const std::filesystem::path& logFile) {
    bool begin = false;
    {
        std::lock_guard lock(state_);
        if (!workerError_.empty())
            return std::exchange(workerError_, {});
        begin = beginPending_;
    }
    if (begin) {
        std::lock_guard rewrite(rewrite_);
        BeginLocked();
    }
    if (!journal_ || journal_->LogFile() != logFile)
        return SaveWhole(table, logFile);
    // A journal that cannot take the row: the whole file instead, which starts it anew.
    if (!journal_->AppendRow(LogRowBytes(table.FieldDefs(), row)).empty())
        return SaveWhole(table, logFile);
    {
        std::lock_guard lock(state_);
        if (!std::exchange(pending_, true))
            ++pendingRound_;
    }
    wake_.notify_all();
    return {};
}

void TLogKeeper::Flush() {
    std::lock_guard rewrite(rewrite_);
    {
        std::lock_guard lock(state_);
        pending_ = false;
    }
    RewriteLocked();
}

void TLogKeeper::Worker() {
    std::unique_lock lock(state_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || beginPending_ || stop_; });
        if (stop_)
            return;
        if (beginPending_) {
            lock.unlock();
            {
                std::lock_guard rewrite(rewrite_);
                BeginLocked();
            }
            lock.lock();
            continue;
        }
        // QSOs that come while it waits are written with this one.
        const std::uint64_t round = pendingRound_;
        wake_.wait_for(lock, pause_, [this] { return stop_; });
        if (stop_)
            return;
        // A whole save, a flush or another log in the pause wrote what waited: QSOs after
        // it wait a pause of their own.
        if (!pending_ || pendingRound_ != round)
            continue;
        pending_ = false;
        lock.unlock();
        {
            std::lock_guard rewrite(rewrite_);
            RewriteLocked();
        }
        lock.lock();
    }
}

void TLogKeeper::RewriteLocked() {
    if (!journal_)
        return;
    const std::vector<std::string> rows = journal_->Rows();
    if (rows.empty())
        return;
    const std::filesystem::path& logFile = journal_->LogFile();
    std::string error;
    const TWholeFile file = ReadWholeFile(logFile);
    TMemTable table;
    if (!file.Ok())
        error = file.Error;
    else
        error = ReadLogBytes(table, file.Bytes, rows);
    if (error.empty()) {
        const std::string bytes = LogFileBytes(table);
        const std::uint32_t crc = Crc32(bytes);
        error = journal_->Rebase(crc, rows.size());
        if (error.empty())
            error = WriteFileDurably(logFile, bytes);
        if (error.empty())
            error = journal_->Restart(crc, rows.size());
    }
    // The journal still holds every QSO: what failed is told with the next one.
    if (!error.empty()) {
        std::lock_guard lock(state_);
        workerError_ = error;
    }
}

} // namespace tarvo
