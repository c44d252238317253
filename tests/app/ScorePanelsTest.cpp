/*
 * Tests each contest's scoring and panels on its own, with no main window, against a session and
 * data module held together in Log. Rows go straight into the log table with no scoring, and then
 * a scoring object for NAC, SAC, NRAU or the rate statistics runs its recalculation and writes to
 * the real panel widgets. Views the checks don't need are stubs that ignore every call. The prefix
 * list gives a few countries so that calls resolve to countries and their distances. Labels are
 * found by their object names, the same way the main window finds them.
 */
#include "support/FakeClock.h"
#include "support/ScriptedDialogs.h"

#include "scoring/ImportProgress.h"
#include "scoring/MtScorePanel.h"
#include "scoring/NacPanel.h"
#include "scoring/NrauCountryList.h"
#include "scoring/NrauDistrictGrid.h"
#include "scoring/NrauRatePanel.h"
#include "scoring/RateChart.h"
#include "scoring/SacPanel.h"
#include "scoring/SacRatePanel.h"
#include "scoring/SacWorkedFields.h"
#include "scoring/TfrmRatePerHour.h"
#include "scoring/WorkedStations.h"
#include "session/TSession.h"

#include <QAbstractItemModelTester>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTableView>
#include <QValueAxis>
#include <QtTest>

#include <map>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Positions chosen so that the country squares come out exactly: lon and lat × 180.
constexpr std::string_view Prefixes =
    "header 1\n"
    "header 2\n"
    "header 3\n"
    "0100|2700|10350|Sweden|SM|||EU||284||x|y|SM#,SA#\n"
    "0100|4500|10800|Finland|OH|||EU||224||x|y|OH#\n"
    "0100|1800|9900|Fed. Rep. of Germany|DL|||EU||230||x|y|D[A-R]#\n"
    "0100|-16200|6300|United States|K|||NA||291||x|y|K#,W#,N#\n";

// Stubs whose methods do nothing, so scoring can run without a map, a status bar or the worked
// lists.
struct NoMap : NacMapView {
    void setDxDot(std::string_view) override {}
};

struct NoStatus : StatusBarView {
    void setButtonText(Button, std::string_view) override {}
    void setStatusPanel(int, std::string_view) override {}
};

struct NoLists : WorkedListsView {
    void showAllContinents() override {}
    void refreshWorkedLists() override {}
};

// An open log with its companion tables, as the data module holds them.
struct Log {
    // The log is marked open, the own locator set and the prefix list loaded before the table is
    // created; scoring reads all of these.
    Log() {
        session.Logg.LogOpen = true;
        session.Station.edLocator = "JO99BM";
        session.CallParser.LoadList(Prefixes);
        dm.CreateLogTable();
    }

    // A row with the given fields, posted without any scoring.
    void Row(std::initializer_list<std::pair<const char*, const char*>> texts,
             std::initializer_list<std::pair<const char*, int>> numbers = {}) {
        TMemTable& log = dm.Logg;
        log.Append();
        for (const auto& [field, text] : texts)
            log.SetText(field, text);
        for (const auto& [field, number] : numbers)
            log.SetValue(field, std::int32_t{number});
        QVERIFY(log.Post());
    }

    TSession session;
    TDM1 dm;
    ScriptedDialogs dialogs;
};

QString Text(const QLabel* label) {
    return label->text();
}

} // namespace

class ScorePanelsTest : public QObject {
    Q_OBJECT

private slots:
    void nacPanelShowsTheRecount() {
        Log log;
        TMtScorePanel mtPanel;
        TNacPanel panel;
        NoMap map;
        // NAC scoring is built on top of the MT scoring and its panel; both take references to
        // parts of the same session.
        TMtScoring mt(log.dm,
                      TMtInputs{log.session.Logg, log.session.ContestKind, log.session.Station,
                                log.session.Score},
                      mtPanel);
        TNacScoring nac(log.dm,
                        TNacInputs{log.session.Logg, log.session.ContestKind, log.session.Station,
                                   log.session.NacPts, log.session.Locator, log.session.CallParser,
                                   log.session.Dxc},
                        mt, panel, map, log.dialogs);
        // Before any recount the distance label shows a placeholder and no distance.
        QCOMPARE(Text(panel.label(NacLabel::lblODXd)), QStringLiteral("---- km"));

        // Two QSOs of 400 points: the earlier stays the ODX. The dupe is counted, not shown.
        log.Row({{"Call", "SM5A"}, {"MsgRe", "JO89AA"}, {"NDx", "*"}},
                {{"Po", 1}, {"Mul", 1}, {"QTF", 0}});
        log.Row({{"Call", "OH2B"}, {"MsgRe", "KP20LE"}, {"NDx", "*"}},
                {{"Po", 400}, {"Mul", 1}, {"QTF", 70}});
        log.Row({{"Call", "SM7C"}, {"MsgRe", "JO65AA"}}, {{"Po", 400}, {"Mul", 1}, {"QTF", 200}});
        log.Row({{"Call", "SM5A"}, {"MsgRe", "JO89AA"}, {"NDx", "D"}},
                {{"Po", 0}, {"Mul", 0}, {"QTF", 0}});
        // Traced: Po adds up to 1 + 400 + 400 + 0 = 801 over four rows, three of them not dupes.
        // The two rows marked NDx "*" give the DX count of 2, and OH2B is the first 400-point row,
        // with QTF 70. The total 2301 is 801 plus the 1500 bonus.
        nac.CalcNac();
        // By the labels' own names, as the main window and screen readers find them.
        const std::pair<const char*, const char*> shown[] = {
            {"nQso", "4"},         {"Sq", "3"},       {"qPts", "801"},    {"pBonus", "1500"},
            {"tScore", "2301"},    {"lblCDXCs", "2"}, {"lblODXd", "400"}, {"lblODXC", "OH2B"},
            {"lblODxL", "KP20LE"}, {"lblODXb", "70"},
        };
        for (const auto& [name, text] : shown)
            QCOMPARE(panel.findChild<QLabel*>(name)->text(), QString::fromUtf8(text));

        // The clear resets the total to 0 and the ODX call to "--".
        nac.ClrNacPts();
        QCOMPARE(Text(panel.label(NacLabel::tScore)), QStringLiteral("0"));
        QCOMPARE(Text(panel.label(NacLabel::lblODXC)), QStringLiteral("--"));
    }

    // The recalculation scores the log, fills both panels and the worked-before fields,
    // and borrows the progress window.
    void sacPanelsShowTheRecalculation() {
        Log log;
        log.session.ContestKind = ckSAC;
        TRateChart chart;
        TSacRatePanel rate(chart);
        TSacPanel panel(rate);
        TSacWorkedFields worked;
        TImportProgress progress;
        NoStatus status;
        NoLists lists;
        // The progress window and the dialogs are passed in as views, so the recalculation borrows
        // them rather than opening its own.
        TSacScoring sac(log.dm,
                        TSacInputs{log.session.Logg, log.session.ContestKind, log.session.Station,
                                   log.session.Sac, log.session.Locator, log.session.CallParser,
                                   log.session.Dxc},
                        TSacViews{panel, worked, status, lists, progress, log.dialogs});
        for (const auto& [call, band] : {std::pair{"DL1A", "80"},
                                         {"W1AW", "80"},
                                         {"SM5A", "80"},
                                         {"DL1A", "40"},
                                         {"K1ZZ", "20"},
                                         {"DL2B", "20"},
                                         {"DL1A", "80"}})
            log.Row({{"Date", "2026-09-19"},
                     {"UTC", "1200"},
                     {"Call", call},
                     {"Band", band},
                     {"NumRe", "5"}});
        // Traced per band: 80 has 4 QSOs, 2 multipliers and 5 points; 40 has 1, 1 and 2; 20 has 2,
        // 2 and 5. That makes 7 QSOs, 5 multipliers, 12 points and a score of 60 = 12 × 5.
        sac.ReCalculateSac();

        // 80: DL and W new, SM worth nothing, DL again a dupe; 40: DL; 20: K, DL.
        const std::pair<const char*, const char*> shown[] = {
            {"sQ80", "4"},   {"sM80", "2"},    {"sP80", "5"},    {"lbl80d", "2"}, {"sQ40", "1"},
            {"sM40", "1"},   {"sP40", "2"},    {"lbl40d", "0"},  {"sQ20", "2"},   {"sM20", "2"},
            {"sP20", "5"},   {"sQ15", "0"},    {"sQ10", "0"},    {"sQTot", "7"},  {"sMTot", "5"},
            {"sPTot", "12"}, {"lblDtot", "2"}, {"sScore", "60"},
        };
        for (const auto& [name, text] : shown)
            QCOMPARE(panel.findChild<QLabel*>(name)->text(), QString::fromUtf8(text));
        // M 5, P 12: a = Round(12.5) = 12 and b = Round((24 + 30) / 2) = 27 give 2 QSOs.
        const std::pair<const char*, const char*> whatIf[] = {
            {"lblEuQSOPts", "10"},  {"lblDxQsoPts", "15"}, {"lblNewMultPts", "24"},
            {"NewDxMultPts", "30"}, {"lblEuQvsMul", "2"},  {"lblQsoPerMult", "1,40"},
        };
        // These labels sit on the rate panel only; the SAC panel must not hold one of the same
        // name.
        for (const auto& [name, text] : whatIf) {
            QCOMPARE(rate.findChild<QLabel*>(name)->text(), QString::fromUtf8(text));
            QVERIFY(panel.findChild<QLabel*>(name) == nullptr);
        }

        // After the recalculation the window is hidden again with its own title and text, and its
        // bar ends at 7, one step per row.
        QVERIFY(progress.isHidden());
        QCOMPARE(progress.windowTitle(), QStringLiteral("Import progress"));
        QCOMPARE(progress.text()->text(), QStringLiteral("Importering av Cabrillo logg"));
        QCOMPARE(progress.bar()->maximum(), 7);
        QCOMPARE(progress.bar()->value(), 7);

        // The b_ fields show the call's own bands, 80 and 40. The w_ fields show the country's:
        // DL2B adds 20, so Germany counts as worked on 20 although DL1A does not.
        sac.ShowSacWorked("DL1A");
        const std::map<SacWorkedField, QString> known{
            {SacWorkedField::b_Call, "DL1A"},
            {SacWorkedField::b_80, "X"},
            {SacWorkedField::b_40, "X"},
            {SacWorkedField::b_20, ""},
            {SacWorkedField::wCountry, "Fed. Rep. of Germany"},
            {SacWorkedField::w80, "X"},
            {SacWorkedField::w40, "X"},
            {SacWorkedField::w20, "X"},
            {SacWorkedField::w15, ""},
        };
        for (const auto& [id, text] : known)
            QCOMPARE(worked.field(id)->text(), text);
        // OH9X isn't in the log but resolves to Finland by prefix, and every band field comes out
        // empty.
        sac.ShowSacWorked("OH9X");
        QCOMPARE(worked.field(SacWorkedField::wCountry)->text(), QStringLiteral("Finland"));
        for (SacWorkedField f :
             {SacWorkedField::b_80, SacWorkedField::b_40, SacWorkedField::w80, SacWorkedField::w20})
            QCOMPARE(worked.field(f)->text(), QString());
    }

    void progressWindowGivesBackItsText() {
        TImportProgress progress;
        ProgressView& view = progress;
        // Opening shows the window with the given text and makes 40 the bar's maximum.
        view.openProgress("Omräkning av loggen...", 40);
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.text()->text(), QStringLiteral("Omräkning av loggen..."));
        view.setProgress(10);
        QCOMPARE(progress.bar()->value(), 10);
        QCOMPARE(progress.bar()->maximum(), 40);
        view.openProgress("Andra texten", 5); // a second borrower keeps the window's own text
        // Closing hides the window and puts back its own text, whatever the borrowers set.
        view.closeProgress();
        QVERIFY(progress.isHidden());
        QCOMPARE(progress.text()->text(), QStringLiteral("Importering av Cabrillo logg"));
    }

    void rateLabelsChartAndHourTable() {
        Log log;
        FakeClock clock;
        // The clock stands at 12:25 UTC on the same day as the QSOs, which fixes what counts as
        // the last 10 and 60 minutes.
        clock.now = std::chrono::sys_days{std::chrono::year{2026} / 9 / 19} +
                    std::chrono::hours{12} + std::chrono::minutes{25};
        TRateChart chart;
        TSacRatePanel panel(chart);
        TRateStats stats(log.dm, log.session.Logg, clock, panel);
        TfrmRatePerHour window(log.dm.tblRate);
        QAbstractItemModelTester tester(&window.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto qso = [&log](const char* date, const std::string& utc, const char* band) {
            log.Row({{"Date", date}, {"UTC", utc.c_str()}, {"Band", band}, {"Call", "SM5A"}});
        };
        // 11 QSOs two minutes apart from 12:00.
        for (int m = 0; m <= 20; m += 2)
            qso("2026-09-19", (m < 10 ? "120" : "12") + std::to_string(m), "80");

        // The button's handler runs before CalcQPH, and the labels are read after both.
        stats.Kollatiden1Click();
        stats.CalcQPH();
        const auto shown = [&panel](const char* name) {
            return panel.findChild<QLabel*>(name)->text();
        };
        // Traced from 12:25, the last 10 minutes hold 12:16, 12:18 and 12:20, so 3 QSOs; 3 in 10
        // minutes gives the rate 18. All 11 fall within the last 60 minutes.
        QCOMPARE(shown("lblL10"), QStringLiteral("3"));
        QCOMPARE(shown("lbl10Rate"), QStringLiteral("18"));
        QCOMPARE(shown("lblL60"), QStringLiteral("11"));
        QCOMPARE(shown("lbl10QRate"), QStringLiteral(" 30"));
        QCOMPARE(shown("lbl100QRate"), QStringLiteral("0"));

        // An empty hour at 13, one QSO at 14:30 on 40 and one at 03:10 the next day.
        qso("2026-09-19", "1430", "40");
        qso("2026-09-20", "0310", "80");
        stats.CalcQPH();
        QChart* c = chart.chart();
        QCOMPARE(c->series().size(), 1);
        auto* stack = qobject_cast<QStackedBarSeries*>(c->series().first());
        QVERIFY(stack != nullptr);
        const QList<QBarSet*> hours = stack->barSets();
        // There is one bar set per hour, starting at 12z, and set k holds its value only at index
        // k, so at(k) equals the sum.
        QCOMPARE(hours.size(), 24);
        std::array<int, 24> expected{};
        expected[0] = 11;
        expected[2] = 1;
        // 03:10 on the next day is 15 hours after 12:00, so it goes to index 15; 14:30 goes to
        // index 2.
        expected[15] = 1;
        for (int k = 0; k < 24; ++k) {
            const QBarSet* bar = hours.at(k);
            QCOMPARE(bar->label(),
                     QString::fromLatin1(HourLabels[static_cast<std::size_t>(k)].data(), 2));
            QCOMPARE(bar->at(k), qreal(expected[static_cast<std::size_t>(k)]));
            QCOMPARE(bar->sum(), qreal(expected[static_cast<std::size_t>(k)]));
        }
        const auto axes = c->axes();
        QStringList titles;
        for (const QAbstractAxis* axis : axes)
            titles << axis->titleText();
        QVERIFY(titles.contains(QStringLiteral("Timmar från 12.00z")));
        QVERIFY(titles.contains(QStringLiteral("Rate per timme")));

        // The bar sets fetched before the clear report no values afterwards.
        chart.clearSeries();
        for (const QBarSet* bar : hours)
            QCOMPARE(bar->count(), 0);

        // The table by clock hour, whatever the day; a second run starts afresh.
        for (int run = 0; run < 2; ++run) {
            stats.CalcHourRate();
            TRateTableModel& model = window.model();
            QCOMPARE(model.rowCount(), 24);
            QCOMPARE(model.columnCount(), 8);
            const auto row = [&model](int r) {
                QStringList cells;
                for (int col = 0; col < model.columnCount(); ++col)
                    cells << model.index(r, col).data().toString();
                return cells.join(' ');
            };
            // Columns are the hour, the counts for 80, 40, 20, 15 and 10, the hour's total and the
            // running total. The running total goes 11 at 12, still 11 at 13, 12 at 14, and 13
            // from 03 on.
            QCOMPARE(row(0), QStringLiteral("12 11 0 0 0 0 11 11"));
            QCOMPARE(row(1), QStringLiteral("13 0 0 0 0 0 0 11"));
            QCOMPARE(row(2), QStringLiteral("14 0 1 0 0 0 1 12"));
            QCOMPARE(row(15), QStringLiteral("03 1 0 0 0 0 1 13"));
            QCOMPARE(row(23), QStringLiteral("11 0 0 0 0 0 0 13"));
        }
        QStringList headers;
        for (int col = 0; col < 8; ++col)
            headers << window.model().headerData(col, Qt::Horizontal).toString();
        QCOMPARE(headers.join(' '), QStringLiteral("Hour 80 40 20 15 10 Tot Acc"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Rate per Hour"));
        QCOMPARE(window.grid()->model(), &window.model());
    }

    void nrauGridRatePanelAndCountryLists() {
        Log log;
        log.session.ContestKind = ckNRAU;
        TMtScorePanel mtPanel;
        TNrauDistrictGrid grid;
        TNrauRatePanel rate;
        TNrauCountryList countries;
        TMtScoring mt(log.dm,
                      TMtInputs{log.session.Logg, log.session.ContestKind, log.session.Station,
                                log.session.Score},
                      mtPanel);
        TNrauScoring nrau(log.dm,
                          TNrauInputs{log.session.Logg, log.session.ContestKind, log.session.Score},
                          mt, grid, rate, countries);
        int focused = 0;
        countries.onCountryClicked = [&nrau](int c) { nrau.CountryButtonClick(c); };
        countries.onFocusCall = [&focused] { ++focused; };
        nrau.DrawNRAUMultList();
        // The grid has 8 rows, and district "UP" is at row 5, column 15.
        QCOMPARE(grid.rowCount(), 8);
        QCOMPARE(grid.item(5, 15)->text(), QStringLiteral("UP"));
        QCOMPARE(grid.item(0, 0)->background().color(), QColor(0xCF, 0xFC, 0xCA));

        // Logged as the logging routine does: the values, the row, the after-post steps.
        const auto qso = [&](const char* call, const char* band, const char* district, int dxcc) {
            TLogg& L = log.session.Logg;
            L.CurCall = call;
            L.Band = band;
            L.IsDupe = IsQsoB4(log.dm.tblWS, call, band);
            const TNrauQsoValues v = nrau.NewQsoValues(district);
            log.Row({{"Date", "2026-12-12"},
                     {"UTC", "0630"},
                     {"Call", call},
                     {"Band", band},
                     {"MsgRe", v.MsgRe.c_str()},
                     {"Grid", v.MsgRe.c_str()},
                     {"Mu", v.Mu.c_str()}},
                    {{"Po", v.Po}, {"Mul", v.Mul}, {"DxNr", dxcc}});
            nrau.QsoPosted(v.MsgRe);
            nrau.CalcPoints();
        };
        qso("SM5A", "40", "UP", 284);
        QCOMPARE(grid.item(5, 15)->background().color(), QColor(Qt::yellow));
        qso("SM5B", "40", "UP", 284);
        qso("SM5C", "80", "UP", 284);
        qso("LA1A", "80", "OS", 266);
        // cellColor takes the same cell as (15, 5), column first. After three UP QSOs on 40, 40
        // and 80 the cell is lime, where one QSO made it yellow.
        QCOMPARE(grid.cellColor(15, 5), std::optional<std::uint32_t>(NrauLime));
        QCOMPARE(grid.item(5, 15)->background().color(), QColor(0x00, 0xFF, 0x00));
        QCOMPARE(grid.item(1, 12)->text(), QStringLiteral("OS"));
        QCOMPARE(grid.item(1, 12)->background().color(), QColor(0x00, 0xFF, 0xFF));
        QCOMPARE(grid.item(5, 14)->background().color(), QColor(0xEF, 0xF0, 0xAA));

        // Q 4, M 3, P 8.
        QCOMPARE(Text(mtPanel.label(ScoreLabel::Score)), QStringLiteral("24"));
        const std::pair<const char*, const char*> shown[] = {
            {"lblNNQP", "6"}, {"lblNNMP", "16"}, {"lblNQM", "1,3"}, {"lblNNMV", "2,7"}};
        for (const auto& [name, text] : shown)
            QCOMPARE(rate.findChild<QLabel*>(name)->text(), QString::fromUtf8(text));

        countries.show();
        // The list is hidden until a country button is pressed.
        QVERIFY(countries.list()->isHidden());
        QCOMPARE(countries.button(5)->text(), QStringLiteral("SM"));
        // sButton6 is the button that button(5) returns, so the click here and the later click on
        // button(5) hit the same button: the first shows the SM list and the second hides and
        // empties it.
        QTest::mouseClick(countries.findChild<QPushButton*>("sButton6"), Qt::LeftButton);
        QVERIFY(countries.list()->isVisible());
        QStringList items;
        for (int i = 0; i < countries.list()->count(); ++i)
            items << countries.list()->item(i)->text();
        // The list holds only the SM QSOs, each with district and band; LA1A is not in it.
        QCOMPARE(items, (QStringList{"SM5A UP 40", "SM5B UP 40", "SM5C UP 80"}));
        QTest::mouseClick(countries.button(5), Qt::LeftButton);
        QVERIFY(countries.list()->isHidden());
        QCOMPARE(countries.list()->count(), 0);
        // Each of the two clicks asked once for focus back on the call field.
        QCOMPARE(focused, 2);
    }
};

QTEST_MAIN(ScorePanelsTest)
#include "ScorePanelsTest.moc"
