/*
 * Maps RigMode values to rigctld's mode tokens, and maps tokens to the logger's short mode texts.
 */
#include "rig/RigModes.h"

#include <array>
#include <utility>

namespace tarvo {

std::string_view RigctldModeToken(RigMode mode) {
    switch (mode) {
    case RigMode::CwUpper:
        return "CW";
    case RigMode::CwLower:
        return "CWR";
    case RigMode::SsbUpper:
        return "USB";
    case RigMode::SsbLower:
        return "LSB";
    case RigMode::DataUpper:
        return "PKTUSB";
    case RigMode::DataLower:
        return "PKTLSB";
    case RigMode::Am:
        return "AM";
    case RigMode::Fm:
        return "FM";
    }
    // Reached only by a value outside the enumerators, since the switch covers each of them.
    return "";
}

std::string_view RigModeText(std::string_view token) {
    // Several tokens share one text, so the mapping cannot be reversed: DataLower gives "PKTLSB",
    // which reads back as "DIG".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> Texts{{
        {"CW", "CW"},
        {"CWR", "CW"},
        {"USB", "USB"},
        {"LSB", "LSB"},
        {"PKTUSB", "DIG"},
        {"PKTLSB", "DIG"},
        {"PKTFM", "DIG"},
        {"RTTY", "DIG"},
        {"RTTYR", "DIG"},
        {"AM", "AM"},
        {"FM", "FM"},
        {"FMN", "FM"},
    }};
    for (const auto& [t, text] : Texts)
        if (t == token)
            return text;
    // Any token not in the table, an empty one included, reads as UKN; the match is
    // case-sensitive.
    return "UKN";
}

} // namespace tarvo
