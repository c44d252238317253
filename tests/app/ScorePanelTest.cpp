/*
 * Tests the score panel in the real main window as QSOs enter the log, and the recalculation menu
 * under a different contest. Window is a fixture that opens an empty log directly and shows the
 * window, and Post adds one row through the data set's Append, SetText and Post, so the store's
 * own hooks do the scoring. The checks read the panel's labels, the multiplier and worked-station
 * footers and the per-band call memo.
 */
#include "MainWindowFixture.h"

#include "scoring/CallMemo.h"
#include "scoring/MtScorePanel.h"
#include "scoring/TMultForm.h"
#include "scoring/TfrmWkdStns.h"

#include <QLabel>

using namespace tarvo;
using namespace tarvo::test;

class ScorePanelTest : public QObject {
    Q_OBJECT

private:
    // A shown window with an open, empty log.
    struct Window : MainWindowFixture {
        Window() {
            // The log is marked open and its table created directly, with no menu or file dialog,
            // and the window is shown only after that.
            frm->session().Station.edLocator = "JO99BM";
            frm->session().Logg.LogFileName = dir.filePath("SM5XYZ-MT-CW.bin").toStdString();
            frm->session().Logg.LogOpen = true;
            frm->dm().CreateLogTable();
            frm->show();
        }
        // A row as typed into the log grid: the store's hooks score it.
        void Post(const char* call, const char* band, const char* msgRe, const char* date,
                  const char* numRe = "001") {
            TDataSet& log = frm->dm().Logg;
            log.Append();
            for (const auto& [field, value] : {std::pair{"Date", date},
                                               {"UTC", "1840"},
                                               {"Band", band},
                                               {"Frq", band[0] == '8' ? "3510000" : "7010000"},
                                               {"Call", call},
                                               {"NumRe", numRe},
                                               {"MsgRe", msgRe}})
                log.SetText(field, value);
            // Post returns whether the row was kept; a refused row fails the test here.
            QVERIFY(log.Post());
        }
        QString Shown(ScoreLabel l) const { return frm->scorePanel()->label(l)->text(); }
    };

private slots:
    void mtPanelFollowsTheLog() {
        Window w;
        QCOMPARE(w.Shown(ScoreLabel::Score), QStringLiteral("0"));
        // SM5A is logged on 80 and on 40, and SM5B on 80.
        w.Post("SM5A", "80", "JO89AA", "2026-12-12");
        w.Post("SM5B", "80", "JO67BB", "2026-12-12");
        w.Post("SM5A", "40", "JO89AA", "2026-12-12");
        QCOMPARE(w.Shown(ScoreLabel::qTot), QStringLiteral("3"));
        QCOMPARE(w.Shown(ScoreLabel::mTot), QStringLiteral("3"));
        QCOMPARE(w.Shown(ScoreLabel::Pts), QStringLiteral("6"));
        // 18 is the 6 points times the 3 multipliers shown.
        QCOMPARE(w.Shown(ScoreLabel::Score), QStringLiteral("18"));
        QVERIFY(w.frm->panel(Panel::pnlMTMults)->isVisible());
        // The lists and memos follow the recalculation.
        QCOMPARE(w.frm->multForm()->footer()->text(), QStringLiteral("Unika : 2 st"));
        QCOMPARE(w.frm->wkdStns()->footer()->text(), QStringLiteral("Unika : 2 st"));
        auto* memo80 = w.frm->findChild<TCallMemo*>("WkdMemo80");
        QVERIFY(memo80 != nullptr);
        // The 80 m memo lists only the calls worked on 80, each followed by two spaces; SM5A's 40
        // m QSO is not in it.
        QCOMPARE(memo80->toPlainText(), QStringLiteral("SM5A  SM5B  "));
    }

    void recalculationMenuRunsTheActiveContestsOwn() {
        Window w;
        w.MenuAction({"&Contest", "SSA Jultest"})->trigger();
        QCOMPARE(w.frm->session().ContestKind, ckJultest);
        // The MT multiplier panel is hidden once the Jultest contest is chosen.
        QVERIFY(!w.frm->panel(Panel::pnlMTMults)->isVisible());
        w.Post("SM5A", "80", "ABCDE", "2026-12-25");
        w.Post("SM5A", "80", "QWERT", "2026-12-25");
        w.Post("SM5A", "80", "QWERT", "2026-12-26");
        // The three rows were scored under Jultest as they were posted; the menu runs the active
        // contest's own recalculation, which gives these totals.
        w.MenuAction({"V&erktyg", "Räkna om loggen"})->trigger();
        QCOMPARE(w.Shown(ScoreLabel::qTot), QStringLiteral("3"));
        QCOMPARE(w.Shown(ScoreLabel::Pts), QStringLiteral("4"));
        QCOMPARE(w.Shown(ScoreLabel::Score), QStringLiteral("4"));
    }
};

QTEST_MAIN(ScorePanelTest)
#include "ScorePanelTest.moc"
