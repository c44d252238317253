/*
 * Turns a typed address box into a list of trimmed addresses and into the bracketed, comma-joined
 * form; both go through SplitRecipients.
 */
#include "mail/RecipientBox.h"

#include "text/Text.h"

#include <algorithm>

namespace tarvo {

std::vector<std::string> SplitRecipients(std::string_view box) {
    std::vector<std::string> addresses;
    std::size_t start = 0;
    // The bound includes size() so that text after the last separator is still read. For example
    // "a,,b;" gives "a" and "b", and an empty box gives no entries.
    while (start <= box.size()) {
        const std::size_t end = std::min(box.find_first_of(",;", start), box.size());
        if (std::string one = Trim(box.substr(start, end - start)); !one.empty())
            addresses.push_back(std::move(one));
        start = end + 1;
    }
    return addresses;
}

std::string WrapRecipient(std::string_view address) {
    const std::string a = Trim(address);
    if (a.empty())
        return a;
    const auto open = a.find('<');
    const auto close = a.find('>', 1);
    if (open == std::string::npos || close == std::string::npos)
        return "<" + a + ">";
    return a;
}

std::string WrapRecipients(std::string_view box) {
    std::string joined;
    for (const std::string& one : SplitRecipients(box))
        joined += (joined.empty() ? "" : ", ") + WrapRecipient(one);
    return joined;
}

} // namespace tarvo
