#include "scoring/WorkedWindowLayout.h"

#include <system_error>

namespace tarvo {

namespace {

std::string ColumnKey(int column, char kind) {
    return "Col" + std::to_string(column) + kind;
}

} // namespace

TWindowLayout ReadWindowLayout(const TIniFile& ini, const TWindowLayoutKeys& keys) {
    const std::string_view s = keys.Section;
    TWindowLayout l;
    l.Top = ini.ReadInteger(s, "Top", LayoutTop);
    l.Left = ini.ReadInteger(s, "Left", keys.Left);
    l.Width = ini.ReadInteger(s, "Width", keys.Width);
    l.Height = ini.ReadInteger(s, "Height", keys.Height);
    if (!keys.GridWidthKey.empty())
        l.GridWidth = ini.ReadInteger(s, keys.GridWidthKey, keys.GridWidth);
    l.FontName = ini.ReadString(s, keys.FontNameKey, keys.FontName);
    l.FontSize = ini.ReadInteger(s, keys.FontSizeKey, LayoutFontSize);
    l.FontColor = ini.ReadInteger(s, keys.FontColorKey, 0);
    for (int n = 0; n < keys.Columns; ++n)
        l.Columns.push_back({ini.ReadBool(s, ColumnKey(n, 'V'), true),
                             ini.ReadInteger(s, ColumnKey(n, 'W'), LayoutColumnWidth)});
    return l;
}

void WriteWindowLayout(TIniFile& ini, const TWindowLayoutKeys& keys, const TWindowLayout& layout) {
    const std::string_view s = keys.Section;
    ini.WriteInteger(s, "Top", layout.Top);
    ini.WriteInteger(s, "Left", layout.Left);
    ini.WriteInteger(s, "Width", layout.Width);
    ini.WriteInteger(s, "Height", layout.Height);
    if (!keys.GridWidthKey.empty())
        ini.WriteInteger(s, keys.GridWidthKey, layout.GridWidth);
    ini.WriteString(s, keys.FontNameKey, layout.FontName);
    ini.WriteInteger(s, keys.FontSizeKey, layout.FontSize);
    ini.WriteInteger(s, keys.FontColorKey, layout.FontColor);
    for (int n = 0; n < keys.Columns && n < static_cast<int>(layout.Columns.size()); ++n) {
        const TColumnLayout& c = layout.Columns[static_cast<std::size_t>(n)];
        ini.WriteBool(s, ColumnKey(n, 'V'), c.Visible);
        ini.WriteInteger(s, ColumnKey(n, 'W'), c.Width);
    }
}

TWindowLayout LoadWindowLayout(const std::filesystem::path& profile,
                               const TWindowLayoutKeys& keys) {
    return ReadWindowLayout(TIniFile(profile), keys);
}

bool StoreWindowLayout(const std::filesystem::path& profile, const TWindowLayoutKeys& keys,
                       const TWindowLayout& layout) {
    std::error_code error;
    if (profile.empty() || !std::filesystem::is_regular_file(profile, error))
        return false;
    TIniFile ini(profile);
    WriteWindowLayout(ini, keys, layout);
    return ini.UpdateFile().empty();
}

} // namespace tarvo
