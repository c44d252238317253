#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The row of the club choice that names no club; always the first row.
inline constexpr std::string_view NoClubRow = "Ingen  - Ej angett någon klubb";

// Reads the club choice rows from a UTF-8 text file, one row per line: the club's
// callsign padded to 6 characters, " - " and the club's name. Empty lines, trailing
// blanks and CR are dropped. The result always starts with NoClubRow, exactly once; a
// missing or unreadable file gives that row alone.
std::vector<std::string> LoadClubList(const std::filesystem::path& file);

} // namespace tarvo
