#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The write-ahead journal beside a log file, "NAME.bin.jrn": every QSO logged since the
// log file was last written whole, each in one self-checking record that is on the disk
// before the QSO counts as logged. The log file and its journal together are the log.
//
// Records: a kind byte, the payload's length and the CRC-32 of kind and payload (both
// 32-bit little-endian), then the payload. "Q": one row as the log file writes it. "B":
// the CRC-32 of a log file and how many rows of the journal it holds; the first record
// names the log file the journal began on, and one is written before every rewrite of the
// log file, so that a crash between the two files leaves a pair that still reads right.
std::filesystem::path JournalPath(const std::filesystem::path& logFile);

// What a journal adds to the log file it lies beside.
struct TJournalRows {
    std::vector<std::string> Rows; // to put after the log file's own, oldest first
    bool Torn = false;             // a last record cut short or damaged was dropped
    std::string Error;             // the journal belongs to no version of the log file
};
// logFileCrc: the CRC-32 of the log file's bytes.
TJournalRows JournalRowsFor(std::string_view journalBytes, std::uint32_t logFileCrc);

// The journal of one log file, written from the user-interface thread and rewritten by
// the background rewrite of the log file; each call is whole under one lock.
class TLogJournal {
public:
    explicit TLogJournal(std::filesystem::path logFile);
    ~TLogJournal();
    TLogJournal(const TLogJournal&) = delete;
    TLogJournal& operator=(const TLogJournal&) = delete;

    const std::filesystem::path& LogFile() const { return logFile_; }
    // A new journal (replacing any, durably) for the log file whose bytes have this CRC,
    // holding the rows of the old one after its first `skip`.
    std::string Restart(std::uint32_t logFileCrc, std::size_t skip);
    // One logged row; it is on the disk when this returns empty.
    std::string AppendRow(std::string_view rowBytes);
    // Said before the log file is replaced by one with this CRC that holds the first
    // `rows` rows of the journal.
    std::string Rebase(std::uint32_t logFileCrc, std::size_t rows);
    std::size_t RowCount() const;
    std::vector<std::string> Rows() const;

private:
    std::string AppendLocked(char kind, std::string_view payload);
    std::string WriteAtLocked(std::string_view bytes, std::size_t at);
    void CloseLocked();

    std::filesystem::path logFile_;
    std::filesystem::path path_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::size_t end_ = 0;  // where the next record goes
    std::size_t size_ = 0; // of the file, zeros after end_
    std::vector<std::string> rows_;
};

} // namespace tarvo
