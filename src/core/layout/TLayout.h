#pragma once

#include "layout/WindowLayout.h"
#include "platform/IniFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

inline constexpr int QsoGridColumns = 22;
inline constexpr int MasterGridLayoutColumns = 14;
inline constexpr int ClusGridColumns = 8;

// "Layout": the main window, its panes and the worked-stations memos' font.
struct TMainLayout {
    TPlacement Main{5, 5, 798, 560};
    int QsoPnlW = 420;
    int QsoPnlH = 282;
    int DBGridH = 170;
    int MastPnlW = 182;
    TFontLayout Memo{std::string(LayoutFontName), LayoutFontSize, 0};

    bool operator==(const TMainLayout&) const = default;
};

// "Skins": the two menu ticks, the skin's name and whether it was on.
struct TSkins {
    bool SkinOn = false;
    bool SkinOff = true;
    std::string SkinName{"Elegant"};
    bool Skinned = false;

    bool operator==(const TSkins&) const = default;
};

struct TGridLayout {
    TFontLayout Font{std::string(LayoutFontName), LayoutFontSize, 0};
    std::vector<TColumnLayout> Columns;

    bool operator==(const TGridLayout&) const = default;
};

// The position keys of "PRP" ("PTop", "PLeft", "PWidth"); "Index" belongs to the settings.
struct TPropPosition {
    int Top = 0;
    int Left = 500;
    int Width = 205;

    bool operator==(const TPropPosition&) const = default;
};

inline constexpr TPlacement CWMinnenPlacement{550, 5, 600, 93};

// The look of the program as one profile keeps it, one member per section.
struct TLayout {
    TMainLayout Layout;
    TSkins Skins;
    TGridLayout QsoGrid{.Columns = std::vector<TColumnLayout>(QsoGridColumns)};
    TGridLayout MTMaster{.Columns = std::vector<TColumnLayout>(MasterGridLayoutColumns)};
    TFontLayout DupeGrid{std::string(LayoutFontName), LayoutFontSize, 0};
    std::vector<TColumnLayout> ClusGrid = std::vector<TColumnLayout>(ClusGridColumns);
    TWindowLayout DxccMult = DefaultWindowLayout(DxccMultLayout);
    TPlacement CWMinnen = CWMinnenPlacement;
    TWindowLayout MultGrid = DefaultWindowLayout(MultGridLayout);
    TWindowLayout WkdGrid = DefaultWindowLayout(WkdGridLayout);
    TPropPosition PRP;

    bool operator==(const TLayout&) const = default;
};

// One section into the record (an unknown name changes nothing): missing or unusable
// values give the defaults.
void ReadLayoutSection(const TIniFile& ini, std::string_view section, TLayout& layout);
// One section from the record, key by key into the file's lines; the caller writes the
// file once.
void WriteLayoutSection(TIniFile& ini, std::string_view section, const TLayout& layout);

// Every section, in the order they stand in a new profile.
TLayout ReadLayout(const TIniFile& ini);
void WriteLayout(TIniFile& ini, const TLayout& layout);

} // namespace tarvo
