#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// An address box as typed: addresses separated by "," or ";", trimmed, empty ones dropped.
std::vector<std::string> SplitRecipients(std::string_view box);

// A bare address goes in angle brackets; one written as "Name <address>" stays as it is.
std::string WrapRecipient(std::string_view address);

// The box with each address wrapped, joined by ", "; empty for an empty box.
std::string WrapRecipients(std::string_view box);

} // namespace tarvo
