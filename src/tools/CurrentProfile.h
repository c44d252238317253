#pragma once

// The profile a command reads its station settings from, as the program finds it.
#include "settings/TStationSettings.h"
#include "state/TLogg.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tarvo::cli {

// The named profile in "Profiles", or the current one that mt_main.ini names; none when
// mt_main.ini names none.
std::optional<std::filesystem::path> ProfilePath(const std::filesystem::path& app,
                                                 const std::optional<std::string>& name);

// Reads the profile's station settings and the log's propagation mode, telling on standard
// error what could not be read. False, after the message, when the profile is missing.
bool ReadStation(const std::filesystem::path& app, const std::optional<std::string>& name,
                 TStationSettings& station, TLogg& L);

} // namespace tarvo::cli
