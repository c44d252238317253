#pragma once

#include "platform/Dialogs.h"

#include <QFont>

#include <filesystem>

namespace tarvo {

// "Monaco", or the system's fixed-pitch font where Monaco is not installed.
QFont MonacoFont(bool bold);

// "Check Monaco Font": whether the font list has Monaco.
void CheckMonacoFont(Dialogs& dialogs);

// "Installera Monaco Font" for the user alone, who needs no administrator's rights: the
// file "Monaco.TTF" of the program folder into the user's font folder, fontconfig's cache
// of that folder renewed, and the font added to the running program. Each failed step is
// reported and ends the installation.
void InstallMonacoFont(Dialogs& dialogs, const std::filesystem::path& appFolder);

// $XDG_DATA_HOME/fonts, else ~/.local/share/fonts.
std::filesystem::path UserFontFolder();

} // namespace tarvo
