/*
 * Keeps one copy of the program per program folder: a lock file in that folder decides which copy
 * is first, and only that copy opens a local socket server. The server's name is built from a hash
 * of the folder's path, so a second copy started from the same folder derives the same name. The
 * second copy calls raiseRunning to connect and send one fixed request line; the first copy's
 * onConnection reads it and emits raiseRequested for the window to act on.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>

namespace tarvo {

namespace {

constexpr char RaiseRequest[] = "raise\n";

// weakly_canonical resolves relative parts and links so two spellings of one folder give one name;
// if it fails, the path is used as given. The name is "tarvo-" plus the first 16 hex digits of the
// SHA-256 of the path.
QString ServerNameFor(const std::filesystem::path& appFolder) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(appFolder, ec);
    const QByteArray key = QByteArray::fromStdString((ec ? appFolder : canonical).string());
    return QStringLiteral("tarvo-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const std::filesystem::path& appFolder, QObject* parent)
    : QObject(parent), lock_(appFolder / ".tarvo.lock"), serverName_(ServerNameFor(appFolder)) {
    // A copy that did not get the lock never listens, so only the first copy can answer.
    if (!lock_.held())
        return;
    // The lock proves no other copy runs, so a socket left by a crash can go.
    QLocalServer::removeServer(serverName_);
    // UserAccessOption restricts the socket to the user who runs the program.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(serverName_);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Only data that begins with the request line raises the window; either way the client is
        // disconnected after the first read, and disconnected then deletes the socket.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().startsWith(RaiseRequest))
                emit raiseRequested();
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::raiseRunning() const {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    // Waits at most a second; false when no server answers, for example when the first copy has
    // not started listening yet.
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(RaiseRequest);
    // True once the request has left within a second; it does not tell whether the first copy
    // acted on it.
    return socket.waitForBytesWritten(1000);
}

} // namespace tarvo
