/*
 * Checks how the window and grid layout is read from and written to a profile INI file. A profile
 * without layout reads as TLayout's defaults and writes them as known key values. Every member
 * round-trips through its own key, and rewriting what was read leaves the file as it was. Values
 * that are not whole numbers in range fall back to each key's default. Profile writes each test
 * profile as CP1252 and opens it as a TIniFile.
 */
#include "layout/LayoutValues.h"
#include "layout/TLayout.h"

#include "support/TestFolder.h"
#include "text/Cp1252.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

using test::TestFolder;

// Each call overwrites the same layout.pro, so a test is done with one profile before it makes the
// next.
TIniFile Profile(const std::string& text) {
    const std::filesystem::path folder = TestFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "layout.pro";
    // Binary mode keeps the CRLF line ends exactly as given.
    std::ofstream(file, std::ios::binary) << Utf8ToCp1252(text);
    return TIniFile(file);
}

TEST(LayoutTest, AProfileWithoutLayoutGivesEveryDefault) {
    TIniFile ini = Profile("[User]\r\nCall=SM5XYZ\r\n");
    const TLayout l = ReadLayout(ini);
    // A profile with no layout sections must read as a default-built TLayout, member for member.
    EXPECT_EQ(l, TLayout{});
    // What the defaults are, key by key, as a new profile gets them.
    WriteLayout(ini, l);
    // A sample of the keys a fresh profile gets, one or more from each section.
    const std::tuple<const char*, const char*, const char*> keys[] = {
        {"Layout", "frmMainT", "5"},
        {"Layout", "frmMainL", "5"},
        {"Layout", "frmMainW", "798"},
        {"Layout", "frmMainH", "560"},
        {"Layout", "QsoPnlW", "420"},
        {"Layout", "QsoPnlH", "282"},
        {"Layout", "DBGridH", "170"},
        {"Layout", "MastPnlW", "182"},
        {"Layout", "WMFontName", "Verdana"},
        {"Layout", "WMFontSize", "8"},
        {"Layout", "WMFontColor", "0"},
        {"Skins", "SkinOn", "0"},
        {"Skins", "SkinOff", "1"},
        {"Skins", "SkinName", "Elegant"},
        {"Skins", "Skinned", "0"},
        {"QsoGrid", "FontName", "Verdana"},
        {"QsoGrid", "FontSize", "8"},
        {"QsoGrid", "FontColor", "0"},
        {"QsoGrid", "Col0V", "1"},
        {"QsoGrid", "Col21W", "33"},
        {"MTMaster", "Col13W", "33"},
        {"MTMaster", "FontName", "Verdana"},
        {"DupeGrid", "FontName", "Verdana"},
        {"DupeGrid", "FontSize", "8"},
        {"ClusGrid", "Col7V", "1"},
        {"ClusGrid", "Col7W", "33"},
        {"DxccMult", "Top", "30"},
        {"DxccMult", "Left", "590"},
        {"DxccMult", "Width", "285"},
        {"DxccMult", "Height", "440"},
        {"DxccMult", "FontSize", "8"},
        {"CWMinnen", "Top", "550"},
        {"CWMinnen", "Left", "5"},
        {"CWMinnen", "Width", "600"},
        {"CWMinnen", "Height", "93"},
        {"MultGrid", "Top", "30"},
        {"MultGrid", "Left", "500"},
        {"MultGrid", "Width", "175"},
        {"MultGrid", "Height", "400"},
        {"MultGrid", "GrWidth", "173"},
        {"MultGrid", "FontName", "Verdana"},
        {"MultGrid", "Col9W", "33"},
        {"WkdGrid", "Left", "590"},
        {"WkdGrid", "WsWidth", "283"},
        {"WkdGrid", "WsFontSize", "8"},
        {"WkdGrid", "Col13V", "1"},
        {"PRP", "PTop", "0"},
        {"PRP", "PLeft", "500"},
        {"PRP", "PWidth", "205"},
    };
    for (const auto& [section, key, value] : keys)
        EXPECT_EQ(ini.ReadString(section, key, "(none)"), value) << section << "/" << key;
    // No default name: none written, and the column lists end where the grids do.
    EXPECT_FALSE(ini.ValueExists("DxccMult", "FontName"));
    EXPECT_FALSE(ini.ValueExists("WkdGrid", "WsFontName"));
    EXPECT_FALSE(ini.ValueExists("QsoGrid", "Col22V"));
    EXPECT_FALSE(ini.ValueExists("MultGrid", "Col10W"));
    // Writing the layout leaves the User section alone.
    EXPECT_EQ(ini.ReadString("User", "Call", ""), "SM5XYZ");
}

// Every value away from its default, so a key read into the wrong member shows.
TLayout EveryValueChanged() {
    TLayout l;
    // Negative positions and a font colour near the lowest int show that signs and the full int
    // range survive the round trip.
    l.Layout = {{-20, -1700, 1200, 900}, 401, 250, 300, 190, {"DejaVu Sans", 11, -2147483640}};
    l.Skins = {true, false, "Mörk", true};
    int n = 40;
    // n rises for every column, so no two columns anywhere share a width. Visibility follows n's
    // remainder, so a column read into its neighbour's place shows up in either member.
    for (auto* grid : {&l.QsoGrid, &l.MTMaster})
        for (TColumnLayout& c : grid->Columns)
            c = {n % 3 != 0, n++};
    l.QsoGrid.Font = {"Liberation Mono", 12, 255};
    l.MTMaster.Font = {"Monaco", 9, 65280};
    l.DupeGrid = {"Courier New", 7, -16777208};
    for (TColumnLayout& c : l.ClusGrid)
        c = {n % 2 == 0, n++};
    for (auto* w : {&l.DxccMult, &l.MultGrid, &l.WkdGrid}) {
        w->Place = {n, -n, n + 1, n + 2};
        w->Font = {"Noto Sans " + std::to_string(n), 10, n};
        for (TColumnLayout& c : w->Columns)
            c = {n % 2 == 1, n++};
        ++n;
    }
    l.MultGrid.GridWidth = 150;
    l.WkdGrid.GridWidth = 260;
    l.CWMinnen = {700, 12, 640, 99};
    l.PRP = {-5, 33, 250};
    return l;
}

TEST(LayoutTest, EveryKeyRoundTripsAndAWriteOfWhatWasReadChangesNoByte) {
    TIniFile ini = Profile("; kept\r\n[User]\r\nCall=SM5XYZ\r\n");
    const TLayout changed = EveryValueChanged();
    WriteLayout(ini, changed);
    // An empty result means the file was saved.
    ASSERT_EQ(ini.UpdateFile(), "");

    // Reopening from the path makes the read check what reached the disk, not what is held in
    // memory.
    TIniFile again(ini.Path());
    EXPECT_EQ(ReadLayout(again), changed);
    for (std::string_view section :
         {"Layout", "Skins", "QsoGrid", "MTMaster", "DupeGrid", "ClusGrid", "DxccMult", "CWMinnen",
          "MultGrid", "WkdGrid", "PRP"}) {
        // Each section is read into a fresh layout and written back on its own. Unchanged then
        // shows that every key, the comment line and the User section kept their text.
        TLayout one;
        ReadLayoutSection(again, section, one);
        WriteLayoutSection(again, section, one);
    }
    EXPECT_TRUE(again.Unchanged());
    EXPECT_EQ(again.ReadString("User", "Call", ""), "SM5XYZ");
}

TEST(LayoutTest, SkinnedIsWrittenAsSkinsOnSays) {
    TIniFile ini = Profile("");
    TLayout l;
    // The Skinned member is false, yet the written Skinned key follows SkinOn.
    l.Skins = {true, false, "Elegant", false};
    WriteLayoutSection(ini, "Skins", l);
    EXPECT_EQ(ini.ReadString("Skins", "Skinned", ""), "1");
}

struct BadValue {
    const char* section;
    const char* key;
    const char* text;
    int expected;
};

// Maps only the section and key pairs used in the cases below to their members. Any other key
// falls through to the last member of its section.
int Value(const TLayout& l, std::string_view section, std::string_view key) {
    if (section == "Layout") {
        if (key == "frmMainT")
            return l.Layout.Main.Top;
        if (key == "frmMainW")
            return l.Layout.Main.Width;
        if (key == "DBGridH")
            return l.Layout.DBGridH;
        if (key == "WMFontSize")
            return l.Layout.Memo.Size;
        return l.Layout.Memo.Color;
    }
    if (section == "Skins")
        return key == "SkinOn" ? l.Skins.SkinOn : l.Skins.SkinOff;
    if (section == "QsoGrid")
        return key == "Col3V" ? l.QsoGrid.Columns[3].Visible : l.QsoGrid.Columns[3].Width;
    if (section == "MultGrid")
        return key == "GrWidth" ? l.MultGrid.GridWidth : l.MultGrid.Font.Size;
    if (section == "CWMinnen")
        return l.CWMinnen.Left;
    return l.PRP.Width;
}

TEST(LayoutTest, ValuesThatAreNoWholeNumberInRangeGiveTheDefault) {
    // Hex, trailing letters, exponents, a plus sign and empty text give the default, while spaces
    // around a number are accepted. Ranges differ by key: frmMainW takes 1..32767, WMFontSize
    // takes 1..200, frmMainT reaches down to -32768, and WMFontColor takes the full int range. For
    // booleans, 5 reads as 1 against a default of 0.
    const BadValue cases[] = {
        {"Layout", "frmMainT", "0x10", 5},
        {"Layout", "frmMainT", "12abc", 5},
        {"Layout", "frmMainT", "-32768", -32768},
        {"Layout", "frmMainT", "-32769", 5},
        {"Layout", "frmMainT", "1e3", 5},
        {"Layout", "frmMainT", " 40 ", 40},
        {"Layout", "frmMainT", "+40", 5},
        {"Layout", "frmMainT", "", 5},
        {"Layout", "frmMainW", "0", 798},
        {"Layout", "frmMainW", "32767", 32767},
        {"Layout", "frmMainW", "32768", 798},
        {"Layout", "frmMainW", "-798", 798},
        {"Layout", "DBGridH", "99999999999", 170},
        {"Layout", "WMFontSize", "200", 200},
        {"Layout", "WMFontSize", "201", 8},
        {"Layout", "WMFontSize", "0", 8},
        {"Layout", "WMFontColor", "-2147483648", -2147483648},
        {"Layout", "WMFontColor", "2147483648", 0},
        {"Layout", "WMFontColor", "$FF", 0},
        {"Layout", "WMFontColor", "0x0000FF", 0},
        {"Skins", "SkinOn", "5", 1},
        {"Skins", "SkinOn", "yes", 0},
        {"Skins", "SkinOff", "0x0", 1},
        {"Skins", "SkinOff", "-1", 1},
        {"QsoGrid", "Col3V", "true", 1},
        {"QsoGrid", "Col3V", "0", 0},
        {"QsoGrid", "Col3W", "0", 33},
        {"QsoGrid", "Col3W", "12.5", 33},
        {"MultGrid", "GrWidth", "-173", 173},
        {"MultGrid", "FontSize", "300", 8},
        {"CWMinnen", "Left", "40000", 5},
        {"PRP", "PWidth", "0x20", 205},
    };
    for (const BadValue& c : cases) {
        // Each case puts one key alone in its section, so every other member keeps its default.
        const TIniFile ini =
            Profile("[" + std::string(c.section) + "]\r\n" + c.key + "=" + c.text + "\r\n");
        EXPECT_EQ(Value(ReadLayout(ini), c.section, c.key), c.expected)
            << c.section << "/" << c.key << "=" << c.text;
    }
}

TEST(LayoutTest, ABooleanReadAsTrueIsWrittenAsOne) {
    // 7 reads as true, and the write turns it into 1.
    TIniFile ini = Profile("[QsoGrid]\r\nCol0V=7\r\n");
    WriteLayout(ini, ReadLayout(ini));
    EXPECT_EQ(ini.ReadString("QsoGrid", "Col0V", ""), "1");
}

TEST(LayoutTest, ASkinNameThatCouldLeadOutOfSkinsIsElegant) {
    // Empty or blank names, any slash or backslash, and any ".." anywhere in a name give Elegant.
    // A single dot and non-ASCII letters are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"Mörk", "Mörk"},    {"", "Elegant"},     {"   ", "Elegant"},
        {"../x", "Elegant"}, {"a/b", "Elegant"},  {"a\\b", "Elegant"},
        {"..", "Elegant"},   {"x..y", "Elegant"}, {"Blå.Natt", "Blå.Natt"},
    };
    for (const auto& [stored, used] : cases) {
        // SafeSkinName alone and ReadLayout must agree on every name.
        EXPECT_EQ(SafeSkinName(stored), used) << stored;
        const TIniFile ini = Profile(std::string("[Skins]\r\nSkinName=") + stored + "\r\n");
        EXPECT_EQ(ReadLayout(ini).Skins.SkinName, used);
    }
}

} // namespace
} // namespace tarvo
