#include "MainWindowFixture.h"

#include "logstore/LogFile.h"
#include "logstore/LogGridView.h"
#include "logstore/TDM1.h"
#include "session/QsoServices.h"

#include <QLabel>
#include <QLineEdit>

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
            ApplyOwnLocator(s.Locator, "JO89WK");
            s.Station.NollRG = 2;
            frm->show();
            frm->activateWindow();
        }
        // A new, empty log of the active contest, as the log commands leave it.
        void OpenLog() {
            TSession& s = frm->session();
            s.Logg.LogFileName = dir.filePath("SM5XYZ.bin").toStdString();
            s.Logg.LogOpen = true;
            s.Logg.LogDate = "2026-12-24";
            frm->dm().CreateLogTable();
            ResetReports(s.Logg, *frm);
            frm->setPanelEnabled(Panel::pnlEntry, true);
            frm->setFocus(Field::edCall);
        }
        QLineEdit* Edit(Field f) const { return frm->entryLine().edit(f); }
        void Type(Field f, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QTRY_VERIFY(Edit(f)->hasFocus());
            QTest::keyClicks(Edit(f), text);
            QTest::keyClick(Edit(f), Qt::Key_Return, mods);
        }
        // The log file as it is on disk.
        std::unique_ptr<TMemTable> Saved() const {
            auto saved = std::make_unique<TMemTable>();
            saved->CreateTable(LogFieldDefs(), LogIndexDefs());
            const std::string error = ReadLogFile(*saved, frm->session().Logg.LogFileName);
            if (!error.empty())
                qWarning("%s", error.c_str());
            saved->Open();
            saved->Last();
            return saved;
        }
        QColor Background(Field f) const { return Edit(f)->palette().color(QPalette::Base); }
        QColor TextColour(Field f) const { return Edit(f)->palette().color(QPalette::Text); }
    };

private slots:
    void mtRunQsoIsLoggedAndSaved() {
        Window w;
        w.OpenLog();
        QTRY_COMPARE(w.Edit(Field::edNumSe)->text(), QStringLiteral("001"));
        w.Type(Field::edCall, "sm5abc");
        QCOMPARE(w.Edit(Field::edCall)->text(), QStringLiteral("SM5ABC"));
        w.Type(Field::edNumRe, "12");
        w.Type(Field::edMsgRe, "jo99bm");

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
        QCOMPARE(w.Edit(Field::edNumSe)->text(), QStringLiteral("002"));
        QCOMPARE(w.frm->label(Label::lblNumSe)->text(), QStringLiteral("002"));
        QCOMPARE(w.Edit(Field::edCall)->text(), QString());
        QCOMPARE(w.Background(Field::edCall), QColor(0, 255, 0));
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

        QTest::keyClicks(w.Edit(Field::edCall), "SM5ABC");
        QVERIFY(w.frm->session().Logg.IsDupe);
        QCOMPARE(w.Background(Field::edCall), QColor(255, 0, 0));
        QCOMPARE(w.TextColour(Field::edCall), QColor(255, 255, 0));
        QCOMPARE(w.Edit(Field::edMsgRe)->text(), QStringLiteral("JO99BM"));
        QCOMPARE(w.frm->dupeGrid()->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
                 QColor(255, 0, 0));

        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_Backspace);
        QVERIFY(!w.frm->session().Logg.IsDupe);
        QCOMPARE(w.Background(Field::edCall), QColor(255, 255, 255));
        QCOMPARE(w.TextColour(Field::edCall), QColor(0, 0, 255));
    }

    void ctrlEnterLogsAtOnce() {
        Window w;
        w.OpenLog();
        w.Type(Field::edCall, "SM5ABC");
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
        const int km = static_cast<int>(std::ceil(LocDistance("JO89WK", "JO99BM")));
        QCOMPARE(saved->Text("Po"), std::to_string(km));
        QCOMPARE(saved->Text("Band"), std::string("2"));
    }

    // The number's Enter logs the SAC QSO; the next key is the next callsign.
    void sacQsoIsLoggedFromTheNumber() {
        Window w;
        w.frm->contests().ScandinavianActivity1Click();
        w.OpenLog();
        w.Type(Field::edCall, "40");
        QCOMPARE(w.frm->session().Logg.Band, std::string("40"));
        w.Type(Field::edCall, "DL1ABC");
        w.Type(Field::edNumRe, "");
        QCOMPARE(w.Background(Field::edNumRe), QColor(255, 0, 0));
        w.Type(Field::edNumRe, "15");
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        QTest::qWait(50);
        QVERIFY(w.Edit(Field::edCall)->hasFocus());
        const auto saved = w.Saved();
        QCOMPARE(saved->RecordCount(), 1);
        QCOMPARE(saved->Text("Call"), std::string("DL1ABC"));
        QCOMPARE(saved->Text("Po"), std::string("2"));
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
        QTest::keyClick(w.Edit(Field::edNumRe), Qt::Key_Space);
        QTRY_VERIFY(w.Edit(Field::edRstRe)->hasFocus());
        QCOMPARE(w.Edit(Field::edCall)->text(), QStringLiteral("SM5ABC"));
        // A report that is not valid keeps the focus.
        w.Edit(Field::edRstRe)->setText("5");
        w.frm->setFocus(Field::edCall);
        QTest::qWait(20);
        QVERIFY(w.Edit(Field::edRstRe)->hasFocus());
        w.Edit(Field::edRstRe)->setText("579");
        w.frm->setFocus(Field::edCall);
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_Space);
        QCOMPARE(w.Edit(Field::edCall)->text(), QString());
    }

    void escapeInTheDuplicateGridGoesBackToTheCallsign() {
        Window w;
        w.OpenLog();
        w.frm->dupeGrid()->setFocus();
        QTRY_VERIFY(w.frm->dupeGrid()->hasFocus());
        QTest::keyClick(w.frm->dupeGrid(), Qt::Key_Escape);
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
    }
};

QTEST_MAIN(EntryLineTest)
#include "EntryLineTest.moc"
