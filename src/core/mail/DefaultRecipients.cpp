/*
 * Reads the address that goes into "Till:" for each of the four contests from section "To" of
 * logmail.ini, with each value trimmed; a missing key gives empty text.
 */
#include "mail/DefaultRecipients.h"

#include "platform/IniFile.h"
#include "text/Text.h"

namespace tarvo {

TDefaultRecipients ReadDefaultRecipients(const std::filesystem::path& appFolder) {
    const TIniFile ini(appFolder / "IniFiles" / "logmail.ini");
    const auto read = [&ini](std::string_view key) { return Trim(ini.ReadString("To", key, "")); };
    return {read("MT"), read("NAC28"), read("NAC"), read("Jultest")};
}

} // namespace tarvo
