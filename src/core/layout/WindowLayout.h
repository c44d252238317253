#pragma once

#include "platform/IniFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

inline constexpr int LayoutFontSize = 8;
inline constexpr int LayoutColumnWidth = 33;
inline constexpr std::string_view LayoutFontName = "Verdana";

// A grid column: "Col<n>V" (shown) and "Col<n>W" (width in pixels).
struct TColumnLayout {
    bool Visible = true;
    int Width = LayoutColumnWidth;

    bool operator==(const TColumnLayout&) const = default;
};

// A font as kept: an empty name leaves the control's own font; the colour is a Windows
// colour value (red in the low byte; negative for a system colour).
struct TFontLayout {
    std::string Name;
    int Size = LayoutFontSize;
    int Color = 0;

    bool operator==(const TFontLayout&) const = default;
};

struct TPlacement {
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const TPlacement&) const = default;
};

// The keys of one font; `Default` empty: no default name, and none written while empty.
struct TFontKeys {
    std::string_view Name = "FontName";
    std::string_view Size = "FontSize";
    std::string_view Color = "FontColor";
    std::string_view Default = LayoutFontName;
};

TFontLayout ReadFontLayout(const TIniFile& ini, std::string_view section, const TFontKeys& keys);
void WriteFontLayout(TIniFile& ini, std::string_view section, const TFontKeys& keys,
                     const TFontLayout& font);

// `count` column pairs from "Col0V"/"Col0W" on.
std::vector<TColumnLayout> ReadColumns(const TIniFile& ini, std::string_view section, int count);
void WriteColumns(TIniFile& ini, std::string_view section,
                  const std::vector<TColumnLayout>& columns);

// "Top", "Left", "Width", "Height".
TPlacement ReadPlacement(const TIniFile& ini, std::string_view section, const TPlacement& fallback);
void WritePlacement(TIniFile& ini, std::string_view section, const TPlacement& placement);

// Where a tool window keeps its layout in the profile, and the defaults of its keys.
struct TWindowLayoutKeys {
    std::string_view Section;
    std::string_view GridWidthKey; // empty: not kept
    TFontKeys Font;
    TPlacement Place;
    int GridWidth;
    int Columns; // "Col<n>V" and "Col<n>W" for n below this
};

inline constexpr TWindowLayoutKeys MultGridLayout{"MultGrid",          "GrWidth", {},
                                                  {30, 500, 175, 400}, 173,       10};
inline constexpr TWindowLayoutKeys WkdGridLayout{
    "WkdGrid",           "WsWidth", {"WsFontName", "WsFontSize", "WsFontColor", ""},
    {30, 590, 285, 440}, 283,       14};
inline constexpr TWindowLayoutKeys DxccMultLayout{
    "DxccMult", "", {"FontName", "FontSize", "FontColor", ""}, {30, 590, 285, 440}, 0, 0};

struct TWindowLayout {
    TPlacement Place;
    int GridWidth = 0;
    TFontLayout Font;
    std::vector<TColumnLayout> Columns;

    bool operator==(const TWindowLayout&) const = default;
};

// What a profile without the section gives.
TWindowLayout DefaultWindowLayout(const TWindowLayoutKeys& keys);
TWindowLayout ReadWindowLayout(const TIniFile& ini, const TWindowLayoutKeys& keys);
void WriteWindowLayout(TIniFile& ini, const TWindowLayoutKeys& keys, const TWindowLayout& layout);
// Writes the layout into an existing profile file, in one write; a missing one is left
// alone. Returns whether the file was written.
bool StoreWindowLayout(const std::filesystem::path& profile, const TWindowLayoutKeys& keys,
                       const TWindowLayout& layout);

} // namespace tarvo
