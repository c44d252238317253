#pragma once

#include "platform/IniFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Where a tool window keeps its layout in the profile, and the defaults of its keys. Keys
// that are empty are not kept.
struct TWindowLayoutKeys {
    std::string_view Section;
    std::string_view GridWidthKey;
    std::string_view FontNameKey;
    std::string_view FontSizeKey;
    std::string_view FontColorKey;
    int Left;
    int Width;
    int Height;
    int GridWidth;
    std::string_view FontName;
    int Columns; // "Col<n>V" and "Col<n>W" for n below this
};

inline constexpr TWindowLayoutKeys MultGridLayout{
    "MultGrid", "GrWidth", "FontName", "FontSize", "FontColor", 500, 175, 400, 173, "Verdana", 10};
inline constexpr TWindowLayoutKeys WkdGridLayout{
    "WkdGrid", "WsWidth", "WsFontName", "WsFontSize", "WsFontColor", 590, 285, 440, 283, "", 14};
inline constexpr TWindowLayoutKeys DxccMultLayout{
    "DxccMult", "", "FontName", "FontSize", "FontColor", 590, 285, 440, 0, "", 0};

inline constexpr int LayoutTop = 30;
inline constexpr int LayoutFontSize = 8;
inline constexpr int LayoutColumnWidth = 33;

struct TColumnLayout {
    bool Visible = true;
    int Width = LayoutColumnWidth;

    bool operator==(const TColumnLayout&) const = default;
};

struct TWindowLayout {
    int Top = LayoutTop;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    int GridWidth = 0;
    std::string FontName;
    int FontSize = LayoutFontSize;
    int FontColor = 0; // a Windows colour: red in the low byte
    std::vector<TColumnLayout> Columns;

    bool operator==(const TWindowLayout&) const = default;
};

TWindowLayout ReadWindowLayout(const TIniFile& ini, const TWindowLayoutKeys& keys);
void WriteWindowLayout(TIniFile& ini, const TWindowLayoutKeys& keys, const TWindowLayout& layout);

// The layout from the profile file; the defaults when it or a key is missing.
TWindowLayout LoadWindowLayout(const std::filesystem::path& profile, const TWindowLayoutKeys& keys);
// Writes the layout into an existing profile file; a missing one is left alone. Returns
// whether the file was written.
bool StoreWindowLayout(const std::filesystem::path& profile, const TWindowLayoutKeys& keys,
                       const TWindowLayout& layout);

} // namespace tarvo
