#pragma once

#include "platform/IniFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// What a layout value is, and so which numbers it may take.
enum class LayoutKind {
    Position, // -32768 … 32767
    Size,     // 1 … 32767: windows, panes, columns
    FontSize, // 1 … 200 points
    Flag,     // any whole number; non-zero is true
    Color,    // any signed 32-bit Windows colour
};

// The key's number when it is a whole decimal number in the kind's range; the default
// otherwise (a colour that is not a number is 0).
int ReadLayoutValue(const TIniFile& ini, std::string_view section, std::string_view key,
                    LayoutKind kind, int fallback);
bool ReadLayoutFlag(const TIniFile& ini, std::string_view section, std::string_view key,
                    bool fallback);

// The skin a name may stand for: the name itself, or "Elegant" when it is empty or could
// lead out of "Skins".
inline constexpr std::string_view DefaultSkinName = "Elegant";
std::string SafeSkinName(std::string_view name);

} // namespace tarvo
