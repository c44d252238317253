#pragma once

#include "map/AdvGrid.h"
#include "map/Karta.h"

namespace tarvo {

// The grid and the map shown nowhere, in a box of a given size: for tools and benchmarks.
struct NullMapViews final : AdvGridView, KartaView {
    int Width = 0;
    int Height = 0;

    void setBackground(const std::filesystem::path&, int, int) override {}
    void setGridLineWidth(int) override {}
    void cellsChanged() override {}
    void showPicture() override {}
    // The picture is what the tools make: it is drawn at once.
    bool pictureSeen() const override { return true; }
    void setPicturePos(int, int) override {}
    int clientWidth() const override { return Width; }
    int clientHeight() const override { return Height; }
    void setMapEnabled(bool) override {}
    void showReadOut(const TMapReadOut&) override {}
    void setMapChecked(MapChoice) override {}
};

} // namespace tarvo
