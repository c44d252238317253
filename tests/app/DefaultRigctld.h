#pragma once

// Hamlib's dummy rig served by rigctld on radio 1's default address, where every main
// window looks for a radio, and rigctl to turn it as another program at the station would.
#include "support/Rigctld.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tarvo::test {

inline constexpr int DefaultRigPort = 4532;

// One rigctl command to the server; what it printed, trimmed.
inline QString Rigctl(const QStringList& command) {
    const std::optional<std::string> out =
        Rigctl(DefaultRigPort, command.join(QLatin1Char(' ')).toStdString());
    return out ? QString::fromStdString(*out).trimmed() : QStringLiteral("(rigctl failed)");
}

class TDefaultRigctld {
public:
    // Empty once the server answers; else why the test has to be skipped.
    QString Start() {
        if (Accepts(DefaultRigPort))
            return QStringLiteral("another server already listens on rigctld's default port");
        if (!RigctldInstalled())
            return QStringLiteral("rigctld (libhamlib-utils) is not installed");
        server_ = std::make_unique<TRigctldProcess>(DefaultRigPort);
        return server_->Running() ? QString() : QStringLiteral("rigctld did not start listening");
    }
    void Stop() { server_.reset(); }

private:
    std::unique_ptr<TRigctldProcess> server_;
};

} // namespace tarvo::test
