#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// Where secrets live: the desktop keyring in the program, a map in tests.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual bool Available() const = 0;
    virtual std::optional<std::string> Read(std::string_view key) = 0;
    // False when the secret could not be stored.
    virtual bool Write(std::string_view key, std::string_view secret) = 0;
};

} // namespace tarvo
