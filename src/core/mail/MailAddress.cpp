/*
 * Turns the text of an address box into name/address pairs. SplitEntries splits at separators
 * outside quotes and brackets, Split separates the display name from the bracketed address, and
 * Refusal checks the address. Parsing stops at the first problem, and the returned list holds that
 * message, prefixed with the box caption, together with any addresses already accepted. HeaderForm
 * renders a pair for a header.
 */
#include "mail/MailAddress.h"

#include "mail/HeaderWords.h"

namespace tarvo {
namespace {

// Only spaces and tabs are trimmed; all-blank text gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Separators inside a quoted name or between angle brackets do not split.
std::vector<std::string_view> SplitEntries(std::string_view text) {
    std::vector<std::string_view> entries;
    bool quoted = false;
    bool angled = false;
    std::size_t start = 0;
    // Runs one step past the end with a virtual ',', so the last entry is always pushed, even
    // inside an unclosed quote or bracket. Example: "\"Berg, A\" <a@x>; b@y" gives two entries.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ',';
        // Quotes toggle only outside brackets, and brackets count only outside quotes.
        if (c == '"' && !angled)
            quoted = !quoted;
        else if (c == '<' && !quoted)
            angled = true;
        else if (c == '>' && !quoted)
            angled = false;
        else if ((c == ',' || c == ';') && ((!quoted && !angled) || i == text.size())) {
            entries.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return entries;
}

bool HasControl(std::string_view s) {
    for (const unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Bare, or a name followed by the address in angle brackets, as the window wraps it.
TMailAddress Split(std::string_view entry) {
    const auto open = entry.find('<');
    const auto close = entry.rfind('>');
    // Without a properly ordered "<…>", the whole entry is taken as a bare address with no name.
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open)
        return {{}, std::string(entry)};
    auto name = Trim(entry.substr(0, open));
    // Drops one pair of surrounding quotes; backslash escapes inside are left as they are.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return {std::string(name), std::string(Trim(entry.substr(open + 1, close - open - 1)))};
}

std::string Refusal(const TMailAddress& a, std::string_view entry) {
    const auto at = a.Address.find('@');
    if (at == std::string::npos)
        return Quote(entry) + " är ingen e-postadress: \"@\" saknas.";
    // Refuses an '@' that is first, last or not the only one.
    if (at == 0 || at + 1 == a.Address.size() || a.Address.find('@', at + 1) != std::string::npos)
        return Quote(entry) + " är ingen giltig e-postadress.";
    // Catches whitespace, brackets, quotes or separators left inside the address part.
    if (a.Address.find_first_of(" \t<>\",;") != std::string::npos)
        return Quote(a.Address) + " är ingen giltig e-postadress.";
    return {};
}

} // namespace

std::string TMailAddress::HeaderForm() const {
    if (Name.empty())
        return "<" + Address + ">";
    return EncodeDisplayName(Name) + " <" + Address + ">";
}

TAddressList ParseAddresses(std::string_view text, std::string_view box) {
    TAddressList list;
    const std::string prefix = std::string(box) + " ";
    // Checks the whole text before splitting, so that no line break can reach a header.
    if (HasControl(text)) {
        list.Error = prefix + "En adress får inte innehålla radbrytningar eller styrtecken.";
        return list;
    }
    for (const auto raw : SplitEntries(text)) {
        const auto entry = Trim(raw);
        // Empty entries, such as those left by ",," or a trailing ';', are skipped, so a blank box
        // is Ok with no addresses.
        if (entry.empty())
            continue;
        // The reminder is refused wherever it appears in an entry.
        if (entry.find(YearlyAddressReminder) != std::string_view::npos) {
            list.Error = prefix + Quote(YearlyAddressReminder) +
                         " är ingen adress: skriv in årets adress till arrangören.";
            return list;
        }
        const auto address = Split(entry);
        if (auto why = Refusal(address, entry); !why.empty()) {
            list.Error = prefix + why;
            return list;
        }
        list.Addresses.push_back(address);
    }
    return list;
}

} // namespace tarvo
