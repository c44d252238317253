#pragma once

#include "settings/NetworkProbe.h"

namespace tarvo {

// The connection state from the system's network information, else from the network
// interfaces; host lookups through the resolver.
class QtNetworkProbe final : public NetworkProbe {
public:
    bool Online() override;
    std::optional<std::string> LookupIPv4(std::string_view host) override;
};

} // namespace tarvo
