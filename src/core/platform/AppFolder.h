#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// Sub-folders of the program folder.
inline constexpr const char* AppSubFolders[] = {"Reports", "Profiles",       "IniFiles",
                                                "Images",  "Loggar",         "AudioFiles",
                                                "Skins",   "LiveAudioFiles", "Help"};

// $TARVO_HOME, else $XDG_DATA_HOME/tarvo, else ~/.local/share/tarvo.
std::filesystem::path ResolveAppFolder(const std::function<const char*(const char*)>& getenv);

// The installed data folder: $TARVO_DATA_DIR, else share/tarvo beside the executable's
// folder, else the data folder of the source tree the program was built from.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& executableDir,
                                        const std::function<const char*(const char*)>& getenv);

// Prepares the program folder at start: sub-folders, the main settings file, the
// built-in grid picture, the shipped data files that are missing; deletes the stale
// master-data index. Returns one message per step that failed; the rest still runs.
std::vector<std::string> PrepareAppFolder(const std::filesystem::path& appFolder,
                                          const std::filesystem::path& dataFolder);

} // namespace tarvo
