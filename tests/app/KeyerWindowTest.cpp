#include "MainWindowFixture.h"

#include "cw/CwStatus.h"
#include "cw/TfrmKeybCW.h"
#include "cw/TfrmSpeed.h"
#include "logstore/TDM1.h"
#include "session/EntryLine.h"
#include "session/QsoServices.h"
#include "settings/TfrmProperty.h"

#include "session/TSession.h"
#include "support/Pty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include <fstream>

using namespace tarvo;
using namespace tarvo::test;

namespace {

int DtrEdges(const RecordingKeyLines& lines) {
    int edges = 0;
    for (const TLineChange& c : lines.Changes())
        edges += c.Line == "DTR" ? 1 : 0;
    return edges;
}

std::string Boxes(const ScriptedDialogs& dialogs) {
    std::string texts;
    for (const auto& box : dialogs.asked)
        texts += box.text + "\n";
    return texts;
}

// What the README tells an operator with a keyer on another device to do: COM1 is the
// pseudo-terminal.
void MapCom1(const MainWindowFixture& w, const Pty& pty) {
    std::ofstream(w.appFolder() / "IniFiles" / "mt_main.ini", std::ios::app)
        << "[Keyer]\r\nCOM1=" << pty.slave << "\r\n";
}

} // namespace

// The keyer's keys and buttons in the real main window; the keyer keys the parallel port,
// which this machine does not have, so nothing reaches a radio.
class KeyerWindowTest : public QObject {
    Q_OBJECT

private:
    struct Window : MainWindowFixture {
        Window() {
            frm->show();
            frm->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(frm.get()));
            TSession& s = frm->session();
            s.Station.edOwnCall = "SM5ABC";
            s.Logg.LogFileName = dir.filePath("SM5ABC.bin").toStdString();
            s.Logg.LogOpen = true;
            frm->dm().CreateLogTable();
            ResetReports(s.Logg, *frm);
            frm->setPanelEnabled(Panel::pnlEntry, true);
            frm->lifecycle().EnableActions();
            frm->morse().SetSpeed(3000); // a dot of 2 ms keeps the tests short
            frm->setFocus(Field::edCall);
        }
        QLineEdit* Edit(Field f) const { return frm->entryLine().edit(f); }
        void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QTRY_VERIFY(w->hasFocus() || w == frm.get());
            QTest::keyClick(w, key, mods);
        }
    };

private slots:
    void functionKeySendsAndTheEndOfTheMessageClearsTransmitting() {
        Window w;
        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_F1);
        QVERIFY(w.frm->session().Logg.Transmitting);
        QTRY_VERIFY(w.frm->morse().Ready());
        QTRY_VERIFY(!w.frm->session().Logg.Transmitting);
        QVERIFY(w.frm->cwStatus()->lamp(Lamp::Shape1)->styleSheet().contains("#00ff00"));
    }

    void escInTheReceivedNumberOnlyGoesToTheCallAndASecondEscStops() {
        Window w;
        w.frm->morse().SetSpeed(10); // long enough to be stopped
        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_F2);
        QVERIFY(!w.frm->morse().Ready());
        w.frm->setFocus(Field::edNumRe);
        QTRY_VERIFY(w.Edit(Field::edNumRe)->hasFocus());
        QTest::keyClick(w.Edit(Field::edNumRe), Qt::Key_Escape);
        QTRY_VERIFY(w.Edit(Field::edCall)->hasFocus());
        QVERIFY(w.frm->session().Logg.Transmitting);
        QVERIFY(!w.frm->morse().Ready());

        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_Escape);
        QVERIFY(!w.frm->session().Logg.Transmitting);
        QTRY_VERIFY_WITH_TIMEOUT(w.frm->morse().Ready(), 5000);
    }

    void speedKeysAndTheSpeedWindowShareTheStatusButton() {
        Window w;
        w.frm->morse().SetSpeed(100);
        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_PageUp);
        QCOMPARE(w.frm->morse().Speed(), 105);
        QCOMPARE(w.frm->button(Button::btnCWSpeed)->text(), QStringLiteral("Speed: 105"));

        w.frm->button(Button::btnCWSpeed)->click();
        QTRY_VERIFY(w.frm->frmSpeed()->isVisible());
        QCOMPARE(w.frm->frmSpeed()->slider()->value(), 105);
        w.frm->frmSpeed()->slider()->setValue(150);
        QCOMPARE(w.frm->morse().Speed(), 150);
        QCOMPARE(w.frm->button(Button::btnCWSpeed)->text(), QStringLiteral("CW : 150"));
        QCOMPARE(w.frm->session().Station.CWSpeed, 150);
    }

    void pttAndToneButtonsToggleAndTickTheSettings() {
        Window w;
        w.frm->button(Button::btnPTT)->click();
        QVERIFY(w.frm->morse().PTT_Enabled());
        QCOMPARE(w.frm->button(Button::btnPTT)->text(), QStringLiteral("PTT : På"));
        QVERIFY(w.frm->frmProperty()->checked("CheckBox4"));
        w.frm->button(Button::btnCWTone)->click();
        QCOMPARE(w.frm->button(Button::btnCWTone)->text(), QStringLiteral("CW Tone: Av"));
        QVERIFY(!w.frm->frmProperty()->checked("CheckBox1"));
    }

    void memoriesMenuShowsAndHidesTheWindow() {
        Window w;
        QAction* item = w.MenuAction({"&Visa", "&Visa CW minnen"});
        QVERIFY(item != nullptr);
        item->trigger();
        QTRY_VERIFY(w.frm->findChild<QDockWidget*>("CWMinnen")->isVisible());
        QCOMPARE(item->text(), QStringLiteral("Göm CW minnen"));
        item->trigger();
        QTRY_VERIFY(!w.frm->findChild<QDockWidget*>("CWMinnen")->isVisible());
        QCOMPARE(item->text(), QStringLiteral("&Visa CW minnen"));
    }

    void ctrlKOpensKeyboardCwAndItsEchoComesFromTheKeyingThread() {
        Window w;
        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_K, Qt::ControlModifier);
        TfrmKeybCW* keyb = w.frm->frmKeybCW();
        QTRY_VERIFY(keyb->isVisible());
        keyb->activateWindow();
        QTRY_VERIFY(w.frm->morse().KeyboardMorse());
        keyb->typingField()->setFocus();
        QTest::keyClicks(keyb->typingField(), "cq");
        QTRY_COMPARE(keyb->echoBox()->toPlainText(), QStringLiteral("CQ"));
        keyb->closeButton()->click();
        QVERIFY(!w.frm->morse().KeyboardMorse());
    }

    void switchingCwOffSilencesTheFunctionKeys() {
        Window w;
        w.dialogs.answers.push_back(DlgResult::Yes);
        QAction* item = w.MenuAction({"V&erktyg", "&Stäng av CW"});
        QVERIFY(item != nullptr);
        item->trigger();
        QCOMPARE(item->text(), QStringLiteral("Slå på CW"));
        QTest::keyClick(w.Edit(Field::edCall), Qt::Key_F1);
        QVERIFY(!w.frm->session().Logg.Transmitting);
        QVERIFY(w.frm->morse().Ready());
    }

    // A new user with a keyer on COM1, a serial device that the program folder maps to a
    // pseudo-terminal: the first start opens it, a profile, a log, a call and F1 key the
    // DTR line without a box, and the keying settings changed in the window come back
    // after a restart.
    void aNewUserKeysFromTheFirstStartAndKeepsTheKeyingSettings() {
        Pty pty;
        QVERIFY(!pty.slave.empty());
        MainWindowFixture w{MainWindowFixture::WatchKeyLines{}};
        MapCom1(w, pty);
        TSession& s = w.frm->session();
        w.frm->show();
        QTRY_VERIFY_WITH_TIMEOUT(s.Display.SettingsApplied, 5000);
        QVERIFY(w.frm->morse().Enabled());
        QVERIFY(w.frm->morse().PortOpen());
        QVERIFY(!pty.SlaveHungUp());

        // The keying group as the window starts it.
        w.MenuAction({"V&erktyg", "&Programinställningar"})->trigger();
        TfrmProperty& settings = *w.frm->frmProperty();
        QCOMPARE(settings.text("ComboBox3"), std::string("3,00"));
        QCOMPARE(settings.value("SpinEdit2"), 4);
        QCOMPARE(settings.text("ComboBox4"), std::string("2,00"));
        QCOMPARE(settings.text("ComboBox5"), std::string("1,00"));
        QCOMPARE(settings.text("Edit1"), std::string("CQ MT %O %O TEST"));
        QVERIFY(settings.checked("CheckBox2"));
        QCOMPARE(w.frm->morse().Weight(), 3.0);
        QCOMPARE(w.frm->morse().CharPause(), 2.0);
        QCOMPARE(w.frm->morse().WordPause(), 4);

        w.dialogs.files = {(w.appFolder() / "Profiles" / "op").string()};
        qobject_cast<QPushButton*>(settings.control("btnNewProfile"))->click();
        QTest::keyClicks(qobject_cast<QLineEdit*>(settings.control("edOwnCall")), "sm5xyz");
        QTest::keyClicks(qobject_cast<QLineEdit*>(settings.control("edLocator")), "jo89wk");
        // The operator's own keying: a heavier weight, a longer word pause, reversed.
        auto* weight = qobject_cast<QComboBox*>(settings.control("ComboBox3"));
        weight->setFocus();
        QTest::keyClick(weight, Qt::Key_Down);
        QCOMPARE(weight->currentText(), QStringLiteral("3,10"));
        QCOMPARE(w.frm->morse().Weight(), 3.1);
        QTest::keyClick(settings.control("SpinEdit2"), Qt::Key_Up);
        QCOMPARE(w.frm->morse().WordPause(), 5);
        qobject_cast<QCheckBox*>(settings.control("CheckBox3"))->click();
        QVERIFY(w.frm->morse().ReverseKeying());
        QVERIFY(settings.close());

        const std::string log = (w.appFolder() / "Loggar" / "SM5XYZ_MT2612_CW.bin").string();
        const auto keyF1 = [&] {
            w.frm->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.frm.get()));
            w.frm->setFocus(Field::edCall);
            QLineEdit* call = w.frm->entryLine().edit(Field::edCall);
            QTRY_VERIFY(call->hasFocus());
            QTest::keyClicks(call, "sm5abc");
            w.watchedLines->Clear();
            QTest::keyClick(call, Qt::Key_F1);
            QTRY_VERIFY_WITH_TIMEOUT(DtrEdges(*w.watchedLines) >= 4, 5000);
            QTest::keyClick(call, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(w.frm->morse().Ready(), 5000);
        };
        w.dialogs.files.push_back(log);
        w.MenuAction({"&Logg", "Skapa ny logg"})->trigger();
        QVERIFY(s.Logg.LogOpen);
        w.dialogs.asked.clear(); // the profile's and the log's own questions
        keyF1();
        QVERIFY2(w.dialogs.asked.empty(), Boxes(w.dialogs).c_str());
        QVERIFY(w.lineReports.empty());

        QVERIFY(w.frm->close());
        QVERIFY(pty.SlaveHungUp());
        w.dialogs.asked.clear();
        w.Start();
        TSession& again = w.frm->session();
        w.frm->show();
        QTRY_VERIFY_WITH_TIMEOUT(again.Display.SettingsApplied, 5000);
        QCOMPARE(w.frm->frmProperty()->text("ComboBox3"), std::string("3,10"));
        QCOMPARE(w.frm->frmProperty()->value("SpinEdit2"), 5);
        QVERIFY(w.frm->frmProperty()->checked("CheckBox3"));
        QCOMPARE(w.frm->morse().Weight(), 3.1);
        QCOMPARE(w.frm->morse().WordPause(), 5);
        QVERIFY(w.frm->morse().ReverseKeying());
        QVERIFY(!pty.SlaveHungUp());
        w.frm->recentFileActions().at(0)->trigger();
        QVERIFY(again.Logg.LogOpen);
        w.dialogs.asked.clear();
        keyF1();
        QVERIFY2(w.dialogs.asked.empty(), Boxes(w.dialogs).c_str());
    }

    // A new user without a keyer device hears of it on the status line, not in a box that
    // would take the keys typed into the entry line.
    void aMissingKeyerDeviceIsToldOnTheStatusLine() {
        if (std::filesystem::exists("/dev/ttyUSB0"))
            QSKIP("this machine has the default keyer device");
        MainWindowFixture w;
        w.frm->show();
        QTRY_VERIFY_WITH_TIMEOUT(w.frm->session().Display.SettingsApplied, 5000);
        QTRY_COMPARE(w.frm->cwStatus()->portProblem()->text(),
                     QStringLiteral("Kan inte öppna /dev/ttyUSB0: No such file or directory"));
        QVERIFY(w.frm->cwStatus()->portProblem()->isVisibleTo(w.frm->cwStatus()));
        QVERIFY2(w.dialogs.asked.empty(), Boxes(w.dialogs).c_str());
    }

    // Switched off in the window, the keyer lets its port go and the status line says so;
    // a message key then says once that it is off, and ticking it again keys at once.
    void keyingSwitchedOffSaysSoOnceAndOnAgainKeys() {
        Pty pty;
        QVERIFY(!pty.slave.empty());
        MainWindowFixture w{MainWindowFixture::WatchKeyLines{}};
        MapCom1(w, pty);
        TSession& s = w.frm->session();
        s.Station.edOwnCall = "SM5ABC";
        w.frm->show();
        w.frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.frm.get()));
        QTRY_VERIFY_WITH_TIMEOUT(s.Display.SettingsApplied, 5000);
        s.Logg.LogFileName = w.dir.filePath("SM5ABC.bin").toStdString();
        s.Logg.LogOpen = true;
        w.frm->dm().CreateLogTable();
        w.frm->setPanelEnabled(Panel::pnlEntry, true);
        w.frm->lifecycle().EnableActions();

        auto* keying = qobject_cast<QCheckBox*>(w.frm->frmProperty()->control("CheckBox2"));
        keying->click();
        QVERIFY(!w.frm->morse().Enabled());
        QVERIFY(pty.SlaveHungUp());
        QVERIFY(w.frm->cwStatus()->keyerOff()->isVisibleTo(w.frm->cwStatus()));
        w.frm->setFocus(Field::edCall);
        QLineEdit* call = w.frm->entryLine().edit(Field::edCall);
        QTRY_VERIFY(call->hasFocus());
        QTest::keyClicks(call, "sm5xyz");
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(call, Qt::Key_F1);
        QCOMPARE(w.dialogs.asked.size(), std::size_t{1});
        QCOMPARE(w.dialogs.asked[0].text, std::string("Morse is not enabled !"));
        QCOMPARE(call->text(), QStringLiteral("SM5XYZ"));

        keying->click();
        QVERIFY(w.frm->morse().PortOpen());
        QVERIFY(!pty.SlaveHungUp());
        QVERIFY(!w.frm->cwStatus()->keyerOff()->isVisibleTo(w.frm->cwStatus()));
        w.watchedLines->Clear();
        QTest::keyClick(call, Qt::Key_F1);
        QTRY_VERIFY_WITH_TIMEOUT(DtrEdges(*w.watchedLines) >= 2, 5000);
        QTest::keyClick(call, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(w.frm->morse().Ready(), 5000);
        QCOMPARE(w.dialogs.asked.size(), std::size_t{1});
    }
};

QTEST_MAIN(KeyerWindowTest)
#include "KeyerWindowTest.moc"
