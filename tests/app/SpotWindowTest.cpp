// Cluster spots as a new user meets them: the main window in an empty program folder takes
// spots on its socket, shows them once the filter is saved, and a double-click tunes
// Hamlib's dummy rig on radio 1's default address.
#include "DefaultRigctld.h"
#include "MainWindowFixture.h"

#include "platform/SpotSocket.h"
#include "spots/ClusGridView.h"
#include "spots/SpotRecord.h"
#include "spots/TfrmSpotBands.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

namespace tarvo::test {

namespace {

TSpotRecord Spot(const char* call, const char* freq, const char* band) {
    TSpotRecord r;
    r[SpotField::Call] = call;
    r[SpotField::Time] = "1824";
    r[SpotField::Freq] = freq;
    r[SpotField::Spotter] = "OH2XX";
    r[SpotField::Dist] = "1544";
    r[SpotField::Bearing] = "218";
    r[SpotField::Country] = "Fed. Rep. of Germany";
    r[SpotField::Band] = band;
    return r;
}

// A double-click on a row's first cell, which a narrow panel shows, as the mouse sends it:
// a click, then the second press that makes it double.
void DoubleClick(TClusGridView* grid, int row) {
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class SpotWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The spot socket in a runtime folder of this test's own.
        QVERIFY(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        // The companion lies beside tarvo-cli in the build.
        qputenv("PATH", QByteArray(TARVO_TOOLS_DIR) + ":" + path_);
        if (const QString why = rigctld_.Start(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }

    void cleanup() {
        qputenv("PATH", path_);
        rigctld_.Stop();
    }

    void aNewUserSavesTheFilterSeesSpotsAndTunesToOne() {
        QCOMPARE(Rigctl({QStringLiteral("F"), QStringLiteral("7025000")}), QString());
        MainWindowFixture w;
        TSession& s = w.frm->session();
        w.frm->show();
        const std::filesystem::path socket = runtime_.filePath("tarvo/spots.sock").toStdString();
        QCOMPARE(w.frm->spotSocket(), socket);
        QCOMPARE(std::filesystem::status(socket).permissions() & std::filesystem::perms::all,
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

        // The companion is found, so the menu item is there once the settings are applied.
        QAction* cluster = w.MenuAction({"&Visa", "Telnet Cluster"});
        QVERIFY(cluster != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(cluster->isEnabled(), 4000);
        QVERIFY(!w.frm->panel(Panel::pnlCluster)->isVisible());
        cluster->trigger();
        QVERIFY(w.frm->panel(Panel::pnlCluster)->isVisible());

        // MT at start: no filter yet, so a spot is dropped.
        TSpotSender sender;
        QVERIFY(sender.Send(socket, SpotDatagram(Spot("DL1ABC", "14025.3", "20"))));
        QTest::qWait(200);
        TClusGridView* grid = w.frm->clusGrid();
        QCOMPARE(grid->model()->rowCount(), 0);

        // The grid's pop-up menu shows the filter, every band ticked; saving applies it.
        QAction* showFilter = grid->findChild<QAction*>("VisaFilter");
        QVERIFY(showFilter != nullptr && grid->actions().contains(showFilter));
        QVERIFY(!grid->findChild<QAction*>("SparaTextfil")->isEnabled());
        showFilter->trigger();
        TfrmSpotBands* filter = w.frm->spotBands();
        QTRY_VERIFY(filter->isVisible());
        QCOMPARE(filter->windowTitle(), QStringLiteral("Spot Filter"));
        QVERIFY(filter->findChild<QCheckBox*>("b9")->isChecked());
        filter->findChild<QCheckBox*>("b9")->setChecked(false); // 6 m off
        auto* save = filter->findChild<QPushButton*>("btnSpara");
        QCOMPARE(save->text(), QStringLiteral("Spara && Stäng"));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(!filter->isVisible());

        QVERIFY(sender.Send(socket, SpotDatagram(Spot("DL1ABC", "14025.3", "20"))));
        QVERIFY(sender.Send(socket, SpotDatagram(Spot("LA9XX", "50110.0", "6"))));
        QVERIFY(sender.Send(socket, SpotDatagram(Spot("OH0Z", "7053.0", "40"))));
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ba"));
        QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Az. °"));
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("DL1ABC"));
        QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("40"));
        QCOMPARE(grid->model()->index(1, 3).data().toInt(), 218);

        // A double-click on radio 1's rig, which the program found by itself: frequency and
        // the band plan's mode. Without a log the entry line stays as it is.
        QTRY_VERIFY_WITH_TIMEOUT(s.RigCtrl.Rig1Online, 5000);
        DoubleClick(grid, 0);
        QTRY_COMPARE_WITH_TIMEOUT(Rigctl({QStringLiteral("f")}), QStringLiteral("14025300"), 3000);
        QCOMPARE(Rigctl({QStringLiteral("m")}).section('\n', 0, 0), QStringLiteral("CW"));
        QCOMPARE(w.frm->entryLine().edit(Field::edCall)->text(), QString());

        // Sorted by call in the header's menu, the double-click still takes the row shown.
        grid->sortByColumn(2, Qt::DescendingOrder);
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("OH0Z"));
        DoubleClick(grid, 0);
        QTRY_COMPARE_WITH_TIMEOUT(Rigctl({QStringLiteral("f")}), QStringLiteral("7053000"), 3000);
        QCOMPARE(Rigctl({QStringLiteral("m")}).section('\n', 0, 0), QStringLiteral("LSB"));

        // The header menu's filter on the call column, and back to every row.
        grid->FilterColumn(2, QStringLiteral("oh"));
        QCOMPARE(grid->model()->rowCount(), 1);
        grid->FilterColumn(-1, {});
        QCOMPARE(grid->model()->rowCount(), 2);

        // A click on the filter's group keeps the ticks at once and leaves the window open.
        showFilter->trigger();
        QTRY_VERIFY(filter->isVisible());
        QVERIFY(!filter->findChild<QCheckBox*>("b9")->isChecked()); // as saved
        filter->findChild<QCheckBox*>("b4")->setChecked(false);     // 20 m off
        auto* group = filter->findChild<QGroupBox*>();
        QTest::mouseClick(group, Qt::LeftButton, {},
                          QPoint(group->width() - 2, group->height() - 2));
        QVERIFY(filter->isVisible());
        filter->close();

        // "Rensa Alla" empties the grid.
        grid->findChild<QAction*>("RensaAlla")->trigger();
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(sender.Send(socket, SpotDatagram(Spot("DL1ABC", "14025.3", "20"))));
        QTest::qWait(200);
        QCOMPARE(grid->model()->rowCount(), 0);

        // The companion on a cluster node: logs in when asked and hands its spot over.
        QTcpServer node;
        QVERIFY(node.listen(QHostAddress::LocalHost));
        QProcess companion;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARVO_HOME"), w.dir.filePath(QStringLiteral("companion")));
        env.insert(QStringLiteral("TARVO_DATA_DIR"), QStringLiteral(TARVO_DATA_DIR));
        companion.setProcessEnvironment(env);
        companion.start(QStringLiteral(TARVO_TOOLS_DIR "/tarvo-telnet"),
                        {QStringLiteral("--call"), QStringLiteral("sm5xyz"),
                         QStringLiteral("127.0.0.1"), QString::number(node.serverPort())});
        QVERIFY(node.waitForNewConnection(10000));
        QTcpSocket* peer = node.nextPendingConnection();
        peer->write("Welcome to the node\r\nlogin: ");
        QByteArray answer;
        QTRY_VERIFY_WITH_TIMEOUT((answer += peer->readAll()).contains("SM5XYZ\r\n"), 5000);
        peer->write("DX de OH2XX:     21025.0  DL2ZZ        cq test      1830Z\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(grid->model()->rowCount(), 1, 5000);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("15"));
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("21025.0"));
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("DL2ZZ"));
        QCOMPARE(grid->model()->index(0, 4).data().toString(), QStringLiteral("1830"));
        QCOMPARE(grid->model()->index(0, 5).data().toString(), QStringLiteral("OH2XX"));
        QVERIFY(!grid->model()->index(0, 7).data().toString().isEmpty());
        companion.terminate();
        QVERIFY(companion.waitForFinished(5000));
        QCOMPARE(companion.exitCode(), 0);

        // The panel goes with the menu tick; spots still come while it is hidden.
        cluster->trigger();
        QVERIFY(!w.frm->panel(Panel::pnlCluster)->isVisible());
        QVERIFY(sender.Send(socket, SpotDatagram(Spot("OH0Z", "7053.0", "40"))));
        QTRY_COMPARE(grid->model()->rowCount(), 2);
    }

    // With a log open the double-click also fills the callsign and turns search and pounce
    // on, and stays there on a second double-click; Esc in the grid goes back to the call.
    void withALogTheCallIsFilledAndSearchAndPounceStaysOn() {
        MainWindowFixture w;
        TSession& s = w.frm->session();
        w.frm->show();
        w.frm->activateWindow();
        s.Logg.LogFileName = w.dir.filePath("SM5XYZ.bin").toStdString();
        s.Logg.LogOpen = true;
        w.frm->dm().CreateLogTable();
        w.frm->setPanelEnabled(Panel::pnlEntry, true);
        TSpotBands::Ticks all;
        all.fill(true);
        w.frm->spots().SetSpotBands(all);
        w.MenuAction({"&Visa", "Telnet Cluster"})->setEnabled(true);
        w.MenuAction({"&Visa", "Telnet Cluster"})->trigger();
        TSpotSender sender;
        QVERIFY(sender.Send(w.frm->spotSocket(), SpotDatagram(Spot("SM7ABC", "3525.0", "80"))));
        TClusGridView* grid = w.frm->clusGrid();
        QTRY_COMPARE(grid->model()->rowCount(), 1);
        for (int click = 0; click < 2; ++click) {
            DoubleClick(grid, 0);
            QCOMPARE(w.frm->entryLine().edit(Field::edCall)->text(), QStringLiteral("SM7ABC"));
            QVERIFY(s.Logg.SearchAndPounce);
        }
        QTRY_COMPARE_WITH_TIMEOUT(Rigctl({QStringLiteral("f")}), QStringLiteral("3525000"), 3000);
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Escape);
        QTRY_VERIFY(w.frm->entryLine().edit(Field::edCall)->hasFocus());
    }

private:
    QTemporaryDir runtime_;
    QByteArray path_ = qgetenv("PATH");
    TDefaultRigctld rigctld_;
};

} // namespace tarvo::test

QTEST_MAIN(tarvo::test::SpotWindowTest)
#include "SpotWindowTest.moc"
