#pragma once

#include "logstore/MemTable.h"
#include "platform/Dialogs.h"
#include "state/TLogg.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The main window's save dialog keeps this title unless a caller changes it.
inline constexpr std::string_view SaveDialog1Title = "Spara loggfil";

enum class TListResult { Refused, Cancelled, Saved, WriteFailed };

// The log written as the CSV file: the program line, then one line per row in the order
// of the log's cursor, without line ends. The cursor does not move.
std::vector<std::string> CsvLines(const TDataSet& log, std::string_view versionText);
// The fixed-column QSO list between two lines of the own call; the HTML form wraps it in
// one line before and one after.
std::vector<std::string> TextListLines(const TDataSet& log, std::string_view ownCall, bool html);

// Each writes its lines in Windows-1252 with CR LF, replacing the file durably; empty on
// success, else what failed.
std::string WriteCsvFile(const std::filesystem::path& path, const TDataSet& log,
                         std::string_view versionText);
std::string WriteTextList(const std::filesystem::path& path, const TDataSet& log,
                          std::string_view ownCall, bool html);

// The stored text of a cell of row recNo, as the grid shows it (dates "yyyy-mm-dd");
// empty for an unknown field (-1).
std::string CellText(const TDataSet& log, int recNo, int field);

// Checks shared by the exports. The box "Källfilen är inte öppen" or "Källfilen är tom"
// (caption "OK") when the log is closed or empty.
bool SourceReady(const TDataSet& log, Dialogs& dialogs);
// A save dialog offering the log's name with `extension`; the chosen path with its
// extension forced to `extension`, or nothing when cancelled.
std::optional<std::filesystem::path> ChooseExportFile(Dialogs& dialogs, const TLogg& L,
                                                      std::string_view filter,
                                                      std::string_view title,
                                                      std::string_view extension);

// The menu commands "CSV", "ASCII" and "HTML": checks, save dialog, file. The walk leaves
// the log's cursor on the last row once the file is written.
TListResult CSV2Click(TDataSet& log, const TLogg& L, Dialogs& dialogs);
TListResult ASCII2Click(TDataSet& log, const TLogg& L, Dialogs& dialogs);
TListResult HTML1Click(TDataSet& log, const TLogg& L, Dialogs& dialogs);

} // namespace tarvo
