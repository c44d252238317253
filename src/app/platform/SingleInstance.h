#pragma once

#include "platform/InstanceLock.h"

#include <QLocalServer>
#include <QObject>

#include <filesystem>

namespace tarvo {

// One running program per program folder: the first holds a lock file and listens on a
// local socket; a second finds the lock taken and asks the first to come to the front.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const std::filesystem::path& appFolder, QObject* parent = nullptr);

    bool isFirst() const { return lock_.held(); }
    // From a second instance: asks the running one to raise its window.
    bool raiseRunning() const;

signals:
    void raiseRequested();

private:
    void onConnection();

    InstanceLock lock_;
    QString serverName_;
    QLocalServer server_;
};

} // namespace tarvo
