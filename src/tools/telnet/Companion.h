#pragma once

// The companion's life: keeps a connection to the node, reconnecting after a wait, and
// hands each spot to the logger until SIGINT or SIGTERM.
#include "tools/telnet/SpotReader.h"

#include <filesystem>
#include <string>

namespace tarvo::telnet {

struct TCompanionSettings {
    std::string Host;
    std::string Port;
    std::string Call;
    std::filesystem::path Socket;
};

// 0 after SIGINT or SIGTERM; 1 when the signals cannot be watched.
int RunCompanion(const TCompanionSettings& settings, TSpotReader& spots);

} // namespace tarvo::telnet
