#include "MainWindowFixture.h"

#include "settings/TfrmProperty.h"
#include "support/FileBytes.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <fstream>
#include <iterator>

using namespace tarvo;
using namespace tarvo::test;

class SettingsWindowTest : public QObject {
    Q_OBJECT

private:
    static QLineEdit* Edit(const MainWindowFixture& f, std::string_view name) {
        return qobject_cast<QLineEdit*>(f.frm->frmProperty()->control(name));
    }

private slots:
    void ownCallAndLocatorReachTheProfileAndTheSession() {
        MainWindowFixture f;
        f.frm->show();
        f.MenuAction({"V&erktyg", "&Programinställningar"})->trigger();
        TfrmProperty& window = *f.frm->frmProperty();
        QVERIFY(window.isVisible());
        QVERIFY(!f.frm->session().Logg.SettingsClosed);
        QCOMPARE(window.windowTitle(), QStringLiteral("Programinställningar"));

        const auto profile = f.appFolder() / "Profiles" / "kontest.pro";
        f.dialogs.files = {(f.appFolder() / "Profiles" / "kontest").string()};
        qobject_cast<QPushButton*>(window.control("btnNewProfile"))->click();
        QVERIFY(std::filesystem::exists(profile));

        QTest::keyClicks(Edit(f, "edOwnCall"), "sm5xyz");
        QTest::keyClicks(Edit(f, "edLocator"), "jo89wk");
        QCOMPARE(Edit(f, "edOwnCall")->text(), QStringLiteral("SM5XYZ")); // typed upper case
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());

        const std::string saved = FileBytes(profile);
        QVERIFY(saved.find("Call=SM5XYZ\r\n") != std::string::npos);
        QVERIFY(saved.find("Locator=JO89WK\r\n") != std::string::npos);
        QCOMPARE(f.frm->session().Logg.OwnCall, std::string("SM5XYZ"));
        QCOMPARE(f.frm->session().Logg.OwnGrid, std::string("JO89"));
        QVERIFY(f.frm->session().Logg.SettingsClosed);
        QCOMPARE(FileBytes(f.appFolder() / "IniFiles" / "mt_main.ini"),
                 std::string("[User]\r\nProfil=.\\Profiles\\kontest.pro\r\n"));
    }

    void digitBoxesTakeDigitsAndStangOnlyHides() {
        MainWindowFixture f;
        f.frm->openSettings({}, {});
        QLineEdit* height = Edit(f, "edAntH");
        QTest::keyClicks(height, "1a2-3");
        QCOMPARE(height->text(), QStringLiteral("123"));
        f.frm->frmProperty()->findChild<QAction*>("Stang")->trigger();
        QVERIFY(!f.frm->frmProperty()->isVisible());
        QVERIFY(!f.frm->session().Logg.SettingsClosed); // no close sequence ran
    }

    void enterAndArrowsMoveBetweenBoxesAndLeavingPaints() {
        MainWindowFixture f;
        f.frm->show();
        f.frm->openSettings("tabUserData", "edOwnCall");
        TfrmProperty& window = *f.frm->frmProperty();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Edit(f, "edOwnCall")->setFocus();
        QTRY_VERIFY(Edit(f, "edOwnCall")->hasFocus());
        QVERIFY(Edit(f, "edOwnCall")->styleSheet().contains("#00FF00")); // lime inside
        QTest::keyClick(Edit(f, "edOwnCall"), Qt::Key_Return);
        QTRY_VERIFY(Edit(f, "edNamn")->hasFocus());
        QVERIFY(Edit(f, "edOwnCall")->styleSheet().isEmpty()); // white again
        QTest::keyClick(Edit(f, "edNamn"), Qt::Key_Up);        // a name without a space is refused
        QTRY_VERIFY(!f.dialogs.asked.empty());
        QCOMPARE(f.dialogs.asked.back().title, std::string("Ange ditt fullständiga namn!"));
        QTRY_VERIFY(Edit(f, "edNamn")->hasFocus());
        QTest::keyClicks(Edit(f, "edNamn"), "Kalle Anka");
        QTest::keyClick(Edit(f, "edNamn"), Qt::Key_Up);
        QTRY_VERIFY(Edit(f, "edOwnCall")->hasFocus());
        QTest::keyClick(Edit(f, "edOwnCall"), Qt::Key_Down);
        QTRY_VERIFY(Edit(f, "edNamn")->hasFocus());
    }

    void aCategoryKeepsItsTextWhenTheContestChangesItsItems() {
        MainWindowFixture f;
        f.frm->session().Station.edLaen = "UP";
        f.MenuAction({"&Contest", "SAC"})->trigger();
        f.frm->openSettings({}, {});
        TfrmProperty& window = *f.frm->frmProperty();
        window.setValue("CategoryCombo", 1);
        QCOMPARE(window.text("CategoryCombo"), std::string("MULTI-OP"));
        QVERIFY(window.close());
        f.MenuAction({"&Contest", "&SSA MT"})->trigger();
        f.frm->openSettings({}, {});
        QCOMPARE(window.text("CategoryCombo"), std::string("MULTI-OP"));
        QCOMPARE(window.value("CategoryCombo"), -1); // no item of the new list chosen
    }

    void theProgramsExitSavesWhatTheOpenWindowHolds() {
        MainWindowFixture f;
        f.frm->show();
        f.frm->openSettings({}, {});
        TfrmProperty& window = *f.frm->frmProperty();
        f.dialogs.files = {(f.appFolder() / "Profiles" / "exit").string()};
        qobject_cast<QPushButton*>(window.control("btnNewProfile"))->click();
        QTest::keyClicks(Edit(f, "edPostNr"), "352 30");
        Edit(f, "OpenProfile1")->setFocus(); // the focus where a late event would hurt
        f.dialogs.answers = {DlgResult::Ok};
        QVERIFY(f.frm->close());
        QVERIFY(FileBytes(f.appFolder() / "Profiles" / "exit.pro").find("PostNr=352 30\r\n") !=
                std::string::npos);
        f.frm.reset(); // and the windows go without a late event reaching freed logic
    }

    void pagesThatNeedAProfileStayClosedWithoutOne() {
        MainWindowFixture f;
        f.frm->openSettings({}, {});
        QTabWidget* pages = f.frm->frmProperty()->pages();
        pages->setCurrentIndex(2); // "&CW-inställningar"
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(f.dialogs.asked.back().text.rfind("Profil fil finns inte!", 0) == 0);
    }

    void aBadNrauDistrictOpensTheUserPage() {
        MainWindowFixture f;
        f.frm->show();
        f.MenuAction({"&Contest", "NRAU Baltic Contest"})->trigger();
        TfrmProperty& window = *f.frm->frmProperty();
        QVERIFY(window.isVisible());
        QCOMPARE(window.pages()->currentIndex(), 0);
        QCOMPARE(f.dialogs.asked.front().text,
                 std::string("Länsbeteckning skall vara rätt ifylld på Användardata."));
        // Closing without a district is refused in NRAU.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QTest::keyClicks(Edit(f, "edLaen"), "up");
        QVERIFY(window.close());
    }
};

QTEST_MAIN(SettingsWindowTest)
#include "SettingsWindowTest.moc"
