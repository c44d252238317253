/*
 * Reads and writes the whole TLayout from the ini file through a table of sections, each with its
 * own read and write function. ReadLayout and WriteLayout walk every section in table order. The
 * single-section functions find a section by case-insensitive name and do nothing for an unknown
 * one. Reads fall back to the values of a default-constructed TLayout kept in Defaults, so a
 * missing or out-of-range key keeps the default. The main window's keys come from a second table
 * whose entries point either into TMainLayout or into its Main placement.
 */
#include "layout/TLayout.h"

#include "layout/LayoutValues.h"

#include <strings.h>

namespace tarvo {

namespace {

using K = LayoutKind;
// Built once; every read takes its fallback values from here.
const TLayout Defaults{};

// Exactly one of Value and Place is set in each entry; MainValue chooses by whether Value is null.
struct MainKey {
    const char* Key;
    int TMainLayout::*Value; // on the record's main layout
    int TPlacement::*Place;  // or on the main window's placement
    LayoutKind Kind;
};

constexpr MainKey MainKeys[] = {
    {"frmMainT", nullptr, &TPlacement::Top, K::Position},
    {"frmMainL", nullptr, &TPlacement::Left, K::Position},
    {"frmMainW", nullptr, &TPlacement::Width, K::Size},
    {"frmMainH", nullptr, &TPlacement::Height, K::Size},
    {"QsoPnlW", &TMainLayout::QsoPnlW, nullptr, K::Size},
    {"QsoPnlH", &TMainLayout::QsoPnlH, nullptr, K::Size},
    {"DBGridH", &TMainLayout::DBGridH, nullptr, K::Size},
    {"MastPnlW", &TMainLayout::MastPnlW, nullptr, K::Size},
};

constexpr TFontKeys MemoFont{"WMFontName", "WMFontSize", "WMFontColor"};

// The reference overload lets ReadMain assign through the same choice of member.
int& MainValue(TMainLayout& l, const MainKey& k) {
    return k.Value != nullptr ? l.*k.Value : l.Main.*k.Place;
}

int MainValue(const TMainLayout& l, const MainKey& k) {
    return k.Value != nullptr ? l.*k.Value : l.Main.*k.Place;
}

// Each key falls back to the same member of Defaults.Layout when it is missing or out of its
// kind's range.
void ReadMain(const TIniFile& ini, std::string_view s, TLayout& l) {
    for (const MainKey& k : MainKeys)
        MainValue(l.Layout, k) =
            ReadLayoutValue(ini, s, k.Key, k.Kind, MainValue(Defaults.Layout, k));
    l.Layout.Memo = ReadFontLayout(ini, s, MemoFont);
}

// Values are written as they stand, without the range check used when reading.
void WriteMain(TIniFile& ini, std::string_view s, const TLayout& l) {
    for (const MainKey& k : MainKeys)
        ini.WriteInteger(s, k.Key, MainValue(l.Layout, k));
    WriteFontLayout(ini, s, MemoFont, l.Layout.Memo);
}

// SkinName goes through SafeSkinName, so a stored name with a path separator or ".." reads back as
// DefaultSkinName.
void ReadSkins(const TIniFile& ini, std::string_view s, TLayout& l) {
    const TSkins& d = Defaults.Skins;
    l.Skins.SkinOn = ReadLayoutFlag(ini, s, "SkinOn", d.SkinOn);
    l.Skins.SkinOff = ReadLayoutFlag(ini, s, "SkinOff", d.SkinOff);
    l.Skins.SkinName = SafeSkinName(ini.ReadString(s, "SkinName", d.SkinName));
    l.Skins.Skinned = ReadLayoutFlag(ini, s, "Skinned", d.Skinned);
}

void WriteSkins(TIniFile& ini, std::string_view s, const TLayout& l) {
    ini.WriteBool(s, "SkinOn", l.Skins.SkinOn);
    ini.WriteBool(s, "SkinOff", l.Skins.SkinOff);
    ini.WriteString(s, "SkinName", l.Skins.SkinName);
    // "Skinned" is what "Skins ON" says when the profile is saved.
    ini.WriteBool(s, "Skinned", l.Skins.SkinOn);
}

// Reads the font first, then the given number of columns, from the same section.
TGridLayout ReadGrid(const TIniFile& ini, std::string_view s, int columns) {
    return {ReadFontLayout(ini, s, {}), ReadColumns(ini, s, columns)};
}

void WriteGrid(TIniFile& ini, std::string_view s, const TGridLayout& grid) {
    WriteFontLayout(ini, s, {}, grid.Font);
    WriteColumns(ini, s, grid.Columns);
}

// PropKeys, PropValues and PropKinds are parallel: index i pairs a key with its member and its
// kind.
constexpr std::string_view PropKeys[] = {"PTop", "PLeft", "PWidth"};
constexpr int TPropPosition::*PropValues[] = {&TPropPosition::Top, &TPropPosition::Left,
                                              &TPropPosition::Width};
constexpr LayoutKind PropKinds[] = {K::Position, K::Position, K::Size};

// Read and Write receive the table's own Name, so the ini section keeps this spelling even when a
// caller's name differs in case.
struct Section {
    std::string_view Name;
    void (*Read)(const TIniFile&, std::string_view, TLayout&);
    void (*Write)(TIniFile&, std::string_view, const TLayout&);
};

// The table order is the order in which ReadLayout and WriteLayout visit the sections.
constexpr Section Sections[] = {
    {"Layout", ReadMain, WriteMain},
    {"Skins", ReadSkins, WriteSkins},
    {"QsoGrid",
     [](const TIniFile& ini, std::string_view s, TLayout& l) {
         l.QsoGrid = ReadGrid(ini, s, QsoGridColumns);
     },
     [](TIniFile& ini, std::string_view s, const TLayout& l) { WriteGrid(ini, s, l.QsoGrid); }},
    {"MTMaster",
     [](const TIniFile& ini, std::string_view s, TLayout& l) {
         l.MTMaster = ReadGrid(ini, s, MasterGridLayoutColumns);
     },
     [](TIniFile& ini, std::string_view s, const TLayout& l) { WriteGrid(ini, s, l.MTMaster); }},
    {"DupeGrid",
     [](const TIniFile& ini, std::string_view s, TLayout& l) {
         l.DupeGrid = ReadFontLayout(ini, s, {});
     },
     [](TIniFile& ini, std::string_view s, const TLayout& l) {
         WriteFontLayout(ini, s, {}, l.DupeGrid);
     }},
    {"ClusGrid",
     [](const TIniFile& ini, std::string_view s, TLayout& l) {
         l.ClusGrid = ReadColumns(ini, s, ClusGridColumns);
     },
     [](TIniFile& ini, std::string_view s, const TLayout& l) { WriteColumns(ini, s, l.ClusGrid); }},
    {"DxccMult",
     [](const TIniFile& ini, std::string_view, TLayout& l) {
         // This section ignores the section name passed in; DxccMultLayout says where the values
         // are read and written.
         l.DxccMult = ReadWindowLayout(ini, DxccMultLayout);
     },
     [](TIniFile& ini, std::string_view, const TLayout& l) {
         WriteWindowLayout(ini, DxccMultLayout, l.DxccMult);
     }},
    {"CWMinnen",
     [](const TIniFile& ini, std::string_view s, TLayout& l) {
         // Falls back to the placement in Defaults.CWMinnen.
         l.CWMinnen = ReadPlacement(ini, s, Defaults.CWMinnen);
     },
     [](TIniFile& ini, std::string_view s, const TLayout& l) {
         WritePlacement(ini, s, l.CWMinnen);
     }},
    {"MultGrid",
     [](const TIniFile& ini, std::string_view, TLayout& l) {
         l.MultGrid = ReadWindowLayout(ini, MultGridLayout);
     },
     [](TIniFile& ini, std::string_view, const TLayout& l) {
         WriteWindowLayout(ini, MultGridLayout, l.MultGrid);
     }},
    {"WkdGrid",
     [](const TIniFile& ini, std::string_view, TLayout& l) {
         l.WkdGrid = ReadWindowLayout(ini, WkdGridLayout);
     },
     [](TIniFile& ini, std::string_view, const TLayout& l) {
         WriteWindowLayout(ini, WkdGridLayout, l.WkdGrid);
     }},
    {"PRP",
     [](const TIniFile& ini, std::string_view s, TLayout& l) {
         // Each PRP value is checked against its kind, with its member of Defaults.PRP as the
         // fallback.
         for (std::size_t i = 0; i < std::size(PropKeys); ++i)
             l.PRP.*PropValues[i] =
                 ReadLayoutValue(ini, s, PropKeys[i], PropKinds[i], Defaults.PRP.*PropValues[i]);
     },
     [](TIniFile& ini, std::string_view s, const TLayout& l) {
         for (std::size_t i = 0; i < std::size(PropKeys); ++i)
             ini.WriteInteger(s, PropKeys[i], l.PRP.*PropValues[i]);
     }},
};

// The lengths are compared first, so strncasecmp checks whole names: "layout" finds "Layout",
// "Lay" finds nothing. Returns null for an unknown name.
const Section* FindSection(std::string_view name) {
    for (const Section& s : Sections)
        if (s.Name.size() == name.size() &&
            strncasecmp(s.Name.data(), name.data(), name.size()) == 0)
            return &s;
    return nullptr;
}

} // namespace

// An unknown section name leaves the layout unchanged.
void ReadLayoutSection(const TIniFile& ini, std::string_view section, TLayout& layout) {
    if (const Section* s = FindSection(section))
        s->Read(ini, s->Name, layout);
}

void WriteLayoutSection(TIniFile& ini, std::string_view section, const TLayout& layout) {
    if (const Section* s = FindSection(section))
        s->Write(ini, s->Name, layout);
}

// Starts from a default TLayout, and each section overwrites only its own part.
TLayout ReadLayout(const TIniFile& ini) {
    TLayout layout;
    for (const Section& s : Sections)
        s.Read(ini, s.Name, layout);
    return layout;
}

// Every section is written, in table order.
void WriteLayout(TIniFile& ini, const TLayout& layout) {
    for (const Section& s : Sections)
        s.Write(ini, s.Name, layout);
}

} // namespace tarvo
