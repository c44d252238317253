#pragma once

#include "logstore/MemTable.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The binary log file ("*.bin", "*.bbu"): signature "TPF0", format version, field and
// index definitions, a header of field types and every row with its change state.
inline constexpr int LogFileVersion = 251;

// Told every 100 rows how far the writing has come, in percent.
using TWriteProgress = std::function<void(int percent)>;

// Writes the table durably over `path`. Returns an empty string, or what failed.
std::string WriteLogFile(const TMemTable& table, const std::filesystem::path& path,
                         const TWriteProgress& progress = {});
// The bytes WriteLogFile would write.
std::string LogFileBytes(const TMemTable& table);

// What the journal beside a log file gave when the log was read.
struct TJournalNote {
    std::size_t Rows = 0;      // QSOs that were in the journal only
    bool Torn = false;         // its last record, cut short by a crash, was dropped
    std::string Error;         // the journal belongs to no version of the file and was left out
    std::uint32_t FileCrc = 0; // of the log file as read: a journal begun on it names it
};

// Reads a log file of any version from 100 to 251 into the table, which takes the
// file's field and index definitions and its rows, and then the rows of the journal
// beside it that the file does not hold yet. Returns an empty string, or a clear error;
// after an error the table is exactly as it was.
std::string ReadLogFile(TMemTable& table, const std::filesystem::path& path,
                        TJournalNote* note = nullptr);
// The bytes of a log file, with more rows (as LogRowBytes writes them) after its own.
std::string ReadLogBytes(TMemTable& table, std::string_view bytes,
                         const std::vector<std::string>& moreRows = {});

// One row as the log file writes it, and back; bytes that are no row give nullptr.
std::string LogRowBytes(const std::vector<TFieldDef>& fields, const TRow& row);
std::unique_ptr<TRow> LogRowFromBytes(std::string_view bytes, const std::vector<TFieldDef>& fields);

} // namespace tarvo
