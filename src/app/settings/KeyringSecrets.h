#pragma once

#include "settings/SecretStore.h"

#include <QString>

namespace tarvo {

// Secrets in the desktop keyring (the Secret Service, through QtKeychain). When no keyring
// answers, Available() turns false and nothing is stored.
class KeyringSecrets final : public SecretStore {
public:
    explicit KeyringSecrets(QString service = QStringLiteral("Tarvo")) : service_(service) {}

    bool Available() const override { return available_; }
    std::optional<std::string> Read(std::string_view key) override;
    bool Write(std::string_view key, std::string_view secret) override;

private:
    QString service_;
    bool available_ = true;
};

} // namespace tarvo
