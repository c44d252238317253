#include "settings/KeyringSecrets.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace tarvo {

namespace {

// Runs a keychain job to its end; the keyring answers over D-Bus. A keyring that does not
// answer within a few seconds counts as none.
bool RunJob(QKeychain::Job& job) {
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

bool KeyringMissing(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError || error == QKeychain::AccessDenied;
}

} // namespace

std::optional<std::string> KeyringSecrets::Read(std::string_view key) {
    if (!available_)
        return std::nullopt;
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    if (!RunJob(job)) {
        available_ = false;
        return std::nullopt;
    }
    if (job.error() == QKeychain::NoError)
        return job.textData().toStdString();
    if (KeyringMissing(job.error()))
        available_ = false;
    return std::nullopt;
}

bool KeyringSecrets::Write(std::string_view key, std::string_view secret) {
    if (!available_)
        return false;
    QKeychain::WritePasswordJob job(service_);
    job.setKey(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    job.setTextData(QString::fromUtf8(secret.data(), static_cast<qsizetype>(secret.size())));
    if (RunJob(job) && job.error() == QKeychain::NoError)
        return true;
    available_ = false;
    return false;
}

} // namespace tarvo
