#pragma once

#include "settings/TStationSettings.h"

#include <QProcess>

#include <array>
#include <memory>

namespace tarvo {

// The rigctld servers the program starts itself, for the radios whose settings ask for
// one; it ends only those.
class TRigServers {
public:
    TRigServers() = default;
    ~TRigServers();
    TRigServers(const TRigServers&) = delete;
    TRigServers& operator=(const TRigServers&) = delete;

    // Ends the servers started before and starts those the settings ask for now.
    void Start(const TStationSettings& st);
    void Stop();
    // Whether rigctld is installed at all.
    static bool Installed();

private:
    std::array<std::unique_ptr<QProcess>, 2> servers_;
};

} // namespace tarvo
