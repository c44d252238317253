#pragma once

#include "logstore/MemTable.h"
#include "logstore/TDM1.h"
#include "platform/Dialogs.h"

#include <filesystem>
#include <string>

namespace tarvo {

// Logs of the older dBase IV form: restructured to the current QSO record, loaded into
// the log table and converted into a binary log.

enum class TOldLogOutcome {
    Current,      // nothing to change, nothing asked
    Restructured, // the file now has the current structure
    LeftAsIs,     // the operator chose to keep the old structure
    Refused,      // too few fields to be a log; the file is unchanged
    Failed,       // the file could not be read or rebuilt; it is unchanged
};

struct TOldLogResult {
    TOldLogOutcome Outcome = TOldLogOutcome::Current;
    // Refused: the text shown. Failed: what failed (not shown). Restructured: a kept copy
    // that could not be renamed or removed (not shown).
    std::string Error;
    // Restructured: where the previous file is kept; empty when the operator removed it.
    std::filesystem::path Copy;
};

// Checks the structure of the dBase log at `dbf` and, when it is old, asks the operator
// whether to rebuild it and then whether to keep the previous file as "<name>_Kesu.dbf".
TOldLogResult RestructureOldLog(const std::filesystem::path& dbf, Dialogs& dialogs);

// Replaces the log table with the live records of the dBase log, by field name. Returns
// an empty string, or what failed; after an error the table is exactly as it was.
std::string LoadOldLog(TDM1& dm, const std::filesystem::path& dbf);
// The same for a table of its own, which gets the log's fields and indexes.
std::string LoadOldLog(TMemTable& log, const std::filesystem::path& dbf);

// Converts the dBase log at `dbf` into the binary log `bin`, restructuring a copy where
// needed without asking; `dbf` is left as it is. Returns an empty string, or what failed.
std::string ImportOldLog(const std::filesystem::path& dbf, const std::filesystem::path& bin);

} // namespace tarvo
