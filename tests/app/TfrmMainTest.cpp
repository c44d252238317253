/*
 * Drives the main window through its menus, buttons and keys, and checks what a user would see.
 * That covers the title and menu bar, the files a first start lays out in the program folder, how
 * each contest arranges and orders the entry line, accessible names, the UTC clock, shutdown, band
 * and mode switching, and docking. Each slot builds its own MainWindowFixture, which supplies the
 * window, scripted dialogs that record each question and hand out prepared answers, and MenuAction
 * for finding a command by its menu path. The private helpers read the window back into string
 * lists, so a whole layout compares in one QCOMPARE.
 */
#include "MainWindowFixture.h"
#include "session/TSession.h"

#include <QAccessible>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace tarvo;
using namespace tarvo::test;

// QtTest runs each private slot as one test; a slot ending in _data supplies the rows for the slot
// of the same name, which reads them with QFETCH.
class TfrmMainTest : public QObject {
    Q_OBJECT

private:
    // The entry fields that Tab visits from edCall, in order.
    static QStringList TabChain(const TfrmMain& frm) {
        // Walks the focus chain once round, from edCall back to itself. It keeps only line edits
        // that are direct children of the entry line and would take Tab: visible within the
        // window, not disabled, and with TabFocus in their policy. A field a contest hides or
        // skips therefore drops out, which is how a contest's narrower tab order shows.
        QWidget* start = frm.entryLine().control(Field::edCall);
        QStringList chain{start->objectName()};
        for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
            const bool entryField = qobject_cast<QLineEdit*>(w) && w->parent() == &frm.entryLine();
            if (entryField && w->isVisibleTo(&frm) && !w->testAttribute(Qt::WA_Disabled) &&
                (w->focusPolicy() & Qt::TabFocus))
                chain << w->objectName();
        }
        return chain;
    }

    // Counts tab indexes but keeps only those isTabVisible reports, so the tabs a contest hides
    // are left out and the rest keep their order.
    static QStringList VisibleTabs(const TfrmMain& frm) {
        QStringList shown;
        for (int i = 0; i < frm.tabs().count(); ++i)
            if (frm.tabs().isTabVisible(i))
                shown << frm.tabs().tabText(i);
        return shown;
    }

    static QString AccessibleName(QWidget* w) {
        // Asks Qt's accessibility layer for the name a screen reader would be given. With no
        // interface for the widget it returns an empty string, so the comparison fails instead of
        // dereferencing null.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face != nullptr ? face->text(QAccessible::Name) : QString();
    }

    static QStringList VisibleFields(const TfrmMain& frm) {
        QStringList visible;
        // Lists fields in EntryFields order and only afterwards appends Slabel, under that literal
        // name, when it is shown; the expected lists in the data rows follow this same order.
        for (Field f : EntryFields)
            if (frm.entryLine().control(f)->isVisibleTo(&frm))
                visible << frm.entryLine().control(f)->objectName();
        if (frm.entryLine().control(Field::Slabel)->isVisibleTo(&frm))
            visible << "Slabel";
        return visible;
    }

private slots:
    void startsInAFreshProgramFolder() {
        MainWindowFixture f;
        QCOMPARE(f.frm->windowTitle(), QStringLiteral("Tarvo 0.981"));
        QStringList tops;
        for (QAction* a : f.frm->menuBar()->actions())
            tops << a->text();
        QCOMPARE(tops,
                 (QStringList{"&Logg", "&Contest", "&Visa", "&Utskrift", "V&erktyg", "&Hjälp"}));
        // Building the window alone must create the log folder, the main ini file, the picture and
        // the prefix list, and must ask the user nothing.
        QVERIFY(std::filesystem::is_directory(f.appFolder() / "Loggar"));
        QVERIFY(std::filesystem::exists(f.appFolder() / "IniFiles" / "mt_main.ini"));
        QVERIFY(std::filesystem::exists(f.appFolder() / "Images" / "Tarvo0981.bmp"));
        QVERIFY(std::filesystem::exists(f.appFolder() / "prefix.lst"));
        QVERIFY(f.dialogs.asked.empty());
        // The date, mode and band buttons show the starting state taken from the fixture.
        QCOMPARE(f.frm->button(Button::btnDate)->text(), QStringLiteral("2026-12-24"));
        QCOMPARE(f.frm->button(Button::btnMode)->text(), QStringLiteral("CW"));
        QCOMPARE(f.frm->button(Button::btnBand)->text(), QStringLiteral("40"));
    }

    // Showing the first serial number of a new log must not make the number's row taller:
    // a window at its smallest grew by a pixel and was painted twice over.
    void theFirstSerialNumberKeepsTheWindowSize() {
        MainWindowFixture f;
        f.frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frm.get()));
        // A profile with an own call and a locator must exist before a log can be made.
        f.NewProfile("sven", {{"edOwnCall", "SM5XYZ"}, {"edLocator", "JO89WK"}});
        f.CloseSettings();
        auto* number = f.frm->findChild<QLabel*>("lblNumSe");
        QVERIFY(number->text().isEmpty());
        // The heights the window's layout takes from the label.
        const auto asked = [number] {
            // A layout wraps a widget in a QWidgetItem, so its minimumSize and sizeHint are the
            // heights the label's row will actually request, after the size policy is applied.
            const QWidgetItem item(number);
            return std::pair{item.minimumSize().height(), item.sizeHint().height()};
        };
        // Measured while the label is still empty, so any change that the first number's text
        // brings to the row shows in the comparison.
        const auto empty = asked();
        f.NewLog("SM5XYZ_MT2612_CW.bin");
        // QTRY because the number may be written from the event loop after NewLog returns.
        QTRY_VERIFY(!number->text().isEmpty());
        QCOMPARE(asked(), empty);
    }

    // Each row holds the menu path to trigger, the fields left visible in VisibleFields order, the
    // tab chain from edCall, and the text that status panel 1 must show.
    void contestMenuLaysOutTheEntryLine_data() {
        QTest::addColumn<QStringList>("menuPath");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("tabChain");
        QTest::addColumn<QString>("status");

        // MT, Jultest and NRAU keep all seven fields visible, but Tab skips the RST and sent
        // fields, so it visits only call, number received and message received.
        const QStringList all{"edCall",  "edRstRe", "edNumRe", "edMsgRe",
                              "edRSTSe", "edNumSe", "edMsgSe"};
        QTest::newRow("MT") << QStringList{"&Contest", "&SSA MT"} << all
                            << QStringList{"edCall", "edNumRe", "edMsgRe"} << "MT";
        // The NAC layouts hide both number fields and show Slabel, and Tab visits only the call
        // and the received message.
        QTest::newRow("NAC SSB") << QStringList{"&Contest", "NAC 28 MHz", "SSB - Sect B"}
                                 << QStringList{"edCall",  "edRstRe", "edMsgRe",
                                                "edRSTSe", "edMsgSe", "Slabel"}
                                 << QStringList{"edCall", "edMsgRe"} << "NAC28MHz SSB";
        QTest::newRow("NAC 1296") << QStringList{"&Contest", "NAC 1296 MHz"}
                                  << QStringList{"edCall",  "edRstRe", "edMsgRe",
                                                 "edRSTSe", "edMsgSe", "Slabel"}
                                  << QStringList{"edCall", "edMsgRe"} << "NAC1296MHz";
        // SAC hides both message fields, and Tab visits only the call and the received number.
        QTest::newRow("SAC") << QStringList{"&Contest", "SAC"}
                             << QStringList{"edCall", "edRstRe", "edNumRe", "edRSTSe", "edNumSe"}
                             << QStringList{"edCall", "edNumRe"} << "SAC";
        QTest::newRow("Jultest") << QStringList{"&Contest", "SSA Jultest"} << all
                                 << QStringList{"edCall", "edNumRe", "edMsgRe"} << "JT";
        // The NRAU command keeps the contest name until a log is made.
        QTest::newRow("NRAU") << QStringList{"&Contest", "NRAU Baltic Contest"} << all
                              << QStringList{"edCall", "edNumRe", "edMsgRe"} << "NAC144MHz";
    }

    void contestMenuLaysOutTheEntryLine() {
        QFETCH(QStringList, menuPath);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, tabChain);
        QFETCH(QString, status);

        MainWindowFixture f;
        f.frm->session().Station.edLaen = "AB";
        // Start from a NAC layout so that every row has to move fields back.
        f.MenuAction({"&Contest", "NAC 144 MHz"})->trigger();
        QAction* command = f.MenuAction(menuPath);
        QVERIFY(command != nullptr);
        QVERIFY(command->isEnabled());
        command->trigger();

        // The contest commands are checkable, and the chosen one must be left checked.
        QVERIFY(command->isChecked());
        QCOMPARE(VisibleFields(*f.frm), visible);
        QCOMPARE(TabChain(*f.frm), tabChain);
        // Panel 1 is refreshed by the status timer's handler, so the test calls it directly
        // instead of waiting for a tick.
        f.frm->lifecycle().UpdateStatusBarTimer();
        QCOMPARE(f.frm->statusPanel(1)->text(), status);
    }

    void jultestShowsOnlyItsOwnTabAfterAnyContest_data() {
        QTest::addColumn<QStringList>("before");
        QTest::newRow("NAC 144") << QStringList{"&Contest", "NAC 144 MHz"};
        QTest::newRow("SAC") << QStringList{"&Contest", "SAC"};
        QTest::newRow("NRAU") << QStringList{"&Contest", "NRAU Baltic Contest"};
    }

    void jultestShowsOnlyItsOwnTabAfterAnyContest() {
        QFETCH(QStringList, before);
        MainWindowFixture f;
        f.frm->session().Station.edLaen = "AB";
        // Whatever contest came first, Jultest must hide every other results tab and leave only
        // its own showing.
        f.MenuAction(before)->trigger();
        f.MenuAction({"&Contest", "SSA Jultest"})->trigger();
        QCOMPARE(VisibleTabs(*f.frm), QStringList{"Körda - Jultest"});
    }

    void reportFieldsReadTheDefaultsAtStartUp() {
        MainWindowFixture f;
        // Both RST fields hold 599 before any log or contest is chosen.
        QCOMPARE(f.frm->entryLine().edit(Field::edRstRe)->text(), QStringLiteral("599"));
        QCOMPARE(f.frm->entryLine().edit(Field::edRSTSe)->text(), QStringLiteral("599"));
    }

    void screenReadersFindEveryEntryControlByName() {
        MainWindowFixture f;
        const std::pair<Field, const char*> fields[] = {{Field::edCall, "Anrop"},
                                                        {Field::edRstRe, "RST mottagen"},
                                                        {Field::edNumRe, "Nummer mottaget"},
                                                        {Field::edMsgRe, "Meddelande mottaget"},
                                                        {Field::edRSTSe, "RST sänd"},
                                                        {Field::edNumSe, "Nummer sänt"},
                                                        {Field::edMsgSe, "Meddelande sänt"},
                                                        {Field::edNamn, "Namn"},
                                                        {Field::lblUTC, "UTC"}};
        // Each entry control, the read-only UTC clock included, must carry its Swedish accessible
        // name.
        for (const auto& [field, name] : fields)
            QCOMPARE(AccessibleName(f.frm->entryLine().control(field)), QString::fromUtf8(name));
        const std::pair<Button, const char*> buttons[] = {
            {Button::btnBand, "Band"}, {Button::btnMode, "Trafiksätt"}, {Button::btnDate, "Datum"}};
        for (const auto& [button, name] : buttons)
            QCOMPARE(AccessibleName(f.frm->button(button)), QString::fromUtf8(name));
    }

    void commandsNotYetBuiltStayDisabled() {
        MainWindowFixture f;
        f.MenuAction({"&Contest", "NAC 144 MHz"})->trigger();
        // The NAC group asks for EDI; with no log open there is nothing to mail.
        QVERIFY(f.MenuAction({"&Logg", "&Exportera / Skicka e-post logg", "EDI"})->isEnabled());
        QVERIFY(!f.MenuAction({"&Logg", "&Exportera / Skicka e-post logg", "Skicka logg  &till",
                               "e-post mottagare "})
                     ->isEnabled());
        // A contest that is not built stays disabled, while the quit command stays enabled.
        QVERIFY(!f.MenuAction({"&Contest", "FRO SL Test"})->isEnabled());
        QVERIFY(f.MenuAction({"&Logg", "&Avsluta programmet"})->isEnabled());
        QVERIFY(f.MenuAction({"&Visa", "Körda lokator"}) != nullptr); // caption set by MT
    }

    void generalDxccWarnsFromTheMenu() {
        MainWindowFixture f;
        // Choosing the general DXCC contest asks exactly one question and leaves the session's
        // ContestKind at ckMT.
        f.MenuAction({"&Contest", "Allmän - DXCC som  Mult."})->trigger();
        QCOMPARE(f.dialogs.asked.size(), std::size_t{1});
        QCOMPARE(f.frm->session().ContestKind, ckMT);
    }

    void statusTimerShowsTheUtcTimeWithinASecond() {
        MainWindowFixture f;
        // The fixture's clock reads 18:30:00. Within 1.5 s the status timer must have written that
        // time to the UTC field, even though the entry line is still disabled with no log open.
        QTRY_COMPARE_WITH_TIMEOUT(f.frm->entryLine().edit(Field::lblUTC)->text(),
                                  QStringLiteral("18:30:00"), 1500);
        QVERIFY(!f.frm->entryLine().isEnabled()); // no log open
    }

    void cancellingShutdownKeepsTheProgramRunning() {
        MainWindowFixture f;
        f.frm->show();
        // Cancel is the scripted answer to the shutdown question, so the close is refused: close()
        // returns false, the window stays visible and the status timer keeps running.
        f.dialogs.answers = {DlgResult::Cancel};
        QVERIFY(!f.frm->close());
        QVERIFY(f.frm->isVisible());
        QVERIFY(f.frm->timerRunning(Timer::Status));
        QCOMPARE(f.dialogs.asked.back().text, std::string("Vill du stänga av programmet?"));

        // With Ok, the menu's quit command closes the window and stops the status timer.
        f.dialogs.answers = {DlgResult::Ok};
        f.MenuAction({"&Logg", "&Avsluta programmet"})->trigger();
        QVERIFY(!f.frm->isVisible());
        QVERIFY(!f.frm->timerRunning(Timer::Status));
    }

    void theLogTimeIsStoppedFromItsPopupAndSteppedWithTheArrows() {
        MainWindowFixture f;
        f.frm->show();
        QLineEdit* utc = f.frm->entryLine().edit(Field::lblUTC);
        QVERIFY(utc->isReadOnly()); // the running clock takes no typing
        QCOMPARE(utc->accessibleName(), QStringLiteral("UTC"));
        // The UTC field's popup has two actions: the real-time toggle, and a second one that is
        // enabled only while real time is off.
        QCOMPARE(utc->actions().size(), 2);
        QAction* stop = utc->actions().at(0);
        QCOMPARE(stop->text(), QStringLiteral("Stäng av realtid"));
        QVERIFY(!utc->actions().at(1)->isEnabled());
        // Stopping real time asks for a date, and the scripted dialogs supply it. The frozen clock
        // then reads 08:00:00 in red, and the toggle's caption changes to offer real time back.
        f.dialogs.dates = {"2026-12-20"};
        stop->trigger();
        QCOMPARE(utc->text(), QStringLiteral("08:00:00"));
        QVERIFY(utc->styleSheet().contains("#FF0000"));
        QCOMPARE(stop->text(), QStringLiteral("Sätt på realtid"));
        QVERIFY(utc->actions().at(1)->isEnabled());
        // With real time off, Up and Down pressed in the call field step the frozen time by one
        // minute: 08:00 up one is 08:01, then down twice is 07:59.
        QTest::keyClick(f.frm->entryLine().control(Field::edCall), Qt::Key_Up);
        QCOMPARE(utc->text(), QStringLiteral("08:01:00"));
        QTest::keyClick(f.frm->entryLine().control(Field::edCall), Qt::Key_Down);
        QTest::keyClick(f.frm->entryLine().control(Field::edCall), Qt::Key_Down);
        QCOMPARE(utc->text(), QStringLiteral("07:59:00"));

        // A post-contest time is typed: taken on Enter, refused when it is no time of day.
        QVERIFY(!utc->isReadOnly());
        // Typing a time needs an open log. The test sets the log's file name and open flag,
        // creates the table and enables the entry panel directly, rather than going through the
        // menus.
        TSession& s = f.frm->session();
        s.Logg.LogFileName = f.dir.filePath("SM5ABC.bin").toStdString();
        s.Logg.LogOpen = true;
        f.frm->dm().CreateLogTable();
        f.frm->setPanelEnabled(Panel::pnlEntry, true);
        f.frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.frm.get()));
        // After 00:00 is accepted, 2400, 1260 and 9:5 are each refused with one message, and the
        // field keeps 00:00:00. Four digits without a colon are read as hours and minutes, so 2359
        // shows as 23:59:00.
        const struct {
            const char* typed;
            const char* shown;
            bool refused;
        } cases[] = {{"2359", "23:59:00", false}, {"00:00", "00:00:00", false},
                     {"2400", "00:00:00", true},  {"1260", "00:00:00", true},
                     {"9:5", "00:00:00", true},   {"12:34", "12:34:00", false}};
        for (const auto& c : cases) {
            f.dialogs.asked.clear();
            utc->setFocus();
            QTRY_VERIFY(utc->hasFocus());
            utc->selectAll();
            QTest::keyClicks(utc, c.typed);
            QTest::keyClick(utc, Qt::Key_Return);
            QCOMPARE(utc->text(), QString::fromUtf8(c.shown));
            if (c.refused) {
                QCOMPARE(f.dialogs.asked.size(), std::size_t{1});
                QCOMPARE(f.dialogs.asked[0].text, std::string("Ogiltig tid!"));
            } else {
                QVERIFY(f.dialogs.asked.empty());
                // An accepted time hands focus back to the call field.
                QTRY_VERIFY(f.frm->entryLine().edit(Field::edCall)->hasFocus());
            }
        }
        // Stepping continues from the typed time: 12:34 up one minute is 12:35.
        QTest::keyClick(f.frm->entryLine().control(Field::edCall), Qt::Key_Up);
        QCOMPARE(utc->text(), QStringLiteral("12:35:00"));

        // Triggering the toggle again restores real time, clears the red style and makes the field
        // read-only again.
        stop->trigger(); // back to real time
        QVERIFY(utc->styleSheet().isEmpty());
        QVERIFY(utc->isReadOnly());
    }

    void bandAndModeButtonsSwitch() {
        MainWindowFixture f;
        f.frm->show();
        // A band click steps from 40 to 80. A mode click steps from CW to PH, and the session's
        // log mode follows the button.
        f.frm->button(Button::btnBand)->click();
        QCOMPARE(f.frm->button(Button::btnBand)->text(), QStringLiteral("80"));
        f.frm->button(Button::btnMode)->click();
        QCOMPARE(f.frm->button(Button::btnMode)->text(), QStringLiteral("PH"));
        QCOMPARE(f.frm->session().Logg.Mode, std::string("PH"));
        f.frm->setPanelEnabled(Panel::pnlEntry, true);
        f.frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.frm.get()));
        f.frm->entryLine().control(Field::edCall)->setFocus();
        // Ctrl+V pressed in the call field steps the band back from 80 to 40.
        QTest::keyClick(f.frm->entryLine().control(Field::edCall), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.frm->session().Logg.Band, std::string("40")); // band down from a text field
        // After the NAC 144 command the band reads 2. A band click is then refused with a titled
        // dialog, and the band stays 2.
        f.frm->contests().NAC1441Click();
        f.frm->button(Button::btnBand)->click();
        QCOMPARE(f.dialogs.asked.back().title, std::string("Bandbyte nekas"));
        QCOMPARE(f.frm->session().Logg.Band, std::string("2"));
    }

    void entryPanelDocksAtTopOrBottom() {
        MainWindowFixture f;
        f.frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frm.get()));
        f.MenuAction({"&Visa", "Inmatningspanelens läge", "Mitten"})->trigger();
        // Compares each widget's top edge in window coordinates; QTRY is used because the layout
        // moves the widgets on a later event.
        const auto top = [&f](const QWidget& w) { return w.mapTo(f.frm.get(), QPoint()).y(); };
        QTRY_VERIFY(top(f.frm->entryLine()) < top(f.frm->tabs()));
        f.MenuAction({"&Visa", "Inmatningspanelens läge", "Nere"})->trigger();
        QTRY_VERIFY(top(f.frm->entryLine()) > top(f.frm->tabs()));
        // The docking choices are exclusive, so only the last one chosen is checked.
        QVERIFY(f.MenuAction({"&Visa", "Inmatningspanelens läge", "Nere"})->isChecked());
        QVERIFY(!f.MenuAction({"&Visa", "Inmatningspanelens läge", "Mitten"})->isChecked());
    }
};

// QTEST_MAIN supplies main(), which creates the application and runs every test slot; the moc
// include is needed because the test class is declared in this .cpp.
QTEST_MAIN(TfrmMainTest)
#include "TfrmMainTest.moc"
