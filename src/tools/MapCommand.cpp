#include "tools/MapCommand.h"

#include "map/HeadlessMap.h"
#include "tools/CurrentProfile.h"
#include "tools/GuiApplication.h"
#include "tools/Recount.h"

#include "text/Text.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::cli {

namespace fs = std::filesystem;

namespace {

// The map as the window has it at start, with the profile's own locator.
struct MapSession {
    explicit MapSession(const char* self) : app(PreparedAppFolder(self)), map(app, dialogs) {
        TStationSettings station;
        TLogg profileLogg;
        if (const std::optional<fs::path> profile = ProfilePath(app, std::nullopt);
            profile && fs::exists(*profile))
            ReadStation(app, std::nullopt, station, profileLogg);
        OwnLocator = station.edLocator;
        ApplyOwnLocator(map.Locator, OwnLocator);
    }

    fs::path app;
    std::string OwnLocator;
    UnattendedDialogs dialogs{[](std::string_view text) {
        std::string line(text);
        std::erase(line, '\r');
        std::cerr << line << "\n";
    }};
    THeadlessMap map;
};

struct MapArgs {
    std::string file = std::string(StartMap);
    std::vector<std::string> rest;
};

std::optional<MapArgs> ReadMapArgs(int argc, char* argv[]) {
    MapArgs args;
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--map") {
            if (++i == argc)
                return std::nullopt;
            args.file = argv[i];
        } else {
            args.rest.emplace_back(argv[i]);
        }
    }
    return args;
}

std::string Decimal6(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

std::string PixelText(const std::optional<TPixel>& at) {
    return at ? std::to_string(at->X) + " " + std::to_string(at->Y) : "-";
}

std::string ReadOutLine(const std::optional<TMapReadOut>& r) {
    if (!r)
        return "-";
    std::string line;
    for (const std::string& panel : r->Panels)
        line += panel + "\t";
    std::string hint = r->Hint;
    for (std::size_t at; (at = hint.find("\n\r")) != std::string::npos;)
        hint.replace(at, 2, "\t");
    return line + hint;
}

// Loads the map and draws the home dot, as at start; false when the map does not load.
bool LoadWithHome(MapSession& s, const std::string& file, std::optional<TPixel>& home) {
    if (!s.map.Karta.LoadMap(file))
        return false;
    home = s.map.Karta.SetHomeDot();
    return true;
}

constexpr const char* MapUsage = "tarvo-cli: map [--map FIL] [TEXT...]\n";
constexpr const char* PointUsage = "tarvo-cli: map-point [--map FIL] X Y [X Y]...\n";
constexpr const char* SquaresUsage = "tarvo-cli: squares [--own LOKATOR] [BAND:RUTA]...\n";

} // namespace

int MapCommand(int argc, char* argv[]) {
    const std::optional<MapArgs> args = ReadMapArgs(argc, argv);
    if (!args) {
        std::cerr << MapUsage;
        return 2;
    }
    const auto gui = GuiApplication(argc, argv);
    MapSession s(argv[0]);
    std::optional<TPixel> home;
    if (!LoadWithHome(s, args->file, home))
        return 1;
    const TMapEdges& e = s.map.Karta.Scale().Edges;
    std::cout << "karta " << args->file << " " << s.map.Picture.Width() << " "
              << s.map.Picture.Height() << "\nkanter " << Decimal6(e.NLatitude) << " "
              << Decimal6(e.WLongitude) << " " << Decimal6(e.SLatitude) << " "
              << Decimal6(e.ELongitude) << "\nhem " << s.map.Locator.MyLoc << " " << PixelText(home)
              << "\n";
    for (const std::string& text : args->rest)
        std::cout << PixelText(s.map.Karta.SetDxDot(text)) << "\n";
    return 0;
}

int MapPointCommand(int argc, char* argv[]) {
    const std::optional<MapArgs> args = ReadMapArgs(argc, argv);
    std::vector<TPixel> points;
    for (std::size_t i = 0; args && i + 1 < args->rest.size(); i += 2) {
        const std::optional<int> x = ParseInteger(args->rest[i]);
        const std::optional<int> y = ParseInteger(args->rest[i + 1]);
        if (!x || !y)
            break;
        points.push_back({*x, *y});
    }
    if (!args || args->rest.empty() || points.size() * 2 != args->rest.size()) {
        std::cerr << PointUsage;
        return 2;
    }
    const auto gui = GuiApplication(argc, argv);
    MapSession s(argv[0]);
    std::optional<TPixel> home;
    if (!LoadWithHome(s, args->file, home))
        return 1;
    for (const TPixel& p : points)
        std::cout << ReadOutLine(s.map.Karta.ReadOut(p.X, p.Y)) << "\n";
    return 0;
}

int SquaresCommand(int argc, char* argv[]) {
    std::optional<std::string> own;
    std::vector<std::pair<std::string, std::string>> marks; // band, square
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        const std::size_t colon = a.find(':');
        if (a == "--own" && i + 1 < argc) {
            own = argv[++i];
        } else if (colon != std::string_view::npos && a != "--own") {
            marks.emplace_back(a.substr(0, colon), a.substr(colon + 1));
        } else {
            std::cerr << SquaresUsage;
            return 2;
        }
    }
    MapSession s(argv[0]);
    TAdvGrid& grid = s.map.Grid;
    s.map.Logg.LogOpen = true;
    s.map.Locator.MyLoc = own.value_or(s.OwnLocator);
    grid.SkrivRutor();
    for (const auto& [band, square] : marks)
        grid.SokMultis(square, band);
    const auto colour = [](const std::optional<TRgb>& c) {
        if (!c)
            return std::string("-");
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", *c);
        return std::string(text);
    };
    for (const TAdvSquare& square : grid.Squares()) {
        const TAdvCell& cell = grid.Cell(square.Column - 1, square.Row - 1);
        std::cout << square.Square << " " << square.Column - 1 << " " << square.Row - 1 << " "
                  << cell.Text << " " << colour(cell.Color) << " " << colour(cell.TextColor)
                  << "\n";
    }
    return 0;
}

} // namespace tarvo::cli
