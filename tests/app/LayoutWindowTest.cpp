// The look the profile keeps, on the real main window in a program folder of its own.
#include "MainWindowFixture.h"
#include "callsigns/MasterGridView.h"
#include "cw/TfrmSpeed.h"
#include "logstore/LogGridView.h"
#include "scoring/CallMemo.h"
#include "scoring/TMultForm.h"
#include "session/TSession.h"
#include "settings/TfrmProperty.h"
#include "support/FileBytes.h"

#include <QApplication>
#include <QFontDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::test;

class LayoutWindowTest : public QObject {
    Q_OBJECT

private:
    static std::filesystem::path Profile(const MainWindowFixture& f) {
        return f.appFolder() / "Profiles" / "look.pro";
    }

    // A profile made through "Skapa ny Profil", as the operator makes one.
    static void NewProfile(MainWindowFixture& f) {
        f.frm->openSettings({}, {});
        f.dialogs.files = {(f.appFolder() / "Profiles" / "look").string()};
        auto* create = qobject_cast<QPushButton*>(f.frm->frmProperty()->control("btnNewProfile"));
        create->click();
        f.frm->frmProperty()->close();
    }

    static void Exit(MainWindowFixture& f) {
        f.dialogs.answers = {DlgResult::Ok};
        QVERIFY(f.frm->close());
    }

    static void Edit(const std::filesystem::path& profile,
                     const std::vector<std::tuple<const char*, const char*, const char*>>& keys) {
        TIniFile ini(profile);
        for (const auto& [section, key, value] : keys)
            ini.WriteString(section, key, value);
        QCOMPARE(ini.UpdateFile(), std::string());
    }

    static TCallMemo* Memo(MainWindowFixture& f, const char* name) {
        return f.frm->findChild<TCallMemo*>(name);
    }

    // The font dialog that the command opens, answered with `font` as the operator would.
    static void ChooseInFontDialog(QAction* command, const QFont& font) {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFontDialog*>(w); dialog && dialog->isVisible()) {
                    dialog->setCurrentFont(font);
                    dialog->accept();
                    answered = true;
                }
        });
        command->trigger();
        QVERIFY(answered);
    }

private slots:
    void init() { qApp->setStyleSheet({}); }

    // A new user: the defaults' place, and the shipped skin through the menu.
    void aNewUserGetsTheDefaultPlaceAndTheShippedSkin() {
        MainWindowFixture f;
        std::filesystem::copy(std::filesystem::path(TARVO_DATA_DIR) / "Skins",
                              f.dataFolder() / "Skins", std::filesystem::copy_options::recursive);
        f.Start();
        f.frm->show();
        QCOMPARE(f.frm->pos(), QPoint(5, 5));
        QCOMPARE(f.frm->logGrid()->columnWidth(0), 33);
        QCOMPARE(f.frm->logGrid()->font().family(), QStringLiteral("Verdana"));
        QAction* on = f.MenuAction({"V&erktyg", "Ändra utseende", "Skins ON"});
        QAction* off = f.MenuAction({"V&erktyg", "Ändra utseende", "Skins OFF"});
        QVERIFY(on->isEnabled() && !on->isChecked() && off->isChecked());

        on->trigger();
        QVERIFY(on->isChecked() && !off->isChecked());
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("skins:Elegant/check.png")));
        QVERIFY(!qApp->styleSheet().contains(
            QRegularExpression(QStringLiteral("font(-[a-z]+)?\\s*:"))));
        // The skin's pictures whatever the working folder.
        const QString here = QDir::currentPath();
        QDir::setCurrent(QDir::rootPath());
        QVERIFY(!QImage(QStringLiteral("skins:Elegant/check.png")).isNull());
        QDir::setCurrent(here);

        off->trigger();
        QVERIFY(!on->isChecked() && off->isChecked());
        QCOMPARE(qApp->styleSheet(), QString());
        // No profile chosen: nothing is written, not even a file named after the folder.
        Exit(f);
        QVERIFY(std::filesystem::is_empty(f.appFolder() / "Profiles"));
    }

    void startAndExitWithoutChangeLeaveTheProfileByteForByte() {
        MainWindowFixture f;
        f.frm->show();
        NewProfile(f);
        Exit(f);
        // A size the window cannot take, a hidden column, a font Qt substitutes and
        // Windows system colours.
        // "Operator" as the settings window writes it back (an index of no item, -1, is
        // not kept: that is the settings' own matter).
        Edit(Profile(f), {{"Contest", "Operator", "0"},
                          {"Layout", "frmMainW", "120"},
                          {"Layout", "frmMainH", "90"},
                          {"Layout", "frmMainL", "61"},
                          {"Layout", "WMFontColor", "-2147483640"},
                          {"Layout", "WMFontName", "Ingen Sådan Font"},
                          {"QsoGrid", "FontName", "Verdana"},
                          {"QsoGrid", "Col3V", "0"},
                          {"QsoGrid", "Col3W", "57"},
                          {"DupeGrid", "FontColor", "-16777208"},
                          {"ClusGrid", "Col2V", "0"},
                          {"ClusGrid", "Col2W", "71"}});
        const std::string before = FileBytes(Profile(f));

        f.Start();
        f.frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frm.get()));
        QVERIFY(f.frm->logGrid()->isColumnHidden(3));
        QVERIFY(f.frm->dupeGrid()->isColumnHidden(3));
        QCOMPARE(f.frm->logGrid()->horizontalHeader()->sectionSize(3), 0);
        QCOMPARE(Memo(f, "WkdMemo40")->palette().color(QPalette::Text),
                 QApplication::palette(Memo(f, "WkdMemo40")).color(QPalette::Text));
        QCOMPARE(f.frm->pos().x(), 61);
        Exit(f);
        QCOMPARE(FileBytes(Profile(f)), before);

        // Shown again, the column has the width it was kept with.
        f.Start();
        f.frm->logGrid()->setColumnHidden(3, false);
        QCOMPARE(f.frm->logGrid()->columnWidth(3), 57);
    }

    // Hiding a column, saving the grids and reading them again hides it in both grids.
    void aHiddenColumnIsStoredAndHidesInTheLogAndDuplicateGrids() {
        MainWindowFixture f;
        f.frm->show();
        NewProfile(f);
        f.frm->logGrid()->setColumnWidth(5, 48);
        f.frm->logGrid()->setColumnHidden(5, true);
        f.MenuAction({"V&erktyg", "SaveGrids"})->trigger();
        const TIniFile ini(Profile(f));
        QCOMPARE(ini.ReadString("QsoGrid", "Col5V", ""), std::string("0"));
        QCOMPARE(ini.ReadString("QsoGrid", "Col5W", ""), std::string("48"));
        QCOMPARE(ini.ReadString("QsoGrid", "Col6V", ""), std::string("1"));

        f.frm->logGrid()->setColumnHidden(5, false);
        f.MenuAction({"V&erktyg", "RestoreGrids"})->trigger();
        QVERIFY(f.frm->logGrid()->isColumnHidden(5));
        QVERIFY(f.frm->dupeGrid()->isColumnHidden(5));
        QVERIFY(!f.frm->dupeGrid()->isColumnHidden(6));
        // Restoring what the grids already show resizes no column (a resize lays a grid
        // out and paints it again); the hidden column keeps its width for when it is shown.
        int resized = 0;
        const QMetaObject::Connection counting =
            connect(f.frm->logGrid()->horizontalHeader(), &QHeaderView::sectionResized,
                    [&resized] { ++resized; });
        f.MenuAction({"V&erktyg", "RestoreGrids"})->trigger();
        QCOMPARE(resized, 0);
        disconnect(counting);
        f.frm->logGrid()->setColumnHidden(5, false);
        QCOMPARE(f.frm->logGrid()->columnWidth(5), 48);
        f.frm->logGrid()->setColumnHidden(5, true);

        // Closing a log writes the grids; opening one reads them into both grids.
        TSession& s = f.frm->session();
        s.Station.edOwnCall = "SM5XYZ";
        s.Station.edLocator = "JO89WK";
        f.dialogs.files = {(f.appFolder() / "Loggar" / "SM5XYZ_MT2612_CW.bin").string()};
        f.MenuAction({"&Logg", "Skapa ny logg"})->trigger();
        QVERIFY(s.Logg.LogOpen);
        f.frm->logGrid()->setColumnHidden(5, false);
        f.frm->logGrid()->setColumnHidden(8, true);
        f.MenuAction({"&Logg", "&Stäng logg"})->trigger();
        QVERIFY(!s.Logg.LogOpen);
        QCOMPARE(TIniFile(Profile(f)).ReadString("QsoGrid", "Col8V", ""), std::string("0"));
        QCOMPARE(TIniFile(Profile(f)).ReadString("QsoGrid", "Col5V", ""), std::string("1"));
        f.frm->logGrid()->setColumnHidden(8, false);
        f.frm->recentFileActions().at(0)->trigger();
        QVERIFY(s.Logg.LogOpen);
        QVERIFY(f.frm->logGrid()->isColumnHidden(8));
        QVERIFY(f.frm->dupeGrid()->isColumnHidden(8));
        QVERIFY(!f.frm->dupeGrid()->isColumnHidden(5));
    }

    // "Skins ON" ticked with "Skinned" false: the final step follows the tick.
    void skinsOnTickedWinsOverSkinnedAndExitSwitchesSkinsOff() {
        MainWindowFixture f;
        f.frm->show();
        NewProfile(f);
        Exit(f);
        std::filesystem::copy(std::filesystem::path(TARVO_DATA_DIR) / "Skins",
                              f.appFolder() / "Skins",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);
        Edit(Profile(f),
             {{"Skins", "SkinOn", "1"}, {"Skins", "SkinOff", "0"}, {"Skins", "Skinned", "0"}});
        f.Start();
        QVERIFY(f.MenuAction({"V&erktyg", "Ändra utseende", "Skins ON"})->isChecked());
        QVERIFY(!qApp->styleSheet().isEmpty());
        Exit(f);
        QCOMPARE(TIniFile(Profile(f)).ReadString("Skins", "Skinned", ""), std::string("1"));
        QCOMPARE(qApp->styleSheet(), QString());

        // A skin that leads out of "Skins", or is not there: the plain look, no box.
        for (const char* name : {"../../etc/passwd", "Saknas"}) {
            Edit(Profile(f), {{"Skins", "SkinName", name}});
            const std::size_t asked = f.dialogs.asked.size();
            f.Start();
            const bool elegant = std::string_view(name).find("..") != std::string_view::npos;
            QCOMPARE(qApp->styleSheet().isEmpty(), !elegant);
            QCOMPARE(f.dialogs.asked.size(), asked);
        }
    }

    void fontCommandsApplyAndReachTheProfile() {
        MainWindowFixture f;
        f.frm->show();
        NewProfile(f);
        // The settings timer reads the grids again from the profile: the fonts are chosen
        // after it, as an operator chooses them.
        QTRY_VERIFY_WITH_TIMEOUT(!f.frm->timerRunning(Timer::SetValue), 10000);
        const QFont chosen(QStringLiteral("DejaVu Sans Mono"), 13);
        struct Case {
            const char* command;
            QWidget* control;
            const char* section;
            const char* nameKey;
            const char* sizeKey;
        };
        const Case cases[] = {
            {"ValjTeckenssnittLogg", f.frm->logGrid(), "QsoGrid", "FontName", "FontSize"},
            {"ValjTeckensnittMaster", f.frm->masterGrid(), "MTMaster", "FontName", "FontSize"},
            {"ValjTeckensnittDupe", f.frm->dupeGrid(), "DupeGrid", "FontName", "FontSize"},
            {"ValjTeckensnittMemo80", Memo(f, "WkdMemo80"), "Layout", "WMFontName", "WMFontSize"},
        };
        for (const Case& c : cases) {
            auto* command = c.control->findChild<QAction*>(c.command);
            QVERIFY2(command != nullptr, c.command);
            ChooseInFontDialog(command, chosen);
            QCOMPARE(c.control->font().family(), chosen.family());
            QCOMPARE(c.control->font().pointSize(), 13);
        }
        // The memos' font is one: chosen in one, shown in both.
        QCOMPARE(Memo(f, "WkdMemo40")->font().family(), chosen.family());
        Exit(f);
        const TIniFile ini(Profile(f));
        for (const Case& c : cases) {
            QCOMPARE(ini.ReadString(c.section, c.nameKey, ""), std::string("DejaVu Sans Mono"));
            QCOMPARE(ini.ReadString(c.section, c.sizeKey, ""), std::string("13"));
        }
    }

    void aWindowStoredOffEveryScreenComesOntoThePrimaryScreen() {
        MainWindowFixture f;
        f.frm->show();
        NewProfile(f);
        Exit(f);
        Edit(Profile(f), {{"Layout", "frmMainL", "30000"},
                          {"Layout", "frmMainT", "-30000"},
                          {"MultGrid", "Left", "-32000"}});
        f.Start();
        f.frm->show();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.contains(f.frm->pos()));
        f.frm->multForm()->ReadLayout();
        QVERIFY(screen.contains(f.frm->multForm()->pos()));
        // The speed slider from "SpeedSlider" when shown, back into it when hidden.
        Edit(Profile(f), {{"SpeedSlider", "Top", "-31000"}, {"SpeedSlider", "Left", "40"}});
        f.frm->showSpeedWindow();
        QVERIFY(screen.contains(f.frm->frmSpeed()->pos()));
        f.frm->frmSpeed()->move(70, 80);
        f.frm->frmSpeed()->hide();
        QCOMPARE(TIniFile(Profile(f)).ReadString("SpeedSlider", "Left", ""), std::string("70"));
        QCOMPARE(TIniFile(Profile(f)).ReadString("SpeedSlider", "Top", ""), std::string("80"));
        // What the operator kept stays in the profile.
        Exit(f);
        QCOMPARE(TIniFile(Profile(f)).ReadString("Layout", "frmMainL", ""), std::string("30000"));
    }
};

QTEST_MAIN(LayoutWindowTest)
#include "LayoutWindowTest.moc"
