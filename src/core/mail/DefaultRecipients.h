#pragma once

#include <filesystem>
#include <string>

namespace tarvo {

// What goes into "Till:" for each contest, from "IniFiles/logmail.ini", section "To"; the
// operator may update the file. An empty value leaves "Till:" as it was.
struct TDefaultRecipients {
    std::string MT;
    std::string NAC28;
    std::string NAC; // the VHF and UHF bands
    std::string Jultest;
};

TDefaultRecipients ReadDefaultRecipients(const std::filesystem::path& appFolder);

} // namespace tarvo
