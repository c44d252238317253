/*
 * Starts a rigctld process for each of the two radios whose settings ask for one, and ends them
 * again on the next Start, on Stop or when the object is destroyed. Each radio's process is held
 * in its own unique_ptr slot, so Stop only ever ends processes this object started and leaves any
 * other rigctld alone.
 */
#include "radio/RigServers.h"

#include "platform/FindProgram.h"

#include <QStringList>

#include <algorithm>

namespace tarvo {

TRigServers::~TRigServers() {
    Stop();
}

bool TRigServers::Installed() {
    return ProgramInstalled("rigctld", {});
}

// Stop runs first, so starting with new settings never leaves an old server holding its port.
void TRigServers::Start(const TStationSettings& st) {
    Stop();
    // The search of PATH is made only for a station that asks for a server.
    if (std::ranges::none_of(st.cbRigStart, [](bool start) { return start; }))
        return;
    if (!Installed())
        return;
    // The index walks the two server slots and also indexes the settings' per-radio arrays, which
    // must hold at least two entries each.
    for (std::size_t r = 0; r < servers_.size(); ++r) {
        if (!st.cbRigStart[r])
            continue;
        // The arguments go to the program as they are: no shell reads them.
        const QStringList arguments{QStringLiteral("-m"), QString::number(st.edRigModel[r]),
                                    QStringLiteral("-r"), QString::fromStdString(st.edRigDevice[r]),
                                    QStringLiteral("-s"), QString::number(st.edRigSpeed[r]),
                                    QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                                    QStringLiteral("-t"), QString::number(st.edRigPort[r])};
        servers_[r] = std::make_unique<QProcess>();
        // The server's error output appears on this program's own error output.
        servers_[r]->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        servers_[r]->start(QStringLiteral("rigctld"), arguments);
    }
}

void TRigServers::Stop() {
    for (auto& server : servers_) {
        if (!server)
            continue;
        // terminate asks the process to end and waits up to a second; only then is it killed, with
        // another second's wait, so Stop can block about two seconds per server.
        if (server->state() != QProcess::NotRunning) {
            server->terminate();
            if (!server->waitForFinished(1000)) {
                server->kill();
                server->waitForFinished(1000);
            }
        }
        server.reset();
    }
}

} // namespace tarvo
