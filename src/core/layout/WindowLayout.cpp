#include "layout/WindowLayout.h"

#include "layout/LayoutValues.h"

namespace tarvo {

namespace {

std::string ColumnKey(std::size_t column, char kind) {
    return "Col" + std::to_string(column) + kind;
}

} // namespace

TFontLayout ReadFontLayout(const TIniFile& ini, std::string_view section, const TFontKeys& keys) {
    return {ini.ReadString(section, keys.Name, keys.Default),
            ReadLayoutValue(ini, section, keys.Size, LayoutKind::FontSize, LayoutFontSize),
            ReadLayoutValue(ini, section, keys.Color, LayoutKind::Color, 0)};
}

void WriteFontLayout(TIniFile& ini, std::string_view section, const TFontKeys& keys,
                     const TFontLayout& font) {
    if (!font.Name.empty() || !keys.Default.empty())
        ini.WriteString(section, keys.Name, font.Name);
    ini.WriteInteger(section, keys.Size, font.Size);
    ini.WriteInteger(section, keys.Color, font.Color);
}

std::vector<TColumnLayout> ReadColumns(const TIniFile& ini, std::string_view section, int count) {
    std::vector<TColumnLayout> columns(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t n = 0; n < columns.size(); ++n)
        columns[n] = {
            ReadLayoutFlag(ini, section, ColumnKey(n, 'V'), true),
            ReadLayoutValue(ini, section, ColumnKey(n, 'W'), LayoutKind::Size, LayoutColumnWidth)};
    return columns;
}

void WriteColumns(TIniFile& ini, std::string_view section,
                  const std::vector<TColumnLayout>& columns) {
    for (std::size_t n = 0; n < columns.size(); ++n) {
        ini.WriteBool(section, ColumnKey(n, 'V'), columns[n].Visible);
        ini.WriteInteger(section, ColumnKey(n, 'W'), columns[n].Width);
    }
}

TPlacement ReadPlacement(const TIniFile& ini, std::string_view section,
                         const TPlacement& fallback) {
    return {ReadLayoutValue(ini, section, "Top", LayoutKind::Position, fallback.Top),
            ReadLayoutValue(ini, section, "Left", LayoutKind::Position, fallback.Left),
            ReadLayoutValue(ini, section, "Width", LayoutKind::Size, fallback.Width),
            ReadLayoutValue(ini, section, "Height", LayoutKind::Size, fallback.Height)};
}

void WritePlacement(TIniFile& ini, std::string_view section, const TPlacement& placement) {
    ini.WriteInteger(section, "Top", placement.Top);
    ini.WriteInteger(section, "Left", placement.Left);
    ini.WriteInteger(section, "Width", placement.Width);
    ini.WriteInteger(section, "Height", placement.Height);
}

TWindowLayout DefaultWindowLayout(const TWindowLayoutKeys& keys) {
    return {keys.Place, keys.GridWidth,
            TFontLayout{std::string(keys.Font.Default), LayoutFontSize, 0},
            std::vector<TColumnLayout>(static_cast<std::size_t>(keys.Columns))};
}

TWindowLayout ReadWindowLayout(const TIniFile& ini, const TWindowLayoutKeys& keys) {
    const std::string_view s = keys.Section;
    TWindowLayout l;
    l.Place = ReadPlacement(ini, s, keys.Place);
    if (!keys.GridWidthKey.empty())
        l.GridWidth = ReadLayoutValue(ini, s, keys.GridWidthKey, LayoutKind::Size, keys.GridWidth);
    l.Font = ReadFontLayout(ini, s, keys.Font);
    l.Columns = ReadColumns(ini, s, keys.Columns);
    return l;
}

void WriteWindowLayout(TIniFile& ini, const TWindowLayoutKeys& keys, const TWindowLayout& layout) {
    const std::string_view s = keys.Section;
    WritePlacement(ini, s, layout.Place);
    if (!keys.GridWidthKey.empty())
        ini.WriteInteger(s, keys.GridWidthKey, layout.GridWidth);
    WriteFontLayout(ini, s, keys.Font, layout.Font);
    WriteColumns(ini, s, layout.Columns);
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
