#pragma once

// Hamlib's dummy rig served by rigctld on radio 1's default address, where every main
// window looks for a radio, and rigctl to turn it as another program at the station would.
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

namespace tarvo::test {

inline constexpr int DefaultRigPort = 4532;

// One rigctl command to the server; what it printed, trimmed.
inline QString Rigctl(const QStringList& command) {
    QProcess rigctl;
    rigctl.start(QStringLiteral("rigctl"),
                 QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                             QStringLiteral("127.0.0.1:%1").arg(DefaultRigPort)} +
                     command);
    if (!rigctl.waitForFinished(5000))
        return QStringLiteral("(rigctl did not end)");
    return QString::fromUtf8(rigctl.readAllStandardOutput()).trimmed();
}

inline bool RigPortTaken() {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), DefaultRigPort);
    return socket.waitForConnected(300);
}

class TDefaultRigctld {
public:
    ~TDefaultRigctld() { Stop(); }

    // Empty once the server answers; else why the test has to be skipped.
    QString Start() {
        if (RigPortTaken())
            return QStringLiteral("another server already listens on rigctld's default port");
        server_.start(QStringLiteral("rigctld"),
                      {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                       QStringLiteral("127.0.0.1"), QStringLiteral("-t"),
                       QString::number(DefaultRigPort)});
        if (!server_.waitForStarted(5000))
            return QStringLiteral("rigctld (libhamlib-utils) is not installed");
        for (int tries = 0; tries < 50 && !RigPortTaken(); ++tries)
            QTest::qWait(100);
        return RigPortTaken() ? QString() : QStringLiteral("rigctld did not start listening");
    }

    void Stop() {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        server_.waitForFinished(3000);
    }

private:
    QProcess server_;
};

} // namespace tarvo::test
