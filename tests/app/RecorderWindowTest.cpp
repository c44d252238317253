// The window "Tarvo Audio recorder" in the real main window, under a private sound server
// whose default input hears its default output.
#include "MainWindowFixture.h"

#include "audio/SoundRecorder.h"
#include "audio/TfrmAudio.h"
#include "audio/WavHeader.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::test;

namespace {

QPushButton* PushButton(TfrmAudio& w, const char* name) {
    return qobject_cast<QPushButton*>(w.control(name));
}

// Records until the file holds a second, then stops, as the operator does with the buttons.
void RecordASecond(TfrmAudio& w, TAudioRecorder& logic) {
    QTest::mouseClick(PushButton(w, "btnRecord"), Qt::LeftButton);
    QVERIFY(w.statusPanel(0)->text().startsWith(QStringLiteral("Inspelning ")));
    QTRY_VERIFY_WITH_TIMEOUT(logic.RecordedFrames() >= 8000, 30000);
    QTest::mouseClick(PushButton(w, "btnStop"), Qt::LeftButton);
    QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("Stoppad"));
}

} // namespace

class RecorderWindowTest : public QObject {
    Q_OBJECT

private slots:
    // A new user opens the recorder from the menu, records, stops, and finds the recording in
    // the list; hiding the window in the middle of a recording does not end it.
    void aNewUserRecordsAndFindsTheRecordingInTheList() {
        MainWindowFixture w;
        w.frm->show();
        QTRY_VERIFY_WITH_TIMEOUT(w.frm->session().Display.SettingsApplied, 5000);
        QAction* menu = w.MenuAction({"&Visa", "Sound Recorder"});
        QVERIFY(menu->isEnabled());
        menu->trigger();
        TfrmAudio& frm = *w.frm->soundRecorder().window();
        TAudioRecorder& logic = *w.frm->soundRecorder().logic();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Tarvo Audio recorder"));
        QAbstractItemModelTester tester(frm.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(frm.model()->rowCount(), 0);
        QVERIFY(!PushButton(frm, "btnPlay")->isEnabled());
        QCOMPARE(frm.statusPanel(0)->text(), QStringLiteral("Avslutat"));

        QTest::mouseClick(PushButton(frm, "btnRecord"), Qt::LeftButton);
        QCOMPARE(frm.model()->rowCount(), 1); // the provisional row
        QVERIFY(!PushButton(frm, "btnRecord")->isEnabled());
        frm.close();
        QTRY_VERIFY_WITH_TIMEOUT(logic.RecordedFrames() >= 8000, 30000);
        QCOMPARE(logic.State(), TAudioRecorder::Activity::Recording);
        menu->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QTest::mouseClick(PushButton(frm, "btnStop"), Qt::LeftButton);
        QCOMPARE(frm.statusPanel(0)->text(), QStringLiteral("Stoppad"));

        QCOMPARE(frm.model()->rowCount(), 1);
        const QString path = frm.model()->index(0, 5).data().toString();
        QVERIFY(
            path.startsWith(QString::fromStdString((w.appFolder() / "LiveAudioFiles").string())));
        QVERIFY(QFile::exists(path));
        QVERIFY(!frm.model()->index(0, 4).data().toString().isEmpty());
        QVERIFY(PushButton(frm, "btnPlay")->isEnabled());
        QVERIFY(w.dialogs.asked.empty());
    }

    // The grid's double-click plays with pause, the pop-up's delete takes file and row, and
    // the mixer panel shows the server.
    void theGridPlaysAndDeletesAndTheMixerShowsTheServer() {
        MainWindowFixture w;
        w.frm->show();
        QTRY_VERIFY_WITH_TIMEOUT(w.frm->session().Display.SettingsApplied, 5000);
        w.MenuAction({"&Visa", "Sound Recorder"})->trigger();
        TfrmAudio& frm = *w.frm->soundRecorder().window();
        TAudioRecorder& logic = *w.frm->soundRecorder().logic();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        RecordASecond(frm, logic);
        QCOMPARE(frm.model()->rowCount(), 1);

        QTableView* grid = frm.grid();
        const QRect cell = grid->visualRect(frm.model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(logic.State(), TAudioRecorder::Activity::Playing);
        QCOMPARE(PushButton(frm, "btnPlay")->text(), QStringLiteral("Paus"));
        QVERIFY(qobject_cast<QCheckBox*>(frm.control("cbMuteMic"))->isChecked());
        QVERIFY(frm.statusPanel(2)->text().startsWith(QStringLiteral("Filstorlek : ")));
        QTest::mouseClick(PushButton(frm, "btnPlay"), Qt::LeftButton);
        QCOMPARE(PushButton(frm, "btnPlay")->text(), QStringLiteral("Spela upp"));
        QVERIFY(logic.Paused());
        frm.DeleteSelectedRow();
        QCOMPARE(w.dialogs.asked.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(w.dialogs.asked[0].text),
                 QStringLiteral("Kan ej tag bort filen under in-/avspelning!"));
        QTest::mouseClick(PushButton(frm, "btnStop"), Qt::LeftButton);
        QCOMPARE(logic.State(), TAudioRecorder::Activity::Idle);
        const QString path = frm.model()->index(0, 5).data().toString();
        grid->setCurrentIndex(frm.model()->index(0, 0));
        frm.DeleteSelectedRow();
        QCOMPARE(frm.model()->rowCount(), 0);
        QVERIFY(!QFile::exists(path));

        auto* show = qobject_cast<QCheckBox*>(frm.control("cbVisaMixer"));
        QVERIFY(!frm.control("pnlMixer")->isVisible());
        QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(8, show->height() / 2));
        QVERIFY(frm.control("pnlMixer")->isVisible());
        auto* mixers = qobject_cast<QComboBox*>(frm.control("cbMixer"));
        QCOMPARE(mixers->count(), 1);
        QCOMPARE(mixers->itemText(0), QStringLiteral("Mixer 0"));
        QVERIFY(qobject_cast<QComboBox*>(frm.control("cbDestination"))->count() >= 2);
        QVERIFY(frm.control("tbVolume")->isEnabled());
        QCOMPARE(qobject_cast<QLabel*>(frm.control("lblChannels"))->text(),
                 QStringLiteral("- stereo -"));
        QCOMPARE(w.dialogs.asked.size(), std::size_t{1});
    }

    // Leaving the program in the middle of a recording completes its file, which the next
    // start lists.
    void exitCompletesARunningRecording() {
        auto w = std::make_unique<MainWindowFixture>();
        w->frm->show();
        QTRY_VERIFY_WITH_TIMEOUT(w->frm->session().Display.SettingsApplied, 5000);
        w->MenuAction({"&Visa", "Sound Recorder"})->trigger();
        TAudioRecorder& logic = *w->frm->soundRecorder().logic();
        QTest::mouseClick(PushButton(*w->frm->soundRecorder().window(), "btnRecord"),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(logic.RecordedFrames() >= 8000, 30000);
        const std::filesystem::path file = logic.Audio().FilePath;
        w->frm->close();
        w->frm.reset();
        const TWavInfo info = ReadWavInfo(file);
        QVERIFY(info.Ok());
        QVERIFY(info.HeaderComplete);
        QVERIFY(info.Frames >= 8000);

        w->dialogs.asked.clear();
        w->Start();
        w->MenuAction({"&Visa", "Sound Recorder"})->trigger();
        TfrmAudio& frm = *w->frm->soundRecorder().window();
        QCOMPARE(frm.model()->rowCount(), 1);
        QCOMPARE(frm.model()->index(0, 5).data().toString(), QString::fromStdString(file.string()));
        QVERIFY(w->dialogs.asked.empty());
    }
};

QTEST_MAIN(RecorderWindowTest)
#include "RecorderWindowTest.moc"
