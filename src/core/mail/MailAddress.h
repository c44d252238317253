#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// One address of an address box: the optional display name and the address itself.
struct TMailAddress {
    std::string Name;
    std::string Address;
    // As a header carries it: "<address>", or the (encoded) name followed by it.
    std::string HeaderForm() const;
};

// What an address box held: its addresses, or why it was refused (Swedish, naming the box).
struct TAddressList {
    std::vector<TMailAddress> Addresses;
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

// The text the contests that change their address every year show in "Till:" as a reminder.
inline constexpr std::string_view YearlyAddressReminder = "OBS! Olika varje år!";

// Reads a box of addresses separated by "," or ";", each bare or "Name <address>". An
// address without "@", one with a line break or a control character, and the yearly
// reminder are refused; `box` is the box's caption, used in the message.
TAddressList ParseAddresses(std::string_view text, std::string_view box);

} // namespace tarvo
