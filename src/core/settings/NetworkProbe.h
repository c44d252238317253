#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// What the e-mail page asks of the network: whether a connection is up, and a host's
// first IPv4 address ("192.0.2.1").
class NetworkProbe {
public:
    virtual ~NetworkProbe() = default;
    virtual bool Online() = 0;
    virtual std::optional<std::string> LookupIPv4(std::string_view host) = 0;
};

} // namespace tarvo
