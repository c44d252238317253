#include "map/Karta.h"

#include "platform/IniFile.h"
#include "scoring/RowValues.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

constexpr TRgb HomeDotColor = 0xFFFF00;
constexpr TRgb HomeTextColor = 0xFF0000;
constexpr TRgb DxDotColor = 0xFF0000;
// How far a received locator's dot reaches from its centre.
constexpr int DotReach = 3;
constexpr std::string_view DefaultHome = "JP80RL";
constexpr std::string_view Line = "\n\r";

// The picture's format follows its name.
std::string_view FormatOf(const fs::path& file) {
    const std::string name = [&] {
        std::string s = file.filename().string();
        std::ranges::transform(s, s.begin(), [](unsigned char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c);
        });
        return s;
    }();
    if (Contains(name, "jpg"))
        return "JPEG";
    if (Contains(name, "gif"))
        return "GIF";
    if (Contains(name, "bmp"))
        return "BMP";
    return {};
}

struct TEdgeKey {
    std::string_view Key;
    double TMapEdges::*Edge;
};
constexpr TEdgeKey EdgeKeys[] = {
    {"NLatitude", &TMapEdges::NLatitude},
    {"WLongitude", &TMapEdges::WLongitude},
    {"SLatitude", &TMapEdges::SLatitude},
    {"ELongitude", &TMapEdges::ELongitude},
};

std::string CeilText(double value) {
    return std::to_string(static_cast<long>(std::ceil(value)));
}

} // namespace

TKarta::TKarta(const TKartaInputs& inputs, MapPicture& picture, KartaView& view, TAdvGrid& grid,
               Dialogs& dialogs, fs::path appFolder)
    : s_(inputs), picture_(picture), view_(view), grid_(grid), dialogs_(dialogs),
      appFolder_(std::move(appFolder)) {}

bool TKarta::LoadMap(std::string_view fileName) {
    mapLoaded_ = false;
    dottedGeneration_.reset();
    dotsWaiting_ = false;
    laterDots_.clear();
    mapPath_ = appFolder_ / "Images" / fs::path(fileName);
    const std::string failed = picture_.Load(mapPath_, FormatOf(mapPath_));
    if (!failed.empty()) {
        std::error_code ec;
        dialogs_.message(fs::exists(mapPath_, ec)
                             ? "Kartbilden kunde inte läsas: " + mapPath_.string() + "\r\n" + failed
                             : "Cannot open file " + mapPath_.string(),
                         DlgKind::Warning, DlgButtons::Ok);
        view_.setMapEnabled(false);
        return false;
    }
    left_ = top_ = 0;
    view_.setPicturePos(0, 0);
    ClientResized();
    mapLoaded_ = ReadCoordinates();
    view_.setMapEnabled(mapLoaded_);
    view_.showPicture();
    return mapLoaded_;
}

bool TKarta::ReadCoordinates() {
    fs::path coordinates = mapPath_;
    coordinates.replace_extension(".ini");
    std::error_code ec;
    if (!fs::exists(coordinates, ec)) {
        dialogs_.message("Cannot open file " + coordinates.string(), DlgKind::Warning,
                         DlgButtons::Ok);
    } else {
        const TIniFile ini(coordinates);
        if (!ini.Readable()) {
            dialogs_.message("Det gick inte att läsa kordinater på " + mapPath_.string(),
                             DlgKind::Information, DlgButtons::Ok);
            return false;
        }
        for (const TEdgeKey& e : EdgeKeys) {
            const std::optional<double> value =
                ParseDecimal(ini.ReadString("Coordinates", e.Key, ""), ".,");
            if (value && std::isfinite(*value))
                scale_.Edges.*e.Edge = *value;
        }
    }
    scale_.W = picture_.Width();
    scale_.H = picture_.Height();
    const auto usable = [](double span) { return span != 0 && std::isfinite(span); };
    if (!usable(scale_.LatSpan()) || !usable(scale_.LonSpan()) || scale_.W <= 0 || scale_.H <= 0) {
        dialogs_.message("Fel vid sättning av data på kartan\n\r"
                         "Förmodligen ett värdefel på kartans INI-fil",
                         DlgKind::Information, DlgButtons::Ok);
        return false;
    }
    return true;
}

std::optional<TPixel> TKarta::SetHomeDot() {
    std::string& my = s_.Locator.MyLoc;
    if (TrimView(my).empty())
        my = DefaultHome;
    if (!mapLoaded_ || !IsValidLocator(my))
        return std::nullopt;
    DrawWaitingDots();
    const std::string loc = AsciiUpper(my);
    const TPixel at{scale_.LonToX(LocToLon(loc)), scale_.LatToY(LocToLat(loc))};
    dottedGeneration_.reset();
    picture_.Ellipse(at.X - 4, at.Y - 4, at.X + 4, at.Y + 4, HomeDotColor);
    picture_.TextOut(at.X - 15, at.Y - 10, my, HomeTextColor);
    view_.showPicture();
    return at;
}

std::optional<TPixel> TKarta::DxDotAt(std::string_view text) const {
    if (s_.Kind == ckJultest || s_.Kind == ckNRAU || !mapLoaded_)
        return std::nullopt;
    const std::string_view trimmed = TrimView(text);
    if (!IsValidLocator(trimmed))
        return std::nullopt;
    std::array<char, 6> upper{};
    std::ranges::transform(trimmed.substr(0, upper.size()), upper.begin(),
                           [](char c) { return AsciiUpper(c); });
    const std::string_view loc(upper.data(), upper.size());
    return TPixel{scale_.LonToX(LocToLon(loc)), scale_.LatToY(LocToLat(loc))};
}

void TKarta::DrawDot(TPixel at) {
    dottedGeneration_.reset();
    picture_.Ellipse(at.X - DotReach, at.Y - DotReach, at.X + DotReach, at.Y + DotReach,
                     DxDotColor);
}

std::optional<TPixel> TKarta::SetDxDot(std::string_view text) {
    const std::optional<TPixel> at = DxDotAt(text);
    if (at && dotsWaiting_) {
        laterDots_.push_back(*at);
    } else if (at) {
        DrawDot(*at);
        view_.showPicture();
    }
    return at;
}

bool TKarta::DrawsDots() const {
    return s_.Kind != ckJultest && s_.Kind != ckSAC && s_.Kind != ckNRAU;
}

void TKarta::SetDotsFromLogfile() {
    if (!DrawsDots() || !s_.Log.Active())
        return;
    if (!view_.pictureSeen()) {
        dotsWaiting_ = true;
        return;
    }
    DrawLogDots();
    view_.showPicture();
}

void TKarta::PictureShown() {
    if (!dotsWaiting_)
        return;
    DrawWaitingDots();
    view_.showPicture();
}

void TKarta::DrawWaitingDots() {
    if (!std::exchange(dotsWaiting_, false))
        return;
    if (DrawsDots() && s_.Log.Active())
        DrawLogDots();
    for (const TPixel at : std::exchange(laterDots_, {}))
        DrawDot(at);
}

// A dot stamped again later covers exactly the same pixels, so only the last stamp on each
// pixel is drawn, and nothing at all when the picture already ends with these dots: opening
// a log draws them both from "Rensa" and after counting the score.
void TKarta::DrawLogDots() {
    const int msgRe = s_.Log.FieldIndex("MsgRe");
    if (msgRe < 0 || dottedGeneration_ == s_.Log.Generation())
        return;
    // Centres are marked in a bitmap of the picture and the margin a dot reaches over; a
    // dot wholly beside the picture draws nothing.
    const int width = picture_.Width() + 2 * DotReach;
    const int height = picture_.Height() + 2 * DotReach;
    std::vector<bool> drawn(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<TPixel> dots;
    for (int r = s_.Log.RecordCount() - 1; r >= 0; --r) {
        const std::optional<TPixel> at =
            DxDotAt(TextOf(s_.Log.RowAt(r)->Values[static_cast<std::size_t>(msgRe)]));
        if (!at)
            continue;
        const long long x = static_cast<long long>(at->X) + DotReach;
        const long long y = static_cast<long long>(at->Y) + DotReach;
        if (x < 0 || y < 0 || x >= width || y >= height)
            continue;
        const auto bit = static_cast<std::size_t>(y * width + x);
        if (!drawn[bit]) {
            drawn[bit] = true;
            dots.push_back(*at);
        }
    }
    std::for_each(dots.rbegin(), dots.rend(), [this](TPixel at) { DrawDot(at); });
    dottedGeneration_ = s_.Log.Generation();
}

void TKarta::Refresh(std::string_view fileName) {
    LoadMap(fileName);
    SetHomeDot();
    if (s_.Logg.LogOpen)
        SetDotsFromLogfile();
    grid_.SkrivRutor();
}

void TKarta::Rensa1Click() {
    if (!DrawsDots())
        return;
    Refresh(mapPath_.empty() ? std::string(StartMap) : mapPath_.filename().string());
}

void TKarta::ChooseMap(MapChoice choice) {
    view_.setMapChecked(choice);
    const auto def = std::ranges::find(MapChoices, choice, &TMapChoiceDef::Choice);
    // "Rensa" loads the map itself; where it does nothing the map is only loaded.
    if (DrawsDots())
        Refresh(def->File);
    else
        LoadMap(def->File);
}

void TKarta::Visarutor1Click() {
    if (!mapLoaded_)
        return;
    DrawWaitingDots();
    dottedGeneration_.reset();
    const TMapEdges& e = scale_.Edges;
    // Whole degrees of the globe only: edges far beyond it draw no endless lines.
    const auto [west, east] = std::minmax(e.WLongitude, e.ELongitude);
    for (double k = std::ceil(std::max(west, -180.0)); k <= std::floor(std::min(east, 180.0));
         ++k) {
        const int x = scale_.LonToX(k);
        picture_.Line(x, 0, x, scale_.H);
    }
    const auto [south, north] = std::minmax(e.SLatitude, e.NLatitude);
    for (double k = std::ceil(std::max(south, -90.0)); k <= std::floor(std::min(north, 90.0));
         ++k) {
        const int y = scale_.LatToY(k);
        picture_.Line(0, y, scale_.W, y);
    }
    view_.showPicture();
}

void TKarta::ClientResized() {
    minLeft_ = std::min(0, view_.clientWidth() - picture_.Width());
    minTop_ = std::min(0, view_.clientHeight() - picture_.Height());
}

void TKarta::ImageMapMouseDown(int x, int y) {
    downX_ = x;
    downY_ = y;
}

void TKarta::ImageMapMouseMove(int x, int y, bool leftHeld) {
    if (!mapLoaded_)
        return;
    if (!leftHeld) {
        if (const std::optional<TMapReadOut> readOut = ReadOut(x, y))
            view_.showReadOut(*readOut);
        return;
    }
    // In wide integers: a pointer far outside must not overflow.
    const long long left = static_cast<long long>(x) + left_ - downX_;
    const long long top = static_cast<long long>(y) + top_ - downY_;
    if (left < 0 && left > minLeft_)
        left_ = static_cast<int>(left);
    if (top < 0 && top > minTop_)
        top_ = static_cast<int>(top);
    view_.setPicturePos(left_, top_);
}

std::optional<TMapReadOut> TKarta::ReadOut(int x, int y) {
    if (!mapLoaded_)
        return std::nullopt;
    const double lon = scale_.XToLon(x);
    const double lat = scale_.YToLat(y);
    // Beyond the globe there is no locator.
    if (!(lon >= -180 && lon < 180 && lat >= -90 && lat < 90))
        return std::nullopt;
    const std::string loc = LatLonToLoc(lon, lat);
    TLocator& l = s_.Locator;
    if (!IsValidLocator(l.MyLoc) || !IsValidLocator(loc))
        return std::nullopt;
    CalcQrbQtf(l, AsciiUpper(l.MyLoc), loc);
    TMapReadOut r;
    r.Panels = {PositionText(lat, lon), loc, WholeText(l.Qrb) + " km", WholeText(l.Qtf) + " gr"};
    r.Hint = "Locator : " + loc + std::string(Line) + "Avstånd : " + CeilText(l.Qrb) + " km" +
             std::string(Line) + "Bäring  : " + WholeText(l.Qtf) + " gr";
    return r;
}

std::array<int, 4> TKarta::StatusPanelWidths(int panelWidth) {
    const int quarter = (panelWidth - 50) / 4;
    return {quarter + 60, quarter - 20, quarter - 20, quarter - 20};
}

} // namespace tarvo
