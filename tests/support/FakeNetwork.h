#pragma once

#include "settings/NetworkProbe.h"

#include <map>
#include <string>

namespace tarvo::test {

// A network whose state and host addresses the test sets.
struct FakeNetwork final : NetworkProbe {
    bool online = true;
    std::map<std::string, std::string, std::less<>> hosts;
    bool Online() override { return online; }
    std::optional<std::string> LookupIPv4(std::string_view host) override {
        const auto it = hosts.find(host);
        return it == hosts.end() ? std::nullopt : std::optional(it->second);
    }
};

} // namespace tarvo::test
