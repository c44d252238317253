#pragma once

#include <optional>
#include <string>

namespace tarvo::cli {

// "export --format F LOG.bin [--profile NAME] [-o OUT]": the file the menu command writes,
// with the station data of the profile and no dialogs. Returns the exit code.
int ExportCommand(const char* self, const std::string& format, const std::string& log,
                  const std::optional<std::string>& profile, const std::optional<std::string>& out);
// "import LOG.log -o LOG.bin": a Cabrillo file read and recounted into a binary log.
int ImportCabrilloCommand(const char* self, const std::string& from, const std::string& to);

} // namespace tarvo::cli
