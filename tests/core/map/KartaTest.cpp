#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include "logstore/TDM1.h"
#include "map/Karta.h"
#include "platform/DurableFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// A picture of a given size per file name that records what is drawn on it.
struct FakePicture final : MapPicture {
    std::map<std::string, std::pair<int, int>> sizes; // by file name
    std::map<std::string, std::string> broken;        // what a load of the file says
    std::vector<std::string> loads;                   // file and format
    std::vector<std::string> drawn;
    int w = 0, h = 0;

    std::string Load(const fs::path& file, std::string_view format) override {
        loads.push_back(file.filename().string() + " " + std::string(format));
        const std::string name = file.filename().string();
        if (broken.contains(name))
            return broken.at(name);
        if (!sizes.contains(name))
            return "no such file";
        std::tie(w, h) = sizes.at(name);
        drawn.clear();
        return {};
    }
    int Width() const override { return w; }
    int Height() const override { return h; }
    void Ellipse(int x1, int y1, int x2, int y2, TRgb fill) override {
        drawn.push_back("ellipse " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                        std::to_string(x2) + " " + std::to_string(y2) + " " + Hex(fill));
    }
    void TextOut(int x, int y, std::string_view text, TRgb color) override {
        drawn.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::string(text) + " " + Hex(color));
    }
    void Line(int x1, int y1, int x2, int y2) override {
        drawn.push_back("line " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                        std::to_string(x2) + " " + std::to_string(y2));
    }
    static std::string Hex(TRgb rgb) {
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", rgb);
        return text;
    }
    // Of the first `first` drawn, or of all.
    int Count(std::string_view kind, std::size_t first = SIZE_MAX) const {
        const auto end = drawn.begin() + static_cast<std::ptrdiff_t>(std::min(first, drawn.size()));
        return static_cast<int>(std::count_if(
            drawn.begin(), end, [&](const std::string& d) { return d.starts_with(kind); }));
    }
};

struct RecordingKartaView final : KartaView {
    int shown = 0, left = 0, top = 0, width = 400, height = 300;
    bool enabled = false;
    std::optional<TMapReadOut> readOut;
    std::optional<MapChoice> checked;
    bool seen = true;
    void showPicture() override { ++shown; }
    bool pictureSeen() const override { return seen; }
    void setPicturePos(int l, int t) override {
        left = l;
        top = t;
    }
    int clientWidth() const override { return width; }
    int clientHeight() const override { return height; }
    void setMapEnabled(bool on) override { enabled = on; }
    void showReadOut(const TMapReadOut& r) override { readOut = r; }
    void setMapChecked(MapChoice c) override { checked = c; }
};

struct NullAdvView final : AdvGridView {
    void setBackground(const fs::path&, int, int) override {}
    void setGridLineWidth(int) override {}
    void cellsChanged() override {}
};

class KartaTest : public ::testing::Test {
protected:
    KartaTest() {
        fs::remove_all(app);
        fs::create_directories(app / "Images");
        picture.sizes = {{"NEuropa.gif", {1174, 693}},
                         {"Europa.gif", {1600, 1000}},
                         {"Europa_800x600.gif", {800, 600}},
                         {"Grid4.bmp", {240, 120}}};
        Ini("NEuropa.ini", "70", "-9.95", "33.65", "50.1");
        Ini("Europa.ini", "72", "-25", "30", "45");
        Ini("Europa_800x600.ini", "70", "-9.95", "33.65", "50.1");
        // Four pixels a degree from 0 E, 30 N.
        Ini("Grid4.ini", "60", "0", "30", "60");
        locator.MyLoc = "JO89WK";
        dm.CreateLogTable();
    }
    void Ini(const std::string& name, std::string_view n, std::string_view w, std::string_view s,
             std::string_view e) {
        WriteFileDurably(app / "Images" / name, "[Coordinates]\r\nNLatitude=" + std::string(n) +
                                                    "\r\nWLongitude=" + std::string(w) +
                                                    "\r\nSLatitude=" + std::string(s) +
                                                    "\r\nELongitude=" + std::string(e) + "\r\n");
    }
    void LogRow(const std::string& msgRe) {
        dm.Logg.Append();
        dm.Logg.SetText("Call", "SM5ABC");
        dm.Logg.SetText("MsgRe", msgRe);
        dm.Logg.Post();
    }
    // What stamping a received locator's dot at this centre draws.
    static std::string Dot(TPixel p) {
        return "ellipse " + std::to_string(p.X - 3) + " " + std::to_string(p.Y - 3) + " " +
               std::to_string(p.X + 3) + " " + std::to_string(p.Y + 3) + " #FF0000";
    }
    std::vector<std::string> Told() const {
        std::vector<std::string> texts;
        for (const auto& a : dialogs.asked)
            texts.push_back(a.text);
        return texts;
    }

    fs::path app = TestFolder("app");
    ContestKindCode kind = ckMT;
    TLogg logg;
    TLocator locator;
    TContestDisplay display;
    TMasterData master;
    TDM1 dm;
    ScriptedDialogs dialogs;
    FakePicture picture;
    RecordingKartaView view;
    NullAdvView advView;
    TAdvGrid grid{{kind, logg, locator, display, master}, advView, app};
    TKarta karta{{kind, logg, locator, dm.Logg}, picture, view, grid, dialogs, app};
};

TEST(MapScaleTest, PixelsRoundHalfToEvenAndDegreesComeBack) {
    const TMapScale scale{{}, 1174, 693};
    EXPECT_EQ(scale.LonToX(10), 390);
    EXPECT_EQ(scale.LonToX(-9.95), 0);
    EXPECT_EQ(scale.LonToX(50.1), 1174);
    EXPECT_EQ(scale.LatToY(70), 0);
    EXPECT_EQ(scale.LatToY(33.65), 693);
    EXPECT_DOUBLE_EQ(scale.XToLon(1174), 50.1);
    EXPECT_DOUBLE_EQ(scale.YToLat(693), 33.65);

    // Four pixels a degree: these sub-squares' centres fall on exact halves.
    const TMapScale four{{60, 0, 30, 60}, 240, 120};
    const std::pair<char, int> halves[] = {{'B', 0}, {'E', 2}, {'H', 2}, {'K', 4},
                                           {'N', 4}, {'Q', 6}, {'T', 6}, {'W', 8}};
    for (auto [letter, x] : halves) {
        const std::string loc = std::string("JJ00") + letter + "A";
        EXPECT_EQ(four.LonToX(LocToLon(loc)), x) << loc;
    }
    // JP00AB lies a quarter pixel above the top edge, JO99AB 3.75 pixels below it.
    EXPECT_EQ(four.LatToY(LocToLat("JP00AB")), 0);
    EXPECT_EQ(four.LatToY(LocToLat("JO99AB")), 4);
}

TEST(MapScaleTest, PositionsFarOffThePictureStayWithinAnInteger) {
    const TMapScale thin{{70, 10, 69.999999999, 10.000000001}, 1600, 1000};
    EXPECT_EQ(thin.LonToX(179.9), 1 << 30);
    EXPECT_EQ(thin.LonToX(-179.9), -(1 << 30));
    EXPECT_EQ(thin.LatToY(-89.9), 1 << 30);
}

TEST(MapScaleTest, PositionTextWritesMagnitudesWithTheirHemisphere) {
    EXPECT_EQ(PositionText(48.1, -5.43), "48,100N , 5,430W");
    EXPECT_EQ(PositionText(59.8765, 17.1234), "59,900N , 17,100E");
    EXPECT_EQ(PositionText(-33.456, 151.2), "33,500S , 151,000E");
    EXPECT_EQ(PositionText(0, 0), "0,000S , 0,000W");
    EXPECT_EQ(PositionText(0.012345, -0.5), "0,012N , 0,500W");
}

TEST_F(KartaTest, LoadMapReadsPictureAndCoordinates) {
    Ini("NEuropa.ini", "71,5", "-10", "35.5", "40");
    ASSERT_TRUE(karta.LoadMap("NEuropa.gif"));
    EXPECT_TRUE(karta.MapLoaded());
    EXPECT_TRUE(view.enabled);
    EXPECT_EQ(picture.loads.back(), "NEuropa.gif GIF");
    EXPECT_EQ(karta.MapPath(), app / "Images" / "NEuropa.gif");
    const TMapEdges& e = karta.Scale().Edges;
    EXPECT_EQ(std::tuple(e.NLatitude, e.WLongitude, e.SLatitude, e.ELongitude),
              std::tuple(71.5, -10.0, 35.5, 40.0));
    EXPECT_EQ(std::pair(karta.Scale().W, karta.Scale().H), std::pair(1174, 693));
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(KartaTest, TheFormatFollowsTheFileName) {
    for (auto [name, format] : {std::pair{"Karta.JPG", "Karta.JPG JPEG"},
                                {"x.jpg.bmp", "x.jpg.bmp JPEG"},
                                {"Karta.Bmp", "Karta.Bmp BMP"},
                                {"Karta.png", "Karta.png "}}) {
        karta.LoadMap(name);
        EXPECT_EQ(picture.loads.back(), format);
    }
}

TEST_F(KartaTest, ValuesThatAreNoNumbersKeepTheEdgesInForce) {
    Ini("Europa.ini", "nan", "1e3", "", "45");
    fs::remove(app / "Images" / "NEuropa.ini");
    karta.LoadMap("Europa.gif");
    const TMapEdges& e = karta.Scale().Edges;
    EXPECT_EQ(std::tuple(e.NLatitude, e.WLongitude, e.SLatitude, e.ELongitude),
              std::tuple(70.0, -9.95, 33.65, 45.0));
    EXPECT_TRUE(karta.MapLoaded());
}

TEST_F(KartaTest, AMissingCoordinatesFileIsToldAndTheEdgesInForceServe) {
    ASSERT_TRUE(karta.LoadMap("Europa.gif"));
    fs::remove(app / "Images" / "NEuropa.ini");
    EXPECT_TRUE(karta.LoadMap("NEuropa.gif"));
    EXPECT_EQ(Told(), std::vector<std::string>{"Cannot open file " +
                                               (app / "Images" / "NEuropa.ini").string()});
    EXPECT_EQ(dialogs.asked.back().kind, DlgKind::Warning);
    EXPECT_EQ(karta.Scale().Edges.WLongitude, -25);
    EXPECT_EQ(karta.Scale().W, 1174);
}

TEST_F(KartaTest, MapsThatFailLeaveMapLoadedFalseWithTheirMessage) {
    const std::string path = (app / "Images").string() + "/";
    picture.broken["Trasig.gif"] = "Unable to read image data";
    fs::create_directories(app / "Images" / "Mapp.ini");
    picture.sizes["Mapp.gif"] = {100, 100};
    Ini("Platt.ini", "50", "10", "50", "20");
    picture.sizes["Platt.gif"] = {100, 100};
    WriteFileDurably(app / "Images" / "Trasig.gif", "GIF89a");
    const std::pair<const char*, std::string> cases[] = {
        {"Saknas.gif", "Cannot open file " + path + "Saknas.gif"},
        {"Trasig.gif",
         "Kartbilden kunde inte läsas: " + path + "Trasig.gif\r\nUnable to read image data"},
        {"Mapp.gif", "Det gick inte att läsa kordinater på " + path + "Mapp.gif"},
        {"Platt.gif", "Fel vid sättning av data på kartan\n\r"
                      "Förmodligen ett värdefel på kartans INI-fil"},
    };
    for (const auto& [file, message] : cases) {
        ASSERT_TRUE(karta.LoadMap("NEuropa.gif"));
        dialogs.asked.clear();
        EXPECT_FALSE(karta.LoadMap(file)) << file;
        EXPECT_FALSE(karta.MapLoaded());
        EXPECT_FALSE(view.enabled);
        EXPECT_EQ(Told(), std::vector<std::string>{message});
        EXPECT_FALSE(karta.SetHomeDot());
        EXPECT_FALSE(karta.SetDxDot("JO89AB"));
        karta.ImageMapMouseMove(10, 10, false);
        EXPECT_FALSE(view.readOut);
    }
}

TEST_F(KartaTest, TheHomeDotIsYellowWithTheLocatorInRed) {
    karta.LoadMap("Grid4.bmp");
    // JM30AA: 6.0417 E, 30.0208 N: x 24, y 120.
    locator.MyLoc = "JM30AA";
    EXPECT_EQ(karta.SetHomeDot(), (TPixel{24, 120}));
    EXPECT_EQ(picture.drawn, (std::vector<std::string>{"ellipse 20 116 28 124 #FFFF00",
                                                       "text 9 110 JM30AA #FF0000"}));
}

// Edges that are numbers but no map: spans beyond a double fail, edges far off the globe
// draw their graticule only where the globe is.
TEST_F(KartaTest, EdgesFarBeyondTheGlobeNeitherHangNorOverflow) {
    const std::string huge = "1" + std::string(308, '0');
    Ini("Grid4.ini", huge, "-" + huge, "-" + huge, huge);
    EXPECT_FALSE(karta.LoadMap("Grid4.bmp"));
    EXPECT_EQ(Told().back(), "Fel vid sättning av data på kartan\n\r"
                             "Förmodligen ett värdefel på kartans INI-fil");
    Ini("Grid4.ini", "80", "-1000000000000", "-80", "1000000000000");
    ASSERT_TRUE(karta.LoadMap("Grid4.bmp"));
    karta.Visarutor1Click();
    EXPECT_EQ(picture.Count("line"), 361 + 161);
    EXPECT_EQ(karta.SetDxDot("JO89AB"), (TPixel{120, 16}));
}

// The own locator as a profile may hold it, in lower case: the same place as in upper.
TEST_F(KartaTest, ALowerCaseOwnLocatorStandsWhereItsUpperCaseDoes) {
    karta.LoadMap("Grid4.bmp");
    locator.MyLoc = "jm30aa";
    EXPECT_EQ(karta.SetHomeDot(), (TPixel{24, 120}));
    EXPECT_EQ(picture.drawn.back(), "text 9 110 jm30aa #FF0000");
    const std::optional<TMapReadOut> lower = karta.ReadOut(100, 60);
    locator.MyLoc = "JM30AA";
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->Panels, karta.ReadOut(100, 60)->Panels);
}

TEST_F(KartaTest, AnEmptyOwnLocatorBecomesJP80RLAndAnInvalidOneGetsNoDot) {
    karta.LoadMap("NEuropa.gif");
    locator.MyLoc = "  ";
    EXPECT_TRUE(karta.SetHomeDot());
    EXPECT_EQ(locator.MyLoc, "JP80RL");
    picture.drawn.clear();
    for (const char* invalid : {"JO89", "ZZ99AA", "?"}) {
        locator.MyLoc = invalid;
        EXPECT_FALSE(karta.SetHomeDot()) << invalid;
        EXPECT_EQ(locator.MyLoc, invalid);
    }
    EXPECT_TRUE(picture.drawn.empty());
}

TEST_F(KartaTest, ADotIsDrawnOnlyForALocator) {
    karta.LoadMap("Grid4.bmp");
    const std::pair<const char*, std::optional<TPixel>> cases[] = {
        {"JM30AA", TPixel{24, 120}},   {"jm30aa", TPixel{24, 120}}, {" JM30AA  ", TPixel{24, 120}},
        {"JM30AAXY", TPixel{24, 120}}, {"?", std::nullopt},         {"JO89", std::nullopt},
        {"------", std::nullopt},      {"", std::nullopt},          {"JM30A", std::nullopt},
    };
    for (const auto& [text, at] : cases) {
        picture.drawn.clear();
        EXPECT_EQ(karta.SetDxDot(text), at) << text;
        EXPECT_EQ(picture.drawn.size(), at ? 1u : 0u);
    }
    EXPECT_EQ(karta.SetDxDot("JM30AA"), (TPixel{24, 120}));
    EXPECT_EQ(picture.drawn.back(), "ellipse 21 117 27 123 #FF0000");
    for (ContestKindCode k : {ckJultest, ckNRAU}) {
        kind = k;
        EXPECT_FALSE(karta.SetDxDot("JM30AA"));
    }
}

TEST_F(KartaTest, DotsFromTheLogAndRensaStartAFreshPicture) {
    logg.LogOpen = true;
    LogRow("JO89AB");
    LogRow("?");
    LogRow("JO99XX");
    karta.LoadMap("NEuropa.gif");
    karta.SetDotsFromLogfile();
    EXPECT_EQ(picture.Count("ellipse"), 2);
    karta.Visarutor1Click();
    EXPECT_GT(picture.Count("line"), 0);

    karta.Rensa1Click();
    EXPECT_EQ(picture.loads.back(), "NEuropa.gif GIF");
    EXPECT_EQ(picture.Count("line"), 0);
    EXPECT_EQ(picture.Count("ellipse"), 3); // home and two QSOs
    EXPECT_EQ(picture.Count("text"), 1);
    EXPECT_EQ(grid.Squares().size(), 63u);

    logg.LogOpen = false;
    karta.Rensa1Click();
    EXPECT_EQ(picture.Count("ellipse"), 1);
    for (ContestKindCode k : {ckJultest, ckSAC, ckNRAU}) {
        kind = k;
        const std::size_t loads = picture.loads.size();
        karta.Rensa1Click();
        karta.SetDotsFromLogfile();
        EXPECT_EQ(picture.loads.size(), loads);
        EXPECT_EQ(picture.Count("ellipse"), 1);
    }
}

// The picture must end as if every row's dot were stamped in log order: a locator that
// comes back is drawn once, at its last place in the order, and drawing the same log again
// changes nothing unless something else was drawn or the log changed since.
TEST_F(KartaTest, TheLogsDotsEndThePictureAsIfEachRowWereStampedInOrder) {
    logg.LogOpen = true;
    LogRow("JO89AB");
    LogRow("JO99XX");
    LogRow("jo89ab");
    karta.LoadMap("Grid4.bmp");
    picture.drawn.clear();
    karta.SetDotsFromLogfile();
    const TPixel first = *karta.SetDxDot("JO89AB");
    const TPixel second = *karta.SetDxDot("JO99XX");
    ASSERT_EQ(picture.drawn.size(), 4u);
    EXPECT_EQ(picture.drawn[0], Dot(second));
    EXPECT_EQ(picture.drawn[1], Dot(first));

    const std::pair<const char*, std::function<void()>> between[] = {
        {"nothing", [] {}},
        {"a dot", [&] { karta.SetDxDot("JO99XX"); }},
        {"the graticule", [&] { karta.Visarutor1Click(); }},
        {"a new row", [&] { LogRow("JO79AA"); }},
    };
    const int redrawn[] = {0, 2, 2, 3};
    karta.SetDotsFromLogfile();
    for (std::size_t i = 0; i < std::size(between); ++i) {
        between[i].second();
        picture.drawn.clear();
        karta.SetDotsFromLogfile();
        EXPECT_EQ(picture.Count("ellipse"), redrawn[i]) << between[i].first;
    }
}

TEST_F(KartaTest, TheGraticuleLiesOnWholeDegrees) {
    karta.LoadMap("NEuropa.gif");
    picture.drawn.clear();
    karta.Visarutor1Click();
    const TMapScale& s = karta.Scale();
    std::vector<std::string> expected;
    for (int lon = -9; lon <= 50; ++lon)
        expected.push_back("line " + std::to_string(s.LonToX(lon)) + " 0 " +
                           std::to_string(s.LonToX(lon)) + " 693");
    for (int lat = 34; lat <= 70; ++lat)
        expected.push_back("line 0 " + std::to_string(s.LatToY(lat)) + " 1174 " +
                           std::to_string(s.LatToY(lat)));
    EXPECT_EQ(picture.drawn, expected);
    EXPECT_EQ(expected.front(), "line 19 0 19 693");
}

TEST_F(KartaTest, DraggingStaysInsideItsLimits) {
    karta.LoadMap("NEuropa.gif"); // in a box of 400 × 300: left down to -774, top to -393
    karta.ImageMapMouseDown(100, 100);
    const std::tuple<int, int, int, int> moves[] = {
        // pointer x, y (on the picture as it stands), then left and top
        {50, 60, -50, -40},   {100, 100, -50, -40},           {160, 150, -50, -40},
        {150, 140, -50, -40}, {-623, -252, -773, -392},       {99, 99, -773, -392},
        {-1, -1, -773, -392}, {INT_MAX, INT_MIN, -773, -392}, {200, 200, -673, -292},
    };
    for (const auto& [x, y, left, top] : moves) {
        karta.ImageMapMouseMove(x, y, true);
        EXPECT_EQ(std::pair(karta.Left(), karta.Top()), std::pair(left, top)) << x << "," << y;
        EXPECT_EQ(std::pair(view.left, view.top), std::pair(left, top));
    }
    EXPECT_FALSE(view.readOut);
    // Reloading puts the picture back at the top left.
    karta.LoadMap("NEuropa.gif");
    EXPECT_EQ(std::pair(view.left, view.top), std::pair(0, 0));
}

TEST_F(KartaTest, TheReadOutTellsPositionLocatorDistanceAndBearing) {
    karta.LoadMap("NEuropa.gif");
    karta.ImageMapMouseMove(390, 200, false);
    ASSERT_TRUE(view.readOut);
    EXPECT_EQ(view.readOut->Panels,
              (std::array<std::string, 4>{"59,500N , 10,000E", "JO49XM", "447 km", "275 gr"}));
    EXPECT_EQ(view.readOut->Hint, "Locator : JO49XM\n\rAvstånd : 447 km\n\rBäring  : 275 gr");
    const std::optional<TMapReadOut> far = karta.ReadOut(100, 600);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->Panels,
              (std::array<std::string, 4>{"38,500N , 4,840W", "IM78NM", "2827 km", "225 gr"}));
    EXPECT_EQ(far->Hint, "Locator : IM78NM\n\rAvstånd : 2828 km\n\rBäring  : 225 gr");
    EXPECT_EQ(locator.HisLoc, "IM78NM");

    EXPECT_FALSE(karta.ReadOut(INT_MAX, INT_MIN));
    locator.MyLoc = "JO89";
    EXPECT_FALSE(karta.ReadOut(390, 200));
}

TEST_F(KartaTest, StatusPanelsShareTheWidth) {
    EXPECT_EQ(TKarta::StatusPanelWidths(450), (std::array<int, 4>{160, 80, 80, 80}));
    EXPECT_EQ(TKarta::StatusPanelWidths(853), (std::array<int, 4>{260, 180, 180, 180}));
}

TEST_F(KartaTest, ChoosingAMapLoadsItOnceAndTicksIt) {
    logg.LogOpen = true;
    LogRow("JO89AB");
    karta.LoadMap("NEuropa.gif");
    picture.loads.clear();
    karta.ChooseMap(MapChoice::Stor);
    EXPECT_EQ(view.checked, MapChoice::Stor);
    EXPECT_EQ(picture.loads, std::vector<std::string>{"Europa.gif GIF"});
    EXPECT_EQ(karta.Scale().Edges.WLongitude, -25);
    EXPECT_EQ(picture.Count("ellipse"), 2);
    kind = ckJultest;
    karta.ChooseMap(MapChoice::Europa800x600);
    EXPECT_EQ(picture.loads.back(), "Europa_800x600.gif GIF");
    EXPECT_EQ(picture.Count("ellipse"), 0);
    EXPECT_EQ(karta.Scale().W, 800);
}

// A dot is stamped when any of it may fall on the picture, and a locator far beside the
// picture draws nothing.
TEST_F(KartaTest, OnlyDotsThatReachThePictureAreDrawn) {
    logg.LogOpen = true;
    for (const char* loc : {"IO95SL", "FN31PR", "JO89AB", "PM95VR"})
        LogRow(loc);
    karta.LoadMap("Grid4.bmp");
    picture.drawn.clear();
    karta.SetDotsFromLogfile();
    ASSERT_EQ(picture.drawn.size(), 2u);
    EXPECT_EQ(picture.drawn[0], "ellipse -5 15 1 21 #FF0000");
    EXPECT_EQ(picture.drawn[1], "ellipse 61 1 67 7 #FF0000");
}

// Nobody sees the log's dots drawn on a hidden map: they wait until it is shown, and are
// drawn then from the log as it is, with the dots asked for meanwhile after them; any other
// drawing on the picture draws them first, and a new picture has none waiting.
TEST_F(KartaTest, TheLogsDotsWaitWhileThePictureIsUnseen) {
    logg.LogOpen = true;
    LogRow("JO89AB");
    karta.LoadMap("Grid4.bmp");
    view.seen = false;
    picture.drawn.clear();
    karta.SetDotsFromLogfile();
    LogRow("JO99XX");
    const TPixel asked = *karta.SetDxDot("JO79AA");
    EXPECT_TRUE(picture.drawn.empty());
    view.seen = true;
    const int shown = view.shown;
    karta.PictureShown();
    EXPECT_EQ(picture.Count("ellipse"), 3);
    EXPECT_EQ(picture.drawn.back(), Dot(asked));
    EXPECT_EQ(view.shown, shown + 1);
    picture.drawn.clear();
    karta.PictureShown();
    EXPECT_TRUE(picture.drawn.empty());

    const std::pair<const char*, std::function<void()>> drawing[] = {
        {"the graticule", [&] { karta.Visarutor1Click(); }},
        {"the home dot", [&] { karta.SetHomeDot(); }},
    };
    for (const auto& [what, draw] : drawing) {
        karta.LoadMap("Grid4.bmp");
        view.seen = false;
        karta.SetDotsFromLogfile();
        draw();
        ASSERT_GT(picture.drawn.size(), 2u) << what;
        EXPECT_EQ(picture.Count("ellipse", 2), 2) << what;
        EXPECT_FALSE(picture.drawn[2].starts_with("ellipse") &&
                     picture.drawn[2].ends_with("#FF0000"))
            << what;
    }
    karta.LoadMap("Grid4.bmp");
    karta.SetDotsFromLogfile();
    karta.LoadMap("Grid4.bmp");
    view.seen = true;
    karta.PictureShown();
    EXPECT_TRUE(picture.drawn.empty());
}

} // namespace
} // namespace tarvo::test
