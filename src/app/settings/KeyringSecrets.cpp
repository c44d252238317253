#include "settings/KeyringSecrets.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace tarvo {

namespace {

// Runs a keychain job to its end; the keyring answers over D-Bus.
void RunJob(QKeychain::Job& job) {
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    loop.exec();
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
    RunJob(job);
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
    RunJob(job);
    if (job.error() == QKeychain::NoError)
        return true;
    available_ = false;
    return false;
}

} // namespace tarvo
