#include "MainWindowFixture.h"

#include "cw/CwStatus.h"
#include "cw/TfrmKeybCW.h"
#include "cw/TfrmSpeed.h"
#include "logstore/TDM1.h"
#include "session/EntryLine.h"
#include "session/QsoServices.h"
#include "settings/TfrmProperty.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

using namespace tarvo;
using namespace tarvo::test;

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
};

QTEST_MAIN(KeyerWindowTest)
#include "KeyerWindowTest.moc"
