/*
 * Tests for the three worked lists (grid squares, worked stations and countries) over the main
 * window's data module. A fixture builds the windows over the module's tables and wires their
 * refresh and clear callbacks to a TWorkedWindows. The tests then post log rows or table rows and
 * drive the windows' actions. They check the models under Qt's model tester, the rows and cells
 * shown after a refresh, and the columns after every contest switch. They also check continent
 * filtering, Escape in the grid, and the saving and reading back of sizes, column widths and fonts
 * in a profile ini file.
 */
#include "MainWindowFixture.h"

#include "platform/IniFile.h"
#include "scoring/TMultForm.h"
#include "scoring/TfrmDxccMult.h"
#include "scoring/TfrmWkdStns.h"
#include "scoring/WorkedWindows.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QButtonGroup>
#include <QLabel>
#include <QTableView>

#include <fstream>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A memo view whose every call does nothing, so TWorkedWindows can be built without memo widgets.
struct NoMemos : WkdMemoView {
    void clearMemo(WkdMemo) override {}
    void addMemoLine(WkdMemo, std::string_view) override {}
};

// The main window with the three lists over its tables, wired as it wires them.
struct Windows : MainWindowFixture {
    // The station, log file name and open flag are set, and the log table is created, before any
    // window or TWorkedWindows is built over the data module.
    Windows() {
        frm->session().Station.edLocator = "JO99BM";
        frm->session().Station.edLaen = "AB";
        frm->session().Logg.LogFileName = dir.filePath("SM5XYZ-MT-CW.bin").toStdString();
        frm->session().Logg.LogOpen = true;
        frm->dm().CreateLogTable();
        // The lambda returns the profile member at each call, so a test that assigns profile later
        // changes the file every window reads and writes.
        const auto file = [this] { return profile; };
        // Owned here, so that they go before the window whose tables they show.
        owned[0] = std::make_unique<TMultForm>(frm->dm().MU, frm->session(), file);
        owned[1] = std::make_unique<TfrmWkdStns>(frm->dm().tblWS, file);
        owned[2] = std::make_unique<TfrmDxccMult>(frm->dm().tblWkdDxcc, file);
        // The casts recover the concrete types from the QWidget slots; each slot holds exactly the
        // type cast to it: 0 is TMultForm, 1 is TfrmWkdStns and 2 is TfrmDxccMult.
        mult = static_cast<TMultForm*>(owned[0].get());
        ws = static_cast<TfrmWkdStns*>(owned[1].get());
        dxcc = static_cast<TfrmDxccMult*>(owned[2].get());
        // Only the multiplier and stations windows and the no-op memos are given to
        // TWorkedWindows; the countries window is not passed to it.
        worked = std::make_unique<TWorkedWindows>(frm->dm(), frm->session().Logg,
                                                  frm->session().ContestKind, *mult, *ws, memos);
        // The windows' refresh and clear-all callbacks are routed to TWorkedWindows here, and the
        // tests reach them through the windows' "Uppdateralistan" and "Rensabortalla" actions.
        mult->onRefresh = [this] { worked->RefreshMultList(); };
        ws->onRefresh = [this] { worked->Stns2WS(); };
        ws->onClearAll = [this] { worked->ClearWorkedStations(); };
    }

    // A row as typed into the log grid: the store's hooks score it.
    void Post(const char* call, const char* band, const char* msgRe) {
        // The frequency follows the band's first character: "80" gives 3510000, and any other
        // band, such as "40", gives 7010000. Date and time are the same for every row, and a
        // failed Post fails the test.
        TDataSet& log = frm->dm().Logg;
        log.Append();
        for (const auto& [field, value] : {std::pair{"Date", "2026-03-07"},
                                           {"UTC", "1840"},
                                           {"Band", band},
                                           {"Frq", band[0] == '8' ? "3510000" : "7010000"},
                                           {"Call", call},
                                           {"NumRe", "001"},
                                           {"MsgRe", msgRe}})
            log.SetText(field, value);
        QVERIFY(log.Post());
    }

    // Applies the column sets computed for the session's current contest kind and log to the
    // fixture's three windows; the main window's own lists are not touched.
    void ApplyContest() {
        mult->ApplyColumns(SetMultGridCols(frm->session().ContestKind, frm->session().Logg));
        ws->ApplyColumns(SetWsGridCols(frm->session().ContestKind, frm->session().Logg));
        dxcc->ApplyColumns(SetDxccGridCols(frm->session().ContestKind, frm->session().Logg));
    }

    // Unset until a test assigns it; the file lambda reads it anew at each call.
    std::filesystem::path profile;
    std::unique_ptr<QWidget> owned[3];
    TMultForm* mult = nullptr;
    TfrmWkdStns* ws = nullptr;
    TfrmDxccMult* dxcc = nullptr;
    NoMemos memos;
    // Declared last, so it is destroyed first, before the memos and the windows it refers to.
    std::unique_ptr<TWorkedWindows> worked;
};

// The fields of the columns a window shows.
QStringList Shown(const TWorkedToolWindow* w) {
    // Walks the model's columns in order, skipping those hidden in the grid, and maps each to its
    // field name. For the SSA Jultest stations list this gives Call, P1_40, P1_80, P2_40, P2_80.
    QStringList fields;
    for (int c = 0; c < w->model()->columnCount(); ++c)
        if (!w->grid()->isColumnHidden(c)) {
            const std::string_view f = w->model()->fieldOf(c);
            fields << QString::fromUtf8(f.data(), qsizetype(f.size()));
        }
    return fields;
}

// Finds the column by field name, then reads that row's display data as a string.
QString Cell(const TWorkedToolWindow* w, int row, const char* field) {
    return w->model()->index(row, w->model()->columnOf(field)).data().toString();
}

// The menu path that picks a contest, then the fields expected to be visible in the multiplier,
// stations and countries lists.
struct Contest {
    QStringList menu;
    QStringList mu, ws, dxcc;
};

// Marks a list that is expected to be hidden. It is compared with ==, so a real column list
// holding only a field named "closed" would read as this marker.
const QStringList Closed{QStringLiteral("closed")};

// Built once on first use and returned by reference, so the test can tell a pair of identical
// entries apart by address.
const std::vector<Contest>& Contests() {
    static const std::vector<Contest> all{
        {{"&Contest", "&SSA MT"},
         {"Grid", "80", "40"},
         {"Call", "80", "40"},
         {"Prefix", "Country", "80", "40"}},
        {{"&Contest", "NAC 28 MHz", "SSB - Sect B"},
         {"Grid", "10"},
         {"Call", "10"},
         {"Prefix", "Country", "10"}},
        {{"&Contest", "NAC 50 MHz"}, {"Grid", "6"}, {"Call", "6"}, {"Prefix", "Country", "6"}},
        {{"&Contest", "NAC 144 MHz"}, {"Grid", "2"}, {"Call", "2"}, {"Prefix", "Country", "2"}},
        {{"&Contest", "NAC 432 MHz"}, {"Grid", "07"}, {"Call", "07"}, {"Prefix", "Country", "07"}},
        {{"&Contest", "NAC 1296 MHz"}, {"Grid", "02"}, {"Call", "02"}, {"Prefix", "Country", "02"}},
        {{"&Contest", "SAC"},
         {"Grid", "80", "40", "20", "15", "10"},
         {"Call", "80", "40", "20", "15", "10"},
         {"Prefix", "Country", "80", "40", "20", "15", "10"}},
        {{"&Contest", "NRAU Baltic Contest"},
         {"Grid", "80", "40"},
         {"Call", "80", "40"},
         {"Prefix", "Country", "80", "40"}},
        {{"&Contest", "SSA Jultest"}, Closed, {"Call", "P1_40", "P1_80", "P2_40", "P2_80"}, Closed},
    };
    return all;
}

} // namespace

// Runs the worked lists against the fixture and the main window, one scenario per private slot.
class WorkedWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // The testers are attached before any data arrives, so each insert, reset and removal from
    // posting, refreshing, filtering and clearing is checked as it happens.
    void modelsPassTheTesterThroughRebuilds() {
        Windows w;
        QAbstractItemModelTester muTester(w.mult->model(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester wsTester(w.ws->model(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester dxTester(w.dxcc->model(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
        w.Post("SM5A", "80", "JO89AA");
        w.Post("SM5B", "40", "JO89XX");
        w.Post("SM5C", "40", "JO67AA");
        w.mult->show();
        w.mult->action("Uppdateralistan")->trigger();
        w.ws->action("Uppdateralistan")->trigger();
        TMemTable& dx = w.frm->dm().tblWkdDxcc;
        for (const auto& [prefix, continent] : {std::pair{"SM", "EU"}, {"K", "NA"}}) {
            dx.Append();
            dx.SetText("Prefix", prefix);
            dx.SetText("Continent", continent);
            dx.SetText("80", "X");
            QVERIFY(dx.Post());
        }
        // Button 2 is EU, the third caption. Of the two countries posted, only SM remains shown.
        w.dxcc->continents()->button(2)->click();
        // Three contacts give two squares, because SM5A and SM5B share JO89 and SM5C is in JO67,
        // and three stations.
        QCOMPARE(w.mult->model()->rowCount(), 2);
        QCOMPARE(w.ws->model()->rowCount(), 3);
        QCOMPARE(w.dxcc->model()->rowCount(), 1);
        w.ws->action("Rensabortalla")->trigger();
        QCOMPARE(w.ws->model()->rowCount(), 0);
        // With no rows left, the clear-all action is no longer visible.
        QVERIFY(!w.ws->action("Rensabortalla")->isVisible());
    }

    // SM5A on 80 and SM5B on 40, both in JO89, fold into one row with each band column holding
    // that band's call. The footer gains its count only after the refresh.
    void multListShowsOneSquareWithTheCallOfEachBand() {
        Windows w;
        w.Post("SM5A", "80", "JO89AA");
        w.Post("SM5B", "40", "JO89XX");
        w.mult->show();
        QCOMPARE(w.mult->windowTitle(), QStringLiteral("MH Rutor"));
        QCOMPARE(w.mult->footer()->text(), QStringLiteral("Unika : "));
        w.mult->action("Uppdateralistan")->trigger();
        QCOMPARE(w.mult->model()->rowCount(), 1);
        QCOMPARE(Cell(w.mult, 0, "Grid"), QStringLiteral("JO89"));
        QCOMPARE(Cell(w.mult, 0, "80"), QStringLiteral("SM5A"));
        QCOMPARE(Cell(w.mult, 0, "40"), QStringLiteral("SM5B"));
        QCOMPARE(w.mult->model()->headerData(w.mult->model()->columnOf("80"), Qt::Horizontal),
                 QVariant(QStringLiteral("80 m")));
        QCOMPARE(w.mult->footer()->text(), QStringLiteral("Unika : 1 st"));
        QVERIFY(w.mult->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // The same call on 80 m on two days fills the two 80 m period columns and leaves P1_40 empty.
    // Only the period cells carry bold blue, while the call cell has no font data at all.
    void jultestPeriodsShowInBoldBlue() {
        Windows w;
        w.MenuAction({"&Contest", "SSA Jultest"})->trigger();
        w.ApplyContest();
        TDataSet& log = w.frm->dm().Logg;
        for (const char* date : {"2026-12-25", "2026-12-26"}) {
            log.Append();
            for (const auto& [field, value] : {std::pair{"Date", date},
                                               {"UTC", "0830"},
                                               {"Band", "80"},
                                               {"Call", "SM5A"},
                                               {"NumRe", "001"},
                                               {"MsgRe", "ABCDE"}})
                log.SetText(field, value);
            QVERIFY(log.Post());
        }
        w.ws->show();
        w.ws->action("Uppdateralistan")->trigger();
        QCOMPARE(w.ws->footer()->text(), QStringLiteral("Unika : 1 st"));
        QCOMPARE(Shown(w.ws), (QStringList{"Call", "P1_40", "P1_80", "P2_40", "P2_80"}));
        QCOMPARE(Cell(w.ws, 0, "P1_80"), QStringLiteral("X"));
        QCOMPARE(Cell(w.ws, 0, "P2_80"), QStringLiteral("X"));
        QCOMPARE(Cell(w.ws, 0, "P1_40"), QString());
        const QModelIndex period = w.ws->model()->index(0, w.ws->model()->columnOf("P1_80"));
        QVERIFY(period.data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(period.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
        const QModelIndex call = w.ws->model()->index(0, 0);
        QVERIFY(!call.data(Qt::FontRole).isValid());
        QCOMPARE(w.ws->model()->headerData(period.column(), Qt::Horizontal),
                 QVariant(QStringLiteral("80-1")));
    }

    // Every contest after every other, through the main window's own lists: the columns
    // follow the one chosen last.
    void contestSwitchesSetTheColumnsOfAllThreeLists() {
        // This uses the main window's own lists rather than the fixture's, so the main window
        // itself must apply the columns. Nine contests give 72 ordered switches.
        MainWindowFixture w;
        TfrmMain& frm = *w.frm;
        const TWorkedToolWindow* lists[] = {frm.multForm(), frm.wkdStns(), frm.dxccMult()};
        for (const Contest& from : Contests())
            for (const Contest& to : Contests()) {
                if (&from == &to)
                    continue;
                w.MenuAction(from.menu)->trigger();
                // Every list that the first contest allows is shown, so a list found hidden after
                // the switch was open before it.
                for (MenuItem show :
                     {MenuItem::KordaLocator, MenuItem::KordaStationer, MenuItem::KordaDxcc})
                    if (frm.action(show)->isEnabled())
                        frm.action(show)->trigger();
                w.MenuAction(to.menu)->trigger();
                // For a switch from SSA MT to SAC the label is "&SSA MT -> SAC". It is printed
                // with any failing check.
                const QString step = from.menu.last() + " -> " + to.menu.last();
                // A closed list stays closed until its menu command shows it again.
                const auto check = [&step](const TWorkedToolWindow* window,
                                           const QStringList& expected) {
                    if (expected == Closed)
                        QVERIFY2(!window->isVisible(), qPrintable(step));
                    else
                        QVERIFY2(Shown(window) == expected, qPrintable(step));
                };
                check(lists[0], to.mu);
                check(lists[1], to.ws);
                check(lists[2], to.dxcc);
            }
    }

    // The contest is chosen without ApplyContest, so showing the multiplier window is what sets
    // its first header to "Län" and its columns.
    void activatingTheMultListTakesTheContestsFirstColumnTitle() {
        Windows w;
        w.MenuAction({"&Contest", "NRAU Baltic Contest"})->trigger();
        w.mult->show();
        QCOMPARE(w.mult->model()->headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Län")));
        QCOMPARE(Shown(w.mult), (QStringList{"Grid", "80", "40"}));
    }

    // Five countries are posted, and the footer gives the number of rows shown. EU (2) shows SM
    // and DL in posted order, NA (3) shows K, SA (5) shows none with footer "0", and "Alla"
    // restores all five.
    void continentChoiceFiltersTheCountries() {
        Windows w;
        TMemTable& dx = w.frm->dm().tblWkdDxcc;
        for (const auto& [prefix, continent] :
             {std::pair{"SM", "EU"}, {"K", "NA"}, {"JA", "AS"}, {"DL", "EU"}, {"VK", "OC"}}) {
            dx.Append();
            dx.SetText("Prefix", prefix);
            dx.SetText("Continent", continent);
            QVERIFY(dx.Post());
        }
        w.dxcc->show();
        QCOMPARE(w.dxcc->footer()->text(), QStringLiteral("5"));
        QVERIFY(w.dxcc->continents()->button(AllContinents)->isChecked());
        QStringList captions;
        for (QAbstractButton* b : w.dxcc->continents()->buttons())
            captions << b->text();
        QCOMPARE(captions, (QStringList{"AF", "AS", "EU", "NA", "OC", "SA", "Alla"}));
        struct Case {
            int item;
            QStringList prefixes;
        };
        for (const Case& c : {Case{2, {"SM", "DL"}}, Case{3, {"K"}}, Case{5, {}},
                              Case{AllContinents, {"SM", "K", "JA", "DL", "VK"}}}) {
            // A mouse click goes through the button group as a user's would, rather than calling
            // click() directly.
            QTest::mouseClick(w.dxcc->continents()->button(c.item), Qt::LeftButton);
            QStringList shown;
            for (int r = 0; r < w.dxcc->model()->rowCount(); ++r)
                shown << Cell(w.dxcc, r, "Prefix");
            QCOMPARE(shown, c.prefixes);
            QCOMPARE(w.dxcc->footer()->text(), QString::number(c.prefixes.size()));
        }
    }

    // The appended row is never posted, so tblWS is still being edited when Escape arrives. Escape
    // posts it, which leaves Browse with one record, and calls onEscape once.
    void escapePostsThePendingEditAndCallsBack() {
        Windows w;
        TMemTable& ws = w.frm->dm().tblWS;
        ws.Append();
        ws.SetText("Call", "SM5A");
        int escapes = 0;
        w.ws->onEscape = [&escapes] { ++escapes; };
        w.ws->show();
        QTest::keyClick(w.ws->grid(), Qt::Key_Escape);
        QCOMPARE(escapes, 1);
        QCOMPARE(ws.State(), TDataSetState::Browse);
        QCOMPARE(ws.RecordCount(), 1);
    }

    // Saving to a profile path whose file does not exist writes nothing. Once the file exists,
    // ReadLayout gives column 3 a width of 33 and the window 285 by 440.
    void layoutIsSavedAndReadBack() {
        Windows w;
        // No profile file: nothing is written.
        w.profile = w.appFolder() / "Profiles" / "SM5XYZ.ini";
        w.ws->action("Sparalge")->trigger();
        QVERIFY(!std::filesystem::exists(w.profile));

        std::filesystem::create_directories(w.profile.parent_path());
        // One existing section is written with CRLF line ends, so the later check shows that
        // saving keeps keys it does not own.
        std::ofstream(w.profile) << "[Station]\r\nCall=SM5XYZ\r\n";
        w.ws->ReadLayout();
        QCOMPARE(w.ws->grid()->columnWidth(3), 33);
        QCOMPARE(w.ws->size(), QSize(285, 440));
        w.ws->show();
        w.ws->resize(300, 420);
        w.ws->grid()->setColumnWidth(3, 51);
        w.ws->action("Sparalge")->trigger();
        {
            const TIniFile ini(w.profile);
            // The size and the width of column 3 are saved under WkdGrid next to the untouched
            // Station section.
            QCOMPARE(ini.ReadInteger("WkdGrid", "Width", 0), 300);
            QCOMPARE(ini.ReadInteger("WkdGrid", "Height", 0), 420);
            QCOMPARE(ini.ReadInteger("WkdGrid", "Col3W", 0), 51);
            QCOMPARE(ini.ReadString("Station", "Call", ""), std::string("SM5XYZ"));
        }

        // A font change is applied and kept at once.
        w.mult->setFontChooser([](const QFont&) { return QFont("Monaco", 11); });
        // The chooser stub returns Monaco 11 without any dialog. The font is applied to the grid
        // and written under MultGrid at once.
        w.mult->action("Byttypsnitt")->trigger();
        QCOMPARE(w.mult->grid()->font().pointSize(), 11);
        {
            const TIniFile ini(w.profile);
            QCOMPARE(ini.ReadString("MultGrid", "FontName", ""), std::string("Monaco"));
            QCOMPARE(ini.ReadInteger("MultGrid", "FontSize", 0), 11);
        }
        // The countries' font is applied only.
        w.dxcc->setFontChooser([](const QFont&) { return QFont("Monaco", 13); });
        // The countries window applies the chosen font but writes no DxccMult section.
        w.dxcc->action("Font")->trigger();
        QCOMPARE(w.dxcc->grid()->font().pointSize(), 13);
        QVERIFY(!TIniFile(w.profile).SectionExists("DxccMult"));

        // A new window reads what was kept.
        TfrmWkdStns again(w.frm->dm().tblWS, [&w] { return w.profile; });
        // The new stations window has the saved size and column width right after construction,
        // without being shown.
        QCOMPARE(again.size(), QSize(300, 420));
        QCOMPARE(again.grid()->columnWidth(3), 51);
        TMultForm multAgain(w.frm->dm().MU, w.frm->session(), [&w] { return w.profile; });
        // The multiplier window is shown before its font is checked, unlike the stations window
        // above.
        multAgain.show();
        QCOMPARE(multAgain.grid()->font().family(), QStringLiteral("Monaco"));
        QCOMPARE(multAgain.grid()->font().pointSize(), 11);
    }
};

// QTEST_MAIN supplies main and runs each private slot. The moc include is needed because this
// Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(WorkedWindowsTest)
#include "WorkedWindowsTest.moc"
