// Any profile is read into a layout without a crash; every value keeps within its range,
// the skin's name cannot leave "Skins", and the layout written and read again is the same.
#include "layout/LayoutValues.h"
#include "layout/TLayout.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace tarvo;

void Require(bool ok) {
    if (!ok)
        std::abort();
}

bool Within(int value, int low, int high) {
    return value >= low && value <= high;
}

void RequirePlacement(const TPlacement& p) {
    Require(Within(p.Top, -32768, 32767) && Within(p.Left, -32768, 32767));
    Require(Within(p.Width, 1, 32767) && Within(p.Height, 1, 32767));
}

void RequireColumns(const std::vector<TColumnLayout>& columns, std::size_t count) {
    Require(columns.size() == count);
    for (const TColumnLayout& c : columns)
        Require(Within(c.Width, 1, 32767));
}

void RequireFont(const TFontLayout& font) {
    Require(Within(font.Size, 1, 200));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("profile", 0);
    Require(fd >= 0 && ftruncate(fd, 0) == 0 &&
            pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
    const TIniFile profile("/proc/self/fd/" + std::to_string(fd));
    const TLayout l = ReadLayout(profile);

    RequirePlacement(l.Layout.Main);
    for (int pane : {l.Layout.QsoPnlW, l.Layout.QsoPnlH, l.Layout.DBGridH, l.Layout.MastPnlW})
        Require(Within(pane, 1, 32767));
    RequireFont(l.Layout.Memo);
    Require(SafeSkinName(l.Skins.SkinName) == l.Skins.SkinName);
    Require(l.Skins.SkinName.find('/') == std::string::npos &&
            l.Skins.SkinName.find('\\') == std::string::npos &&
            l.Skins.SkinName.find("..") == std::string::npos);
    RequireFont(l.QsoGrid.Font);
    RequireFont(l.MTMaster.Font);
    RequireFont(l.DupeGrid);
    RequireColumns(l.QsoGrid.Columns, QsoGridColumns);
    RequireColumns(l.MTMaster.Columns, MasterGridLayoutColumns);
    RequireColumns(l.ClusGrid, ClusGridColumns);
    for (const TWindowLayout* w : {&l.DxccMult, &l.MultGrid, &l.WkdGrid}) {
        RequirePlacement(w->Place);
        RequireFont(w->Font);
    }
    RequireColumns(l.MultGrid.Columns, 10);
    RequireColumns(l.WkdGrid.Columns, 14);
    RequirePlacement(l.CWMinnen);

    // Written into an empty profile and read from it again: the same layout.
    TIniFile written("");
    WriteLayout(written, l);
    TLayout again = ReadLayout(written);
    // "Skinned" is written as "Skins ON" says.
    again.Skins.Skinned = l.Skins.Skinned;
    Require(again == l);
    return 0;
}
