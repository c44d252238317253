// The radio link as a new user meets it: Hamlib's dummy rig served by rigctld on radio 1's
// default address, the main window started in an empty program folder.
#include "DefaultRigctld.h"
#include "MainWindowFixture.h"

#include "radio/TfrmRig.h"
#include "settings/TfrmProperty.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tarvo::test {

class RadioWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        if (const QString why = rigctld_.Start(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }

    void cleanup() { rigctld_.Stop(); }

    // No settings: the program finds radio 1 on rigctld's default port, shows it on the
    // rig panel and the QRG button, and follows it; radio 2, with no server, stays "__".
    // The band key and the mode button then move the real radio.
    void aNewUserFollowsRadioOneAndMovesIt() {
        QCOMPARE(Rigctl({QStringLiteral("F"), QStringLiteral("7025000")}), QString());
        QCOMPARE(Rigctl({QStringLiteral("M"), QStringLiteral("CW"), QStringLiteral("0")}),
                 QString());
        MainWindowFixture w;
        TSession& s = w.frm->session();
        w.frm->show();
        QPushButton* qrg = w.frm->button(Button::btnQRG);
        QTRY_COMPARE_WITH_TIMEOUT(qrg->text(), QStringLiteral("7.025.00"), 5000);
        QCOMPARE(s.Logg.Band, std::string("40"));
        QCOMPARE(s.Logg.Mode, std::string("CW"));
        QCOMPARE(w.frm->button(Button::btnBand)->text(), QStringLiteral("40"));

        w.MenuAction({"&Visa", "Visa Radiopanelen"})->trigger();
        TfrmRig* panel = w.frm->rigPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->label(1, RigLabel::Freq)->text(), QStringLiteral("7.025.00"));
        QCOMPARE(panel->label(1, RigLabel::Mode)->text(), QStringLiteral("CW"));
        QCOMPARE(panel->label(1, RigLabel::Status)->text(), QStringLiteral("On-line"));
        QVERIFY2(panel->label(1, RigLabel::Modell)->text().contains(QStringLiteral("Dummy")),
                 qPrintable(panel->label(1, RigLabel::Modell)->text()));
        QCOMPARE(panel->label(1, RigLabel::Freq)->accessibleName(),
                 QStringLiteral("Radio 1 Rx Frekvens:"));
        QCOMPARE(panel->label(2, RigLabel::Freq)->text(), QStringLiteral("__"));

        // The radio turned by hand: the panel and the QRG button follow.
        QCOMPARE(Rigctl({QStringLiteral("F"), QStringLiteral("7031500")}), QString());
        QTRY_COMPARE_WITH_TIMEOUT(qrg->text(), QStringLiteral("7.031.50"), 3000);
        QCOMPARE(panel->label(1, RigLabel::Freq)->text(), QStringLiteral("7.031.50"));
        QCOMPARE(s.Logg.Band, std::string("40"));

        // The band key: MT CW from 40 m up to 80 m, the radio to the contest's CW start.
        w.frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.frm.get()));
        QTest::keyClick(w.frm.get(), Qt::Key_B, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Rigctl({QStringLiteral("f")}), QStringLiteral("3525000"), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(qrg->text(), QStringLiteral("3.525.00"), 3000);
        QCOMPARE(s.Logg.Band, std::string("80"));

        // Phone on the mode button: LSB at the phone start of 80 m.
        QTest::mouseClick(w.frm->button(Button::btnMode), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Rigctl({QStringLiteral("m")}).section('\n', 0, 0),
                                  QStringLiteral("LSB"), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(Rigctl({QStringLiteral("f")}), QStringLiteral("3725000"), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(s.Logg.Mode, std::string("PH"), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(panel->label(1, RigLabel::Mode)->text(), QStringLiteral("LSB"),
                                  3000);

        // The server gone: radio 1 offline, the QRG button back on the band.
        cleanup();
        QTRY_COMPARE_WITH_TIMEOUT(panel->label(1, RigLabel::Freq)->text(), QStringLiteral("__"),
                                  3000);
        QVERIFY(!s.RigCtrl.Rig1Online);
    }

    // NAC 144 MHz: the mode button's SSB sets the radio to USB on the band's SSB start, and
    // a radio that got there half a second later raises no question.
    void theNacModeButtonMovesTheRadioWithoutAQuestion() {
        QCOMPARE(Rigctl({QStringLiteral("F"), QStringLiteral("144050000")}), QString());
        QCOMPARE(Rigctl({QStringLiteral("M"), QStringLiteral("CW"), QStringLiteral("0")}),
                 QString());
        MainWindowFixture w;
        TSession& s = w.frm->session();
        w.frm->show();
        w.MenuAction({"&Contest", "NAC 144 MHz"})->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w.frm->button(Button::btnQRG)->text(),
                                  QStringLiteral("144.050.00"), 5000);
        QCOMPARE(s.Logg.Band, std::string("2"));
        w.dialogs.asked.clear();
        QTest::mouseClick(w.frm->button(Button::btnMode), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Rigctl({QStringLiteral("f")}), QStringLiteral("144300000"), 3000);
        QCOMPARE(Rigctl({QStringLiteral("m")}).section('\n', 0, 0), QStringLiteral("USB"));
        QTest::qWait(800); // past the check half a second after the move
        QVERIFY2(w.dialogs.asked.empty(),
                 w.dialogs.asked.empty() ? "" : w.dialogs.asked.front().title.c_str());
        QCOMPARE(s.Logg.Mode, std::string("SSB"));
    }

    // The rig panel's button opens radio 1's settings; a server the program is to start
    // itself, on a port of its own, is started when the window closes, and radio 1 is
    // found there.
    void theProgramStartsRigctldFromTheSettings() {
        rigctld_.Stop(); // only the program's own server may answer
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        probe.close();
        MainWindowFixture w;
        TSession& s = w.frm->session();
        w.frm->show();
        w.MenuAction({"&Visa", "Visa Radiopanelen"})->trigger();
        TfrmRig* panel = w.frm->rigPanel();
        QTest::mouseClick(panel->dialogButton(), Qt::LeftButton);
        TfrmProperty& settings = *w.frm->frmProperty();
        QTRY_VERIFY(settings.isVisible());
        auto* portBox = qobject_cast<QSpinBox*>(settings.control("edRigPort1"));
        QVERIFY(portBox != nullptr);
        portBox->setValue(port);
        qobject_cast<QCheckBox*>(settings.control("cbRigStart1"))->click();
        QVERIFY(settings.close());
        QCOMPARE(s.Station.edRigPort[0], port);
        QVERIFY(s.Station.cbRigStart[0]);
        QTRY_VERIFY_WITH_TIMEOUT(s.RigCtrl.Rig1Online, 5000);
        QVERIFY(s.RigCtrl.RigCtrlOn);
        QVERIFY(panel->label(1, RigLabel::Modell)->text().contains(QStringLiteral("Dummy")));
        // The server ends with the program.
        w.frm.reset();
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
        QVERIFY(!socket.waitForConnected(500));
    }

    // Radio 1 out of reach and no rigctld on this machine: the rig panel's button tells what
    // to install instead of opening the settings.
    void withoutRigctldTheButtonTellsWhatToInstall() {
        cleanup();
        MainWindowFixture w;
        w.frm->show();
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray(w.dir.path().toUtf8()));
        QStringList shown;
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            shown << box->windowTitle();
            for (QLabel* label : box->findChildren<QLabel*>())
                shown << label->text();
            box->accept();
        });
        w.MenuAction({"&Visa", "Visa Radiopanelen"})->trigger();
        QTest::mouseClick(w.frm->rigPanel()->dialogButton(), Qt::LeftButton);
        qputenv("PATH", path);
        QVERIFY2(shown.size() >= 4, qPrintable(shown.join('|')));
        QCOMPARE(shown[0], QStringLiteral("Rigstyrning "));
        QVERIFY(shown.contains(QStringLiteral("Hamlib rigctld")));
        QVERIFY(shown.contains(QStringLiteral("är inte installerad!")));
        QVERIFY(shown.contains(
            QStringLiteral("Om du vill använda rigstyrning installera\npaketet libhamlib-utils "
                           "(Hamlib)!")));
        QVERIFY(!w.frm->frmProperty()->isVisible());
    }

private:
    TDefaultRigctld rigctld_;
};

} // namespace tarvo::test

QTEST_MAIN(tarvo::test::RadioWindowTest)
#include "RadioWindowTest.moc"
