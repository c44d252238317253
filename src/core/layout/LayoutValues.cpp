/*
 * Reads layout numbers from the ini file with a range check for each kind, falling back to the
 * caller's default, and reduces a skin name to one that cannot leave the skins folder.
 */
#include "layout/LayoutValues.h"

#include "text/Text.h"

namespace tarvo {

namespace {

struct Range {
    long long Low;
    long long High;
};

// Flag and Color take the full signed 32-bit range, so for those only a value that is not a number
// falls back.
Range RangeOf(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::Position:
        return {-32768, 32767};
    case LayoutKind::Size:
        return {1, 32767};
    case LayoutKind::FontSize:
        return {1, 200};
    case LayoutKind::Flag:
    case LayoutKind::Color:
        break;
    }
    return {-2147483648LL, 2147483647LL};
}

} // namespace

int ReadLayoutValue(const TIniFile& ini, std::string_view section, std::string_view key,
                    LayoutKind kind, int fallback) {
    const std::optional<int> value = ParseInteger(ini.ReadString(section, key, ""));
    const Range range = RangeOf(kind);
    // Example for Size: 0 and 40000 both give the fallback, while 800 is kept.
    return value && *value >= range.Low && *value <= range.High ? *value : fallback;
}

bool ReadLayoutFlag(const TIniFile& ini, std::string_view section, std::string_view key,
                    bool fallback) {
    return ReadLayoutValue(ini, section, key, LayoutKind::Flag, fallback ? 1 : 0) != 0;
}

// Any slash, backslash or "..", even inside a name like "a..b", gives the default.
std::string SafeSkinName(std::string_view name) {
    const bool leadsOut = name.find('/') != std::string_view::npos ||
                          name.find('\\') != std::string_view::npos ||
                          name.find("..") != std::string_view::npos;
    // A name that is only blanks also falls back; an accepted name is returned untrimmed.
    if (TrimView(name).empty() || leadsOut)
        return std::string(DefaultSkinName);
    return std::string(name);
}

} // namespace tarvo
