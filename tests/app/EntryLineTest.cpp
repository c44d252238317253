/*
 * Types whole QSOs into the main window's real entry line and checks what reaches the log file on
 * disk, along with the fields' colours and focus, the duplicate grid, the master-call list, the
 * worked-call memo and the score labels. Window extends MainWindowFixture with a prefix file, the
 * own locator JO89WK, NollRG 2 and FastKeyer. OpenLog must run before any typing: it points the
 * session at a new log file in the fixture's directory, creates the table, resets the reports and
 * enables the entry panel with the focus on the callsign. Type waits for its field to hold the
 * focus before typing, so each step follows the entry line's own focus moves. Saved re-reads the
 * file into a fresh table, so the checks see what was written to disk rather than the window's
 * memory.
 */
#include "MainWindowFixture.h"

#include "callsigns/MasterCallDB.h"
#include "logstore/LogFile.h"
#include "logstore/LogGridView.h"
#include "logstore/TDM1.h"
#include "scoring/CallMemo.h"
#include "session/QsoServices.h"
#include "session/TSession.h"
#include "support/LogStoreFixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>

using namespace tarvo;
using namespace tarvo::test;

// Whole QSOs typed into the real entry line, logged into a log file on disk.
class EntryLineTest : public QObject {
    Q_OBJECT

private:
    struct Window : MainWindowFixture {
        Window() {
            TSession& s = frm->session();
            s.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_DIR);
            s.Station.edLocator = "JO89WK";
            // The own locator is set both in the station settings and in s.Locator. The NAC
            // distance below is measured from JO89WK.
            ApplyOwnLocator(s.Locator, "JO89WK");
            s.Station.NollRG = 2;
            FastKeyer();
            frm->show();
            // Shown and activated, so that key clicks reach the focused entry field.
            frm->activateWindow();
        }
        // A new, empty log of the active contest, as the log commands leave it.
        void OpenLog() {
            TSession& s = frm->session();
            s.Logg.LogFileName = dir.filePath("SM5XYZ.bin").toStdString();
            s.Logg.LogOpen = true;
            s.Logg.LogDate = "2026-12-24";
            // The table is created before the reports are reset and the panel is enabled. The
            // focus goes to the callsign last, so the first Type finds it there.
            frm->dm().CreateLogTable();
            ResetReports(s.Logg, *frm);
            frm->setPanelEnabled(Panel::pnlEntry, true);
            frm->setFocus(Field::edCall);
        }
        QLineEdit* Edit(Field f) const { return frm->entryLine().edit(f); }
        void Type(Field f, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            // Each Type waits until the field holds the focus, then types and presses Return with
            // the given modifiers, such as Ctrl in ctrlEnterLogsAtOnce.
            QTRY_VERIFY(Edit(f)->hasFocus());
            QTest::keyClicks(Edit(f), text);
            QTest::keyClick(Edit(f), Qt::Key_Return, mods);
        }
        // The log file as it is on disk.
        std::unique_ptr<TMemTable> Saved() const {
            auto saved = std::make_unique<TMemTable>();
            saved->CreateTable(LogFieldDefs(), LogIndexDefs());
            // ReadLogFile returns an empty string on success. A failure is only warned about here,
            // so the record counts checked afterwards are what report it.
            const std::string error = ReadLogFile(*saved, frm->session().Logg.LogFileName);
            if (!error.empty())
                qWarning("%s", error.c_str());
            saved->Open();
            // Positioned on the last record, so Text reads the newest QSO unless a test moves
            // elsewhere.
            saved->Last();
            return saved;
        }
        // Base is the field's background colour, and Text is its text colour.
        QColor Background(Field f) const { return Edit(f)->palette().color(QPalette::Base); }
        QColor TextColour(Field f) const { return Edit(f)->palette().color(QPalette::Text); }
    };

private slots:
    void mtRunQsoIsLoggedAndSaved() {
        Window w;
        w.OpenLog();
        // Opening the log shows serial 001 before anything is typed.
        QTRY_COMPARE(w.Edit(Field::edNumSe)->text(), QStringLiteral("001"));
        w.Type(Field::edCall, "sm5abc");
        QCOMPARE(w.Edit(Field::edCall)->text(), QStringLiteral("SM5ABC"));
        w.Type(Field::edNumRe, "12");
        w.Type(Field::edMsgRe, "jo99bm");

        // The focus returning to the callsign marks the QSO as done, so the file is read only
        // after that.
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        const auto saved = w.Saved();
        QCOMPARE(saved->RecordCount(), 1);
        QCOMPARE(saved->Text("Call"), std::string("SM5ABC"));
        QCOMPARE(saved->Text("NumSe"), std::string("001"));
        QCOMPARE(saved->Text("NumRe"), std::string("12"));
        QCOMPARE(saved->Text("MsgRe"), std::string("JO99BM"));
        QCOMPARE(saved->Text("Po"), std::string("2"));
        QCOMPARE(saved->Text("Mul"), std::string("1"));
        QCOMPARE(saved->Text("UTC"), std::string("1830"));
        // The serial advances to 002 in both the field and its label. The callsign field is
        // emptied and turns green.
        QCOMPARE(w.Edit(Field::edNumSe)->text(), QStringLiteral("002"));
        QCOMPARE(w.frm->label(Label::lblNumSe)->text(), QStringLiteral("002"));
        QCOMPARE(w.Edit(Field::edCall)->text(), QString());
        QCOMPARE(w.Background(Field::edCall), QColor(0, 255, 0));
        // The worked-call memo follows once the QSO is done.
        auto* memo40 = w.frm->findChild<TCallMemo*>("WkdMemo40");
        QVERIFY(memo40 != nullptr);
        // The memo receives the call followed by two spaces, and it is filled only after the QSO
        // is logged, hence the polling.
        QTRY_COMPARE(memo40->toPlainText(), QStringLiteral("SM5ABC  "));
        QCOMPARE(memo40->visualLines(), QStringList{QStringLiteral("SM5ABC  ")});
        // Esc in the memo goes back to the callsign.
        memo40->setFocus();
        QTRY_VERIFY(memo40->hasFocus());
        QTest::keyClick(memo40, Qt::Key_Escape);
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
    }

    // Worked on the band: marked while it is typed; the earlier QSO in the duplicate grid
    // makes the mark red with yellow text.
    void duplicateIsMarkedWhileTyped() {
        Window w;
        w.OpenLog();
        w.Type(Field::edCall, "SM5ABC");
        w.Type(Field::edNumRe, "1");
        w.Type(Field::edMsgRe, "JO99BM");
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());

        // Typed without Return, the call is marked a duplicate at once. The exchange from the
        // earlier QSO is offered, and row 0 of the duplicate grid turns red.
        QTest::keyClicks(w.Edit(Field::edCall), "SM5ABC");
        QVERIFY(w.frm->session().Logg.IsDupe);
        QCOMPARE(w.Background(Field::edCall), QColor(255, 0, 0));
        QCOMPARE(w.TextColour(Field::edCall), QColor(255, 255, 0));
        QCOMPARE(w.Edit(Field::edMsgRe)->text(), QStringLiteral("JO99BM"));
        QCOMPARE(w.frm->dupeGrid()->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
                 QColor(255, 0, 0));

        // One backspace makes the call no longer a duplicate, and the field returns to white with
        // blue text.
        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_Backspace);
        QVERIFY(!w.frm->session().Logg.IsDupe);
        QCOMPARE(w.Background(Field::edCall), QColor(255, 255, 255));
        QCOMPARE(w.TextColour(Field::edCall), QColor(0, 0, 255));
    }

    // Key by key, the duplicate grid and the master-call list follow the call without a
    // reset: the rows of the log that begin with it, in log order, the duplicate in red.
    void theGridAndTheMasterListFollowTheTypedCall() {
        Window w;
        // Style 1 lets the final Space below clear the line.
        w.frm->session().Station.grpBoxRensaStyle = 1; // Space clears the line
        w.OpenLog();
        TSession& s = w.frm->session();
        // The master data is built from one call per line. LoadMasterBytes returns an empty string
        // on success.
        QCOMPARE(
            s.MC.LoadMasterBytes(MakeMasterFile("SM5ABC\nSM5ABD\nSM5AXX\nSM6XY\n"), "master.dta"),
            std::string());
        // Four QSOs are logged in this order, which is the order the grid shows them in.
        for (const char* call : {"SM5ABC", "SM6XY", "SM5ABD", "OH2XX"}) {
            w.Type(Field::edCall, call);
            w.Type(Field::edNumRe, "1");
            w.Type(Field::edMsgRe, "JO99BM");
            QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        }
        QAbstractItemModel* grid = w.frm->dupeGrid()->model();
        // Checks the grid model's consistency on every change and fails the test through QtTest.
        QAbstractItemModelTester tester(grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        int resets = 0;
        // Counts model resets. The grid must follow each key with row changes alone, so the count
        // stays 0.
        connect(grid, &QAbstractItemModel::modelReset, [&] { ++resets; });
        const auto rows = [&] {
            QStringList calls;
            for (int r = 0; r < grid->rowCount(); ++r)
                calls << grid->index(r, GridColumn("CALL")).data().toString();
            return calls;
        };
        const auto listed = [&] {
            QStringList calls;
            for (int r = 0; r < w.frm->masterList()->count(); ++r)
                calls << w.frm->masterList()->item(r)->text();
            return calls;
        };
        // For each key, the expected grid rows are the logged calls that begin with the typed
        // text. For example, "SM5" drops SM6XY, "SM5ABD" keeps one row, and the backspace back to
        // "SM5AB" restores both.
        const struct {
            Qt::Key key;
            QStringList grid;
            QStringList master; // when the field has 3 characters or more
        } keys[] = {
            {Qt::Key_S, {"SM5ABC", "SM6XY", "SM5ABD"}, {}},
            {Qt::Key_M, {"SM5ABC", "SM6XY", "SM5ABD"}, {}},
            {Qt::Key_5, {"SM5ABC", "SM5ABD"}, {"SM5ABC", "SM5ABD", "SM5AXX"}},
            {Qt::Key_A, {"SM5ABC", "SM5ABD"}, {"SM5ABC", "SM5ABD", "SM5AXX"}},
            {Qt::Key_B, {"SM5ABC", "SM5ABD"}, {"SM5ABC", "SM5ABD"}},
            {Qt::Key_D, {"SM5ABD"}, {"SM5ABD"}},
            {Qt::Key_Backspace, {"SM5ABC", "SM5ABD"}, {"SM5ABC", "SM5ABD"}},
            {Qt::Key_C, {"SM5ABC"}, {"SM5ABC"}},
            {Qt::Key_Backspace, {"SM5ABC", "SM5ABD"}, {"SM5ABC", "SM5ABD"}},
            {Qt::Key_Backspace, {"SM5ABC", "SM5ABD"}, {"SM5ABC", "SM5ABD", "SM5AXX"}},
            {Qt::Key_X, {}, {"SM5AXX"}},
        };
        for (const auto& k : keys) {
            QTest::keyClick(w.Edit(Field::edCall), k.key);
            const QString typed = w.Edit(Field::edCall)->text();
            QCOMPARE(rows(), k.grid);
            // The master list is checked only once the field holds 3 characters or more.
            if (typed.size() > 2)
                QCOMPARE(listed(), k.master);
            for (int r = 0; r < grid->rowCount(); ++r)
                QCOMPARE(grid->index(r, 0).data(Qt::BackgroundRole).value<QColor>(),
                         rows()[r] == typed ? QColor(Qt::red) : QColor(0xB3, 0xD8, 0xFF));
        }
        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_Space);
        QCOMPARE(w.Edit(Field::edCall)->text(), QString());
        // After Space clears the line, all four logged calls show again in log order.
        QCOMPARE(rows(), (QStringList{"SM5ABC", "SM6XY", "SM5ABD", "OH2XX"}));
        QCOMPARE(resets, 0);
    }

    void ctrlEnterLogsAtOnce() {
        Window w;
        w.OpenLog();
        w.Type(Field::edCall, "SM5ABC");
        // Ctrl+Return on the number logs the QSO at once with an empty exchange, and the number
        // field is cleared.
        w.Type(Field::edNumRe, "7", Qt::ControlModifier);
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        const auto saved = w.Saved();
        QCOMPARE(saved->RecordCount(), 1);
        QCOMPARE(saved->Text("NumRe"), std::string("7"));
        QCOMPARE(saved->Text("MsgRe"), std::string());
        QCOMPARE(w.Edit(Field::edNumRe)->text(), QString());
    }

    void nacQsoScoresTheDistance() {
        Window w;
        w.frm->contests().NAC1441Click();
        w.OpenLog();
        w.Type(Field::edCall, "SM5ABC");
        // NAC asks for the locator straight after the callsign.
        w.Type(Field::edMsgRe, "JO99BM");
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        const auto saved = w.Saved();
        QCOMPARE(saved->RecordCount(), 1);
        // Points are the distance rounded up to whole kilometres, so 123.4 km would score 124.
        const int km = static_cast<int>(std::ceil(LocDistance("JO89WK", "JO99BM")));
        QCOMPARE(saved->Text("Po"), std::to_string(km));
        QCOMPARE(saved->Text("Band"), std::string("2"));
        // A screen reader hears each figure with what it is.
        const auto heard = [&w](const char* name) {
            QLabel* label = w.frm->findChild<QLabel*>(name);
            return label != nullptr
                       ? QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name)
                       : QString();
        };
        QCOMPARE(heard("nQso"), QStringLiteral("QSO 1"));
        QCOMPARE(heard("qPts"), QStringLiteral("Pts %1").arg(km));
        // The expected score is the points plus 500.
        QCOMPARE(heard("tScore"), QStringLiteral("Score %1").arg(km + 500));
        QCOMPARE(heard("qTot"), QStringLiteral("Q Tot. 0")); // the MT panel stands beside it
    }

    // The number's Enter logs the SAC QSO; the next key is the next callsign.
    void sacQsoIsLoggedFromTheNumber() {
        Window w;
        w.frm->contests().ScandinavianActivity1Click();
        w.OpenLog();
        // Typed into the callsign field, 40 changes the band instead of being taken as a call.
        w.Type(Field::edCall, "40");
        QCOMPARE(w.frm->session().Logg.Band, std::string("40"));
        w.Type(Field::edCall, "DL1ABC");
        w.Type(Field::edNumRe, "");
        // An empty number is refused: the field turns red and keeps the focus.
        QCOMPARE(w.Background(Field::edNumRe), QColor(255, 0, 0));
        w.Type(Field::edNumRe, "15");
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        // Confirms that the focus stays on the callsign and is not moved again a moment later.
        QTest::qWait(50);
        QVERIFY(w.Edit(Field::edCall)->hasFocus());
        const auto saved = w.Saved();
        QCOMPARE(saved->RecordCount(), 1);
        QCOMPARE(saved->Text("Call"), std::string("DL1ABC"));
        QCOMPARE(saved->Text("Po"), std::string("2"));
        // The multiplier is the band followed by DL.
        QCOMPARE(saved->Text("Mu"), std::string("40DL"));
        QCOMPARE(w.frm->session().Sac.SacQso[1], 1);
    }

    // Space clears the line from the callsign; from the number it goes to the report.
    void spaceClearsOrGoesToTheReport() {
        Window w;
        w.frm->session().Station.grpBoxRensaStyle = 1;
        w.OpenLog();
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        QTest::keyClicks(w.Edit(Field::edCall), "SM5ABC");
        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_Return);
        QTRY_VERIFY(w.Edit(Field::edNumRe)->hasFocus());
        // Space in the number field moves to the report and leaves the callsign as it is.
        QTest::keyClick(w.Edit(Field::edNumRe), Qt::Key_Space);
        QTRY_VERIFY(w.Edit(Field::edRstRe)->hasFocus());
        QCOMPARE(w.Edit(Field::edCall)->text(), QStringLiteral("SM5ABC"));
        // A report that is not valid keeps the focus.
        w.Edit(Field::edRstRe)->setText("5");
        w.frm->setFocus(Field::edCall);
        // Gives the window time to move the focus, which it must not do while the report is "5".
        QTest::qWait(20);
        QVERIFY(w.Edit(Field::edRstRe)->hasFocus());
        w.Edit(Field::edRstRe)->setText("579");
        w.frm->setFocus(Field::edCall);
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_Space);
        QCOMPARE(w.Edit(Field::edCall)->text(), QString());
    }

    // The exchange offered from the earlier QSO is replaced by what the operator types:
    // the first key takes the place of the whole offered text.
    void typingReplacesTheOfferedExchange_data() {
        // Per contest: the number typed, the first QSO's exchange, what the repeat QSO must offer,
        // and the replacement typed over it. NAC has no number.
        QTest::addColumn<int>("contest");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("typed");
        QTest::newRow("MT") << int(ckMT) << "5"
                            << "KP05UR"
                            << "KP05UR"
                            << "kp06aa";
        QTest::newRow("NAC") << int(ckNAC) << ""
                             << "KP05UR"
                             << "KP05UR"
                             << "kp06aa";
        QTest::newRow("NRAU") << int(ckNRAU) << "1"
                              << "UP"
                              << "UP"
                              << "vl";
    }
    void typingReplacesTheOfferedExchange() {
        QFETCH(int, contest);
        QFETCH(QString, number);
        QFETCH(QString, first);
        QFETCH(QString, offered);
        QFETCH(QString, typed);
        Window w;
        // The MT row selects nothing, so it uses the contest the window starts with. NRAU needs
        // edLaen set before its menu entry is triggered.
        if (contest == ckNAC)
            w.frm->contests().NAC1441Click();
        else if (contest == ckNRAU) {
            w.frm->session().Station.edLaen = "SL";
            w.MenuAction({"&Contest", "NRAU Baltic Contest"})->trigger();
        }
        w.OpenLog();
        const auto qso = [&](const QString& call, const QString& message) {
            w.Type(Field::edCall, call);
            // NAC goes straight from the callsign to the locator, so no number is typed.
            if (contest != ckNAC)
                w.Type(Field::edNumRe, number);
            QTRY_VERIFY(w.Edit(Field::edMsgRe)->hasFocus());
            QTest::keyClicks(w.Edit(Field::edMsgRe), message);
            QTest::keyClick(w.Edit(Field::edMsgRe), Qt::Key_Return);
            QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        };
        qso("SM2KAL", first);
        // The same call again is a duplicate, and its exchange field comes pre-filled with the
        // offered text.
        w.Type(Field::edCall, "SM2KAL");
        if (contest != ckNAC)
            w.Type(Field::edNumRe, number);
        QTRY_VERIFY(w.Edit(Field::edMsgRe)->hasFocus());
        QCOMPARE(w.Edit(Field::edMsgRe)->text(), offered);
        QTest::keyClicks(w.Edit(Field::edMsgRe), typed);
        // The first key replaces the whole offered text, so the field equals the typed text in
        // upper case, not the offer followed by the typed text.
        QCOMPARE(w.Edit(Field::edMsgRe)->text(), typed.toUpper());
        QTest::keyClick(w.Edit(Field::edMsgRe), Qt::Key_Return);
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        const auto saved = w.Saved();
        QCOMPARE(saved->RecordCount(), 2);
        QCOMPARE(saved->Text("MsgRe"), typed.toUpper().toStdString());
        // The duplicate claims nothing; the next station in the new square or district does.
        QCOMPARE(saved->Text("Mul"), std::string("0"));
        qso("SM2XYZ", typed);
        QCOMPARE(w.Saved()->Text("Mul"), std::string("1"));
    }

    // A NAC QSO without a locator, then five QSOs typed straight on: each is logged as
    // typed and no box comes between them.
    void aNacEveningGoesOnWithoutABoxAfterAnUnsureLocator() {
        Window w;
        w.frm->contests().NAC1441Click();
        w.OpenLog();
        const char* qsos[][2] = {{"SM3QQQ", "?"},      {"SM5AAA", "JO99AA"}, {"SM5BBB", "JO89XX"},
                                 {"OH1CCC", "KP10AA"}, {"LA1DDD", "JO59AA"}, {"SM7EEE", "JO65AA"}};
        // Only dialogs raised during these six QSOs count. The failure message shows the first
        // dialog's text.
        w.dialogs.asked.clear();
        for (const auto& q : qsos) {
            // Keys are sent without waiting for the focus, so the entry line must keep up with
            // typing straight on.
            QTest::keyClicks(w.Edit(Field::edCall), q[0]);
            QTest::keyClick(w.Edit(Field::edCall), Qt::Key_Return);
            QTest::keyClicks(w.Edit(Field::edMsgRe), q[1]);
            QTest::keyClick(w.Edit(Field::edMsgRe), Qt::Key_Return);
        }
        QVERIFY2(w.dialogs.asked.empty(),
                 w.dialogs.asked.empty() ? "" : w.dialogs.asked[0].text.c_str());
        const auto saved = w.Saved();
        QCOMPARE(saved->RecordCount(), 6);
        for (int r = 0; r < 6; ++r) {
            saved->MoveTo(r);
            QCOMPARE(saved->Text("Call"), std::string(qsos[r][0]));
            // The locator "?" is logged as six dashes. Every other QSO is logged as typed, in
            // typed order.
            QCOMPARE(saved->Text("MsgRe"), std::string(r == 0 ? "------" : qsos[r][1]));
        }
    }

    void escapeInTheDuplicateGridGoesBackToTheCallsign() {
        Window w;
        w.OpenLog();
        w.frm->dupeGrid()->setFocus();
        QTRY_VERIFY(w.frm->dupeGrid()->hasFocus());
        QTest::keyClick(w.frm->dupeGrid(), Qt::Key_Escape);
        // Escape in the duplicate grid returns the focus to the callsign field.
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
    }
};

// QTEST_MAIN runs each private slot as a test. The moc include is needed for the Q_OBJECT class
// declared in this file.
QTEST_MAIN(EntryLineTest)
#include "EntryLineTest.moc"
