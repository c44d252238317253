/*
 * Tests the map picture, the square grid and the main window's map tab. QPainter output is the
 * reference for stamped dots. A new user's session goes through profile, log, QSO, the grid menu
 * and a switch to the big map. The shipped maps are checked against their edge files, and broken
 * pictures must be told and leave no map. RealMap builds a THeadlessMap with its own dialogs over
 * a temporary program folder, so map loading is tested without the main window. Boxes turns the
 * recorded dialog texts into a failure message.
 */
#include "MainWindowFixture.h"

#include "map/AdvGridView.h"
#include "map/HeadlessMap.h"
#include "map/KartaView.h"
#include "scoring/MtSquares.h"
#include "session/EntryLine.h"
#include "settings/TfrmProperty.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <fstream>

using namespace tarvo;
using namespace tarvo::test;

namespace {

std::string Boxes(const ScriptedDialogs& dialogs) {
    // One line per recorded dialog text. When no box was asked the result is empty, and it serves
    // as the QVERIFY2 message that shows which boxes came up.
    std::string texts;
    for (const auto& box : dialogs.asked)
        texts += box.text + "\n";
    return texts;
}

// The middle of a square's cell in the grid.
QPoint CellCentre(std::string_view square) {
    // The square is dereferenced without a check, so only names the table holds may be passed.
    const TMtSquare s = *FindMtSquare(square);
    // Column and Row count from 1. For example, Column 1 gives x = AdvCellSize / 2, the cell's
    // middle. y is taken 8 pixels below the cell's top instead of at its middle.
    return {(s.Column - 1) * AdvCellSize + AdvCellSize / 2, (s.Row - 1) * AdvCellSize + 8};
}

// The map's logic over a real picture in a program folder of its own.
struct RealMap {
    // Creates the Images folder that LoadMap reads from and fixes the view size at 400×300.
    explicit RealMap(const std::filesystem::path& folder) : app(folder) {
        std::filesystem::create_directories(app / "Images");
        map.Views.Width = 400;
        map.Views.Height = 300;
    }
    std::filesystem::path app;
    ScriptedDialogs dialogs;
    // Declared after app and dialogs so both exist when the map is built. karta and picture are
    // references into map, so map must come before them.
    THeadlessMap map{app, dialogs};
    TKarta& karta = map.Karta;
    TQtMapPicture& picture = map.Picture;
};

} // namespace

class MapWindowTest : public QObject {
    Q_OBJECT

private slots:
    // A dot stamped from the kept circle covers the pixels a painter draws in its place,
    // also where it passes the picture's edges.
    void aStampedDotCoversWhatAPainterDraws() {
        QTemporaryDir dir;
        const QString file = dir.filePath("plain.bmp");
        // A plain 40×30 white picture, so every pixel a dot changes stands out.
        QImage plain(40, 30, QImage::Format_RGB32);
        plain.fill(Qt::white);
        QVERIFY(plain.save(file));
        TQtMapPicture picture;
        QCOMPARE(picture.Load(file.toStdString(), "BMP"), std::string());
        // The reference copy is taken before any dot is stamped.
        QImage expected = picture.Image().copy();
        // (-2, 3) reaches past the left edge, (37, 27) past the bottom and right edges, and (21,
        // 16) overlaps the first dot.
        const QPoint dots[] = {{20, 15}, {-2, 3}, {37, 27}, {21, 16}};
        for (const QPoint at : dots)
            picture.Ellipse(at.x() - 3, at.y() - 3, at.x() + 3, at.y() + 3, 0x0000FF);
        // The fill colour is read back from the first dot's centre, so the painter's brush is the
        // colour the stamp produced. It must differ from white and from the black outline, which
        // proves the dot is filled.
        const QColor fill = picture.Image().pixelColor(20, 15);
        QVERIFY(fill != QColor(Qt::white) && fill != QColor(Qt::black));
        {
            QPainter painter(&expected);
            painter.setPen(Qt::black);
            painter.setBrush(fill);
            for (const QPoint at : dots)
                painter.drawEllipse(QRect(at.x() - 3, at.y() - 3, 5, 5));
        }
        QCOMPARE(picture.Image(), expected);
    }

    // A new user: the map is there at the first start and tells what lies under the pointer;
    // a profile and an MT log bring the squares, a QSO colours its square and dots the map,
    // and "Välj karta" changes the map.
    void aNewUserSeesTheMapTheSquaresAndThePositionUnderThePointer() {
        MainWindowFixture w;
        TSession& s = w.frm->session();
        w.frm->show();
        // Settings are applied through the event loop after show, so the wait allows up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(s.Display.SettingsApplied, 5000);
        QVERIFY2(w.dialogs.asked.empty(), Boxes(w.dialogs).c_str());
        TKartaView* karta = w.frm->kartaView();
        QVERIFY(w.frm->karta().MapLoaded());
        // At start the small map is loaded, with Liten checked.
        QCOMPARE(karta->picture().Image().size(), QSize(1174, 693));
        QVERIFY(w.frm->action(MenuItem::Liten1)->isChecked());

        w.frm->tabs().setCurrentWidget(karta->parentWidget());
        QVERIFY(QTest::qWaitForWindowExposed(w.frm.get()));
        // The pointer position drives four status panels: position, locator, distance and bearing
        // from the own position.
        QTest::mouseMove(karta->imageMap(), QPoint(390, 200));
        // No profile yet: the own position is JP80RL.
        QTRY_COMPARE(karta->statusPanel(0)->text(), QStringLiteral("59,500N , 10,000E"));
        QCOMPARE(karta->statusPanel(1)->text(), QStringLiteral("JO49XM"));
        QCOMPARE(karta->statusPanel(2)->text(), QStringLiteral("430 km"));
        QCOMPARE(karta->statusPanel(3)->text(), QStringLiteral("259 gr"));
        QCOMPARE(karta->imageMap()->toolTip(),
                 QStringLiteral("Locator : JO49XM\nAvstånd : 431 km\nBäring  : 259 gr"));

        // The own locator, entered in a new profile, moves the home dot.
        w.MenuAction({"V&erktyg", "&Programinställningar"})->trigger();
        TfrmProperty& settings = *w.frm->frmProperty();
        w.dialogs.files = {(w.appFolder() / "Profiles" / "op").string()};
        qobject_cast<QPushButton*>(settings.control("btnNewProfile"))->click();
        QTest::keyClicks(qobject_cast<QLineEdit*>(settings.control("edOwnCall")), "sm5xyz");
        auto* locator = qobject_cast<QLineEdit*>(settings.control("edLocator"));
        // The settings window must be active for the locator box to take focus, and for Return to
        // reach it.
        settings.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&settings));
        locator->setFocus();
        QTRY_VERIFY(locator->hasFocus());
        QTest::keyClicks(locator, "jo89xx");
        QTest::keyClick(locator, Qt::Key_Return);
        // The locator is stored in upper case.
        QTRY_COMPARE(s.Locator.MyLoc, std::string("JO89XX"));
        QVERIFY(settings.close());
        const TMapScale& scale = w.frm->karta().Scale();
        // Converts a locator to its map pixel through the current scale. Because scale is held by
        // reference, the lambda still fits after the big map is loaded.
        const auto mapPixel = [&](std::string_view loc) {
            return karta->picture().Image().pixelColor(scale.LonToX(LocToLon(loc)),
                                                       scale.LatToY(LocToLat(loc)));
        };
        // Yellow marks the home dot at the new locator.
        QCOMPARE(mapPixel("JO89XX"), QColor(255, 255, 0));

        const std::string log = (w.appFolder() / "Loggar" / "SM5XYZ_MT2612_CW.bin").string();
        // No log, no menu on the grid.
        emit w.frm->adv()->customContextMenuRequested(QPoint(5, 5));
        // The signal is emitted directly instead of clicking. With no log open no popup appears.
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        w.dialogs.files.push_back(log);
        w.MenuAction({"&Logg", "Skapa ny logg"})->trigger();
        QVERIFY(s.Logg.LogOpen);
        const TAdvGrid& grid = w.frm->advGrid();
        const TMtSquare own = *FindMtSquare("JO89");
        // The own square's cell shows its digits in red on yellow.
        QCOMPARE(grid.Cell(own.Column - 1, own.Row - 1),
                 (TAdvCell{"89", advcolor::Red, advcolor::Yellow}));
        // The hint text is checked directly first, then through a real hover that shows the hint
        // window.
        QCOMPARE(w.frm->adv()->hintAt(CellCentre("JO99")),
                 QStringLiteral("JO99\n-----------\nInga!"));
        QTest::mouseMove(w.frm->adv(), CellCentre("JO99"));
        QTRY_VERIFY(w.frm->adv()->hintWindow()->isVisible());
        QCOMPARE(w.frm->adv()->hintWindow()->text(), QStringLiteral("JO99\n-----------\nInga!"));
        // The hint window's width is kept at 250 pixels or less.
        QVERIFY(w.frm->adv()->hintWindow()->width() <= 250);

        // Cleared so that the final check covers only what follows.
        w.dialogs.asked.clear();
        w.frm->activateWindow();
        w.frm->setFocus(Field::edCall);
        QLineEdit* call = w.frm->entryLine().edit(Field::edCall);
        QTRY_VERIFY(call->hasFocus());
        for (auto [field, text] : {std::pair{Field::edCall, "sm5abc"},
                                   {Field::edNumRe, "12"},
                                   {Field::edMsgRe, "jo99bm"}}) {
            QLineEdit* edit = w.frm->entryLine().edit(field);
            QTRY_VERIFY(edit->hasFocus());
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QTRY_COMPARE(w.frm->dm().Logg.RecordCount(), 1);
        const TMtSquare worked = *FindMtSquare("JO99");
        // Logging a QSO in JO99 gives its cell yellow on black.
        QCOMPARE(grid.Cell(worked.Column - 1, worked.Row - 1),
                 (TAdvCell{"99", advcolor::Yellow, advcolor::Black}));
        // The QSO dots the map in red at its locator.
        QCOMPARE(mapPixel("JO99BM"), QColor(255, 0, 0));

        // The grid's menu, with a log open: "Visa rutmönstret" and "Rensa rutnätet".
        emit w.frm->adv()->customContextMenuRequested(QPoint(5, 5));
        // With a log open the same request now opens a menu. Its captions are compared in exactly
        // this order.
        auto* gridMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(gridMenu != nullptr);
        QStringList captions;
        for (QAction* a : gridMenu->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"Rensa rutnätet", "Uppdatera kartan", "Visa rutmönstret"}));
        gridMenu->close();
        w.frm->action(MenuItem::GridLines1)->trigger();
        // Turning the grid lines off leaves a line width of 0.
        QCOMPARE(grid.GridLineWidth(), 0);
        w.frm->action(MenuItem::Clear1)->trigger();
        // Clear empties the worked cell's colour, and Update brings it back from the log.
        QCOMPARE(grid.Cell(worked.Column - 1, worked.Row - 1).Color, std::nullopt);
        w.frm->action(MenuItem::Update1)->trigger();
        QCOMPARE(grid.Cell(worked.Column - 1, worked.Row - 1).Color, advcolor::Yellow);

        // Esc in the grid goes back to the callsign.
        w.frm->adv()->setFocus();
        // Focus must be in the grid before Escape, so the key press is the grid's to handle.
        QTRY_VERIFY(w.frm->adv()->hasFocus());
        QTest::keyClick(w.frm->adv(), Qt::Key_Escape);
        QTRY_VERIFY(call->hasFocus());

        // The graticule, then "Stor" loads the big map with the dots again.
        w.frm->action(MenuItem::Visarutor1)->trigger();
        // With the graticule shown, the line at longitude 12 is black near the top of the picture.
        const int x = scale.LonToX(12);
        QCOMPARE(karta->picture().Image().pixelColor(x, 5), QColor(0, 0, 0));
        w.frm->action(MenuItem::Stor1)->trigger();
        QCOMPARE(karta->picture().Image().size(), QSize(1600, 1000));
        QVERIFY(w.frm->action(MenuItem::Stor1)->isChecked());
        QVERIFY(!w.frm->action(MenuItem::Liten1)->isChecked());
        // The big map's edges replace the small map's, so the QSO dot is found again through the
        // new scale.
        QCOMPARE(w.frm->karta().Scale().Edges.WLongitude, -25.0);
        QCOMPARE(mapPixel("JO99BM"), QColor(255, 0, 0));
        QVERIFY2(w.dialogs.asked.empty(), Boxes(w.dialogs).c_str());
    }

    // Each shipped map with the size and edges of its coordinates file.
    void theShippedMapsLoadWithTheirSizeAndEdges() {
        QTemporaryDir dir;
        RealMap m(dir.filePath("app").toStdString());
        std::filesystem::copy(std::filesystem::path(TARVO_DATA_DIR) / "Images", m.app / "Images");
        struct Shipped {
            const char* file;
            QSize size;
            TMapEdges edges;
        };
        // Each entry gives the picture size and the four edges, compared below as north, west,
        // south and east.
        const Shipped maps[] = {
            {"NEuropa.gif", {1174, 693}, {70, -9.95, 33.65, 50.1}},
            {"Europa_800x600.gif", {800, 600}, {70, -9.95, 33.65, 50.1}},
            {"Europa.gif", {1600, 1000}, {72, -25, 30, 45}},
        };
        for (const Shipped& s : maps) {
            QVERIFY2(m.karta.LoadMap(s.file), s.file);
            QCOMPARE(m.picture.Image().size(), s.size);
            const TMapEdges& e = m.karta.Scale().Edges;
            QCOMPARE(e.NLatitude, s.edges.NLatitude);
            QCOMPARE(e.WLongitude, s.edges.WLongitude);
            QCOMPARE(e.SLatitude, s.edges.SLatitude);
            QCOMPARE(e.ELongitude, s.edges.ELongitude);
        }
        // The grid pictures are checked only for size. The map does not load them.
        for (const char* grid : {"sve8c.bmp", "tomten.bmp"})
            QCOMPARE(QImage(QString::fromStdString((m.app / "Images" / grid).string())).size(),
                     QSize(136, 272));
        QVERIFY2(m.dialogs.asked.empty(), Boxes(m.dialogs).c_str());
    }

    // Pictures that are broken, no pictures or claim a size beyond the cap: a message that
    // names the file, and no map.
    void badPicturesAreToldAndLeaveNoMap() {
        // Hel.gif, a good copy with its edge file, is reloaded before each bad file. A failed load
        // therefore has a map in force to lose.
        QTemporaryDir dir;
        RealMap m(dir.filePath("app").toStdString());
        const std::filesystem::path images = m.app / "Images";
        std::filesystem::copy(std::filesystem::path(TARVO_DATA_DIR) / "Images" / "NEuropa.gif",
                              images / "Hel.gif");
        std::filesystem::copy(std::filesystem::path(TARVO_DATA_DIR) / "Images" / "NEuropa.ini",
                              images / "Hel.ini");
        std::string whole;
        {
            std::ifstream in(images / "Hel.gif", std::ios::binary);
            whole.assign(std::istreambuf_iterator<char>(in), {});
        }
        // A GIF header claiming 65535 × 65535 pixels, and nothing after it.
        const std::string huge = std::string("GIF89a\xff\xff\xff\xff\x80\x00\x00", 13) +
                                 std::string(6, '\0') + whole.substr(19, 40);
        // Cases: an empty file, plain text, the first 30 bytes, half the file, an oversized
        // header, and text under the JPEG and BMP extensions.
        const std::pair<const char*, std::string> files[] = {
            {"Tom.gif", ""},
            {"Text.gif", "det här är ingen bild"},
            {"Kort.gif", whole.substr(0, 30)},
            {"Halv.gif", whole.substr(0, whole.size() / 2)},
            {"Stor.gif", huge},
            {"Text.jpg", "ingen jpeg"},
            {"Text.bmp", "BM ingen bitmap"},
        };
        for (const auto& [name, bytes] : files) {
            // Writes the bad file, loads the good map, then clears the dialogs, so exactly one box
            // comes from the bad load.
            std::ofstream(images / name, std::ios::binary) << bytes;
            QVERIFY(m.karta.LoadMap("Hel.gif"));
            m.dialogs.asked.clear();
            QVERIFY2(!m.karta.LoadMap(name), name);
            // After a failed load no map counts as loaded, yet the picture that was shown keeps
            // its size.
            QVERIFY(!m.karta.MapLoaded());
            QCOMPARE(m.dialogs.asked.size(), std::size_t{1});
            const std::string& told = m.dialogs.asked.front().text;
            // The message names the full path of the file that failed.
            QVERIFY2(told.starts_with("Kartbilden kunde inte läsas: " + (images / name).string()),
                     told.c_str());
            // The picture in force stays.
            QCOMPARE(m.picture.Image().size(), QSize(1174, 693));
        }
        // The name loaded before, now with other bytes, is read anew.
        QVERIFY(m.karta.LoadMap("Hel.gif"));
        // The same name with new, half-length bytes fails to load. This shows the file is read
        // anew and not taken from the earlier load.
        std::ofstream(images / "Hel.gif", std::ios::binary) << whole.substr(0, whole.size() / 2);
        QVERIFY(!m.karta.LoadMap("Hel.gif"));
    }
};

QTEST_MAIN(MapWindowTest)
#include "MapWindowTest.moc"
