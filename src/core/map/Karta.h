#pragma once

#include "geo/Locator.h"
#include "logstore/MemTable.h"
#include "map/AdvGrid.h"
#include "map/MapPicture.h"
#include "map/MapScale.h"
#include "platform/Dialogs.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The maps under "Välj karta", in menu order.
enum class MapChoice { Stor, Liten, Europa800x600 };

struct TMapChoiceDef {
    MapChoice Choice;
    std::string_view Caption;
    std::string_view File;
};
inline constexpr TMapChoiceDef MapChoices[] = {
    {MapChoice::Stor, "Stor", "Europa.gif"},
    {MapChoice::Liten, "Liten", "NEuropa.gif"},
    {MapChoice::Europa800x600, "Europa 800x600", "Europa_800x600.gif"},
};
inline constexpr std::string_view StartMap = "NEuropa.gif";

struct TPixel {
    int X = 0;
    int Y = 0;
    bool operator==(const TPixel&) const = default;
};

// What the map tells of the point under the pointer: the four panels of `SB2` and the hint.
struct TMapReadOut {
    std::array<std::string, 4> Panels;
    std::string Hint;
};

class KartaView {
public:
    virtual ~KartaView() = default;
    // The picture was loaded or drawn on: show it at its size.
    virtual void showPicture() = 0;
    // Whether the picture can be seen now: the log's dots are drawn once it can.
    virtual bool pictureSeen() const = 0;
    // The picture's top left in its scroll box.
    virtual void setPicturePos(int left, int top) = 0;
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    virtual void setMapEnabled(bool on) = 0;
    virtual void showReadOut(const TMapReadOut& readOut) = 0;
    virtual void setMapChecked(MapChoice choice) = 0;
};

// The session's fields the map reads: contest, log state, the locator record and the log.
struct TKartaInputs {
    const ContestKindCode& Kind;
    const TLogg& Logg;
    TLocator& Locator;
    const TDataSet& Log;
};

// The map on the tab "Karta": a picture with known edges, the own position, a dot for the
// received locator of every QSO, a graticule on demand and a read-out under the pointer.
//
// A dot is drawn only for a text that is a locator, and an own locator that is not one gets
// no home dot; the read-out writes magnitudes with their hemisphere letter; the graticule
// lies on whole degrees of any map; a load that fails leaves `MapLoaded` false; "Välj
// karta" loads its map once; the drag limits follow the box's size.
class TKarta {
public:
    TKarta(const TKartaInputs& inputs, MapPicture& picture, KartaView& view, TAdvGrid& grid,
           Dialogs& dialogs, std::filesystem::path appFolder);

    // A picture of the folder "Images" and its coordinates; false when the map did not load.
    bool LoadMap(std::string_view fileName);
    // The own position; its centre, when drawn.
    std::optional<TPixel> SetHomeDot();
    // The dot of one received locator; its centre, when drawn.
    std::optional<TPixel> SetDxDot(std::string_view text);
    // The dot of every received locator of the log; while the picture cannot be seen, they
    // wait until it can, drawn then from the log as it is, with the single dots asked for
    // meanwhile after them. Other drawing on the picture draws them first.
    void SetDotsFromLogfile();
    // The picture came into sight.
    void PictureShown();
    // "Rensa": a fresh picture with the home dot and the log's dots; the squares rewritten.
    void Rensa1Click();
    // "Visa rutnätet".
    void Visarutor1Click();
    // "Välj karta".
    void ChooseMap(MapChoice choice);

    void ImageMapMouseDown(int x, int y);
    // Drags the picture while the left button is held; otherwise shows the read-out.
    void ImageMapMouseMove(int x, int y, bool leftHeld);
    // The box around the picture changed size: the drag limits follow it.
    void ClientResized();
    // What the pointer at the pixel shows; none off the locator grid or before a map loaded.
    std::optional<TMapReadOut> ReadOut(int x, int y);
    // The widths of the four panels of `SB2` in a panel of that width.
    static std::array<int, 4> StatusPanelWidths(int panelWidth);

    bool MapLoaded() const { return mapLoaded_; }
    const TMapScale& Scale() const { return scale_; }
    const std::filesystem::path& MapPath() const { return mapPath_; }
    int Left() const { return left_; }
    int Top() const { return top_; }

private:
    bool ReadCoordinates();
    bool DrawsDots() const;
    std::optional<TPixel> DxDotAt(std::string_view text) const;
    void DrawDot(TPixel at);
    void DrawLogDots();
    void DrawWaitingDots();
    void Refresh(std::string_view fileName);

    TKartaInputs s_;
    MapPicture& picture_;
    KartaView& view_;
    TAdvGrid& grid_;
    Dialogs& dialogs_;
    std::filesystem::path appFolder_;
    std::filesystem::path mapPath_;
    TMapScale scale_;
    bool mapLoaded_ = false;
    // The log's generation when its dots were the last thing drawn on the picture.
    std::optional<std::uint64_t> dottedGeneration_;
    bool dotsWaiting_ = false;
    std::vector<TPixel> laterDots_; // asked for while the log's dots wait
    int left_ = 0, top_ = 0;
    int minLeft_ = 0, minTop_ = 0;
    int downX_ = 0, downY_ = 0;
};

} // namespace tarvo
