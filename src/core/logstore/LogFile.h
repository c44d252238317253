#pragma once

#include "logstore/MemTable.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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

// Reads a log file of any version from 100 to 251 into the table, which takes the
// file's field and index definitions and its rows. Returns an empty string, or a clear
// error; after an error the table is exactly as it was.
std::string ReadLogFile(TMemTable& table, const std::filesystem::path& path);
std::string ReadLogBytes(TMemTable& table, std::string_view bytes);

} // namespace tarvo
