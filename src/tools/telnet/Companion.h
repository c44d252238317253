#pragma once

// The companion's life: keeps a connection to the node, reconnecting after a wait, and
// hands each spot to the logger until SIGINT or SIGTERM.
#include "tools/StopSignals.h"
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

// Returns once a stop signal has come.
void RunCompanion(const TCompanionSettings& settings, TSpotReader& spots,
                  const cli::TStopSignals& signals);

} // namespace tarvo::telnet
