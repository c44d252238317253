/*
 * Runs one MT evening through the real main window. It creates a log from the menu, types five
 * QSOs field by field into the entry line, closes the log and opens it again from the recent-files
 * list. It then checks the score, the next sent number and the records on disk. The reopened log
 * is used to show that a new QSO first reaches the journal beside the file. Both the file and the
 * journal are read back together as one log.
 */
#include "MainWindowFixture.h"

#include "logstore/LogFile.h"
#include "logstore/LogJournal.h"
#include "logstore/TDM1.h"
#include "scoring/MtScorePanel.h"
#include "session/TSession.h"
#include "support/FileBytes.h"

#include <QLabel>
#include <QLineEdit>

using namespace tarvo;
using namespace tarvo::test;

// A whole MT evening through the menus and the entry line.
class LogLifecycleTest : public QObject {
    Q_OBJECT

private:
    struct Qso {
        const char* call;
        const char* number;
        const char* locator;
    };

    // Type waits for the field to hold focus, because each Return moves focus on to the next field
    // asynchronously.
    static QLineEdit* Edit(MainWindowFixture& w, Field f) { return w.frm->entryLine().edit(f); }
    static void Type(MainWindowFixture& w, Field f, const QString& text) {
        QTRY_VERIFY(Edit(w, f)->hasFocus());
        QTest::keyClicks(Edit(w, f), text);
        QTest::keyClick(Edit(w, f), Qt::Key_Return);
    }

private slots:
    void mtEveningCreateLogCloseAndReopen() {
        MainWindowFixture w;
        TSession& s = w.frm->session();
        // The prefix list from the data folder lets the call parser handle the typed calls.
        s.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_DIR);
        s.Station.edOwnCall = "SM5XYZ";
        s.Station.edLocator = "JO89WK";
        s.Station.NollRG = 2;
        w.FastKeyer();
        w.frm->show();
        w.frm->activateWindow();

        const std::string file = (w.appFolder() / "Loggar" / "SM5XYZ_MT2612_CW.bin").string();
        w.dialogs.files.push_back(file);
        // The dialog stub answers with the file path queued above. fileProposals records the name
        // the window suggested.
        w.MenuAction({"&Logg", "Skapa ny logg"})->trigger();
        QVERIFY(s.Logg.LogOpen);
        QCOMPARE(w.dialogs.fileProposals.at(0), std::string("SM5XYZ_MT2612_CW.bin"));
        w.frm->setFocus(Field::edCall);

        const Qso qsos[] = {{"SM5ABC", "1", "JO99BM"},
                            {"SM6XYZ", "12", "JO67AA"},
                            {"SM7QQQ", "3", "JO65PP"},
                            {"SM0AAA", "44", "JO99BM"},
                            {"SM2BBB", "5", "KP15CR"}};
        for (const Qso& q : qsos) {
            Type(w, Field::edCall, q.call);
            Type(w, Field::edNumRe, q.number);
            Type(w, Field::edMsgRe, q.locator);
        }
        // After the last locator, focus goes back to the call field for the next QSO.
        QTRY_VERIFY(Edit(w, Field::edCall)->hasFocus());
        QCOMPARE(w.frm->dm().Logg.RecordCount(), 5);
        const QString score = w.frm->scorePanel()->label(ScoreLabel::Score)->text();
        QVERIFY(score != QStringLiteral("0"));

        w.MenuAction({"&Logg", "&Stäng logg"})->trigger();
        QVERIFY(!s.Logg.LogOpen);
        // Closing the log resets the score label to "0".
        QCOMPARE(w.frm->scorePanel()->label(ScoreLabel::Score)->text(), QStringLiteral("0"));

        const QList<QAction*> recent = w.frm->recentFileActions();
        QCOMPARE(recent.size(), 1);
        QCOMPARE(recent.at(0)->text(), QStringLiteral("SM5XYZ_MT2612_CW.bin"));
        // Reopening from the recent-files list restores the five records and the same score. The
        // next sent number is 006, one past the last QSO.
        recent.at(0)->trigger();
        QVERIFY(s.Logg.LogOpen);
        QCOMPARE(w.frm->dm().Logg.RecordCount(), 5);
        QCOMPARE(w.frm->scorePanel()->label(ScoreLabel::Score)->text(), score);
        QCOMPARE(Edit(w, Field::edNumSe)->text(), QStringLiteral("006"));

        // The file on disk holds what was typed.
        TMemTable saved;
        QCOMPARE(ReadLogFile(saved, file), std::string());
        saved.Open();
        QCOMPARE(saved.RecordCount(), 5);
        for (int r = 0; r < 5; ++r) {
            saved.MoveTo(r);
            QCOMPARE(saved.Text("Call"), std::string(qsos[r].call));
            QCOMPARE(saved.Text("NumRe"), std::string(qsos[r].number));
            QCOMPARE(saved.Text("MsgRe"), std::string(qsos[r].locator));
            // The "00" prefix holds only for the first nine rows. This log has five.
            QCOMPARE(saved.Text("NumSe"), std::string("00") + std::to_string(r + 1));
        }

        // The reopened log goes on: the next QSO is appended to its journal, the file
        // itself is left as it was, and the two read as the whole log.
        const std::string before = FileBytes(file);
        w.frm->setFocus(Field::edCall);
        Type(w, Field::edCall, "SM3CCC");
        Type(w, Field::edNumRe, "6");
        Type(w, Field::edMsgRe, "JP92AA");
        // Looked at before anything else runs: the file is rewritten from its journal
        // after a pause of seconds, which a loaded machine can reach while a test waits.
        QCOMPARE(FileBytes(file), before);
        QVERIFY(std::filesystem::file_size(JournalPath(file)) > 0);
        QTRY_VERIFY(Edit(w, Field::edCall)->hasFocus());
        TMemTable reread;
        // ReadLogFile joins the file and its journal, so the sixth QSO appears with sent number
        // 006.
        QCOMPARE(ReadLogFile(reread, file), std::string());
        reread.Open();
        QCOMPARE(reread.RecordCount(), 6);
        reread.Last();
        QCOMPARE(reread.Text("Call"), std::string("SM3CCC"));
        QCOMPARE(reread.Text("NumSe"), std::string("006"));
    }
};

QTEST_MAIN(LogLifecycleTest)
#include "LogLifecycleTest.moc"
