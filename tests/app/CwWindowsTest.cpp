/*
 * Drives the CW windows (keyboard sending, the speed slider and the memory buttons) against a real
 * TMorse keyer whose key lines are recorded rather than driven, and runs the process launcher on
 * real programs. Keyer bundles a free-running test clock, recording key lines, a silent side tone
 * and scripted dialogs into one TMorse. KeyboardWindow adds the TfrmKeybCW window the way the main
 * window wires it: the keyer's character echo is posted to the user-interface thread, and each
 * echo-box change and each clear-entry callback is recorded. The tests then check key-down counts
 * from the recorded line changes, the keyer's state flags, and the widgets' texts, geometry and
 * accessible names.
 */
#include "support/ScriptedDialogs.h"
#include "support/TestMorseClock.h"

#include "cw/QtProcessLauncher.h"
#include "cw/RecordingKeyLines.h"
#include "cw/TfrmKeybCW.h"
#include "cw/TfrmMinnen.h"
#include "cw/TfrmSpeed.h"
#include "platform/UiThread.h"

#include <QAccessible>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A side tone that does nothing, so the keyer has a SideTone to start and stop while the tests
// make no sound.
struct SilentTone final : SideTone {
    void Start(int) override {}
    void Stop() override {}
};

// A real keyer on recording lines; its clock runs free, so every character is keyed at
// once.
struct Keyer {
    TestMorseClock clock;
    RecordingKeyLines lines{clock};
    SilentTone tone;
    ScriptedDialogs dialogs;
    // Declared last because its constructor takes references to the four members above, and C++
    // builds members in declaration order. The lambda passed with them pumps pending Qt events
    // whenever the keyer calls it.
    TMorse morse{{lines, tone, clock, dialogs, [] { QCoreApplication::processEvents(); }}};

    // Counts each recorded change that sets the LPT line to 1, that is, each key-down. Changes on
    // other lines, or to any other value, are not counted.
    int KeyDowns() const {
        int n = 0;
        for (const TLineChange& c : lines.Changes())
            n += c.Line == "LPT" && c.Value == 1;
        return n;
    }
};

// The keyboard window as the main window wires it: the keyer's echo is posted to the
// user-interface thread.
struct KeyboardWindow : Keyer {
    KeyboardWindow() {
        // An idle keyboard thread spins on the free clock; a long tail keeps it from
        // releasing PTT every hundred polls.
        morse.SetPTT_Threshold(1 << 30);
        // The echo reaches the window through PostToUi, not through a direct call. The posted
        // lambda copies charSent and count, because the referenced string may be gone by the time
        // the user-interface thread runs it.
        morse.Events.OnCharSent = [this](const std::string& charSent, int count) {
            PostToUi(&frm, [this, charSent, count] { frm.CharSent(charSent, count); });
        };
        // Each change appends the whole echo-box text, so typing cq leaves one snapshot per
        // character, {"C", "CQ"}, rather than the final text alone.
        QObject::connect(frm.echoBox(), &QPlainTextEdit::textChanged,
                         [this] { echoes << frm.echoBox()->toPlainText(); });
        frm.show();
        // The tests wait for the window to become active, so that key clicks land in the focused
        // typing field.
        frm.activateWindow();
    }
    ~KeyboardWindow() {
        // No echo may be posted to a window that is gone.
        frm.close();
        // Polls until the keyer reports Ready. No keying is then under way when frm and, after it,
        // the Keyer base members are destroyed once this body ends.
        QTRY_VERIFY(morse.Ready());
    }

    QStringList echoes; // the echo box after each change
    // Every value the window passes to its clear-entry callback, in order. Tests compare the whole
    // sequence, such as {false, true, true}.
    std::vector<bool> clearEntry;
    // Declared after echoes and clearEntry, which its callback and the textChanged connection
    // write to. Those two lists are therefore built before the window and destroyed after it.
    TfrmKeybCW frm{morse, [this](bool on) { clearEntry.push_back(on); }};
};

// Returns the accessible Name text, or an empty string when Qt has no accessible interface for the
// widget.
QString Name(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

} // namespace

class CwWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void keyboardCqIsKeyedAndEchoedCharacterByCharacter() {
        KeyboardWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.frm));
        QCOMPARE(w.frm.windowTitle(), QStringLiteral("Keyboard CW"));
        // Keyboard mode is on as soon as the window opens, and the clear-entry callback has been
        // called exactly once, with false.
        QVERIFY(w.morse.KeyboardMorse());
        QCOMPARE(w.clearEntry, std::vector<bool>{false});
        QVERIFY(w.frm.typingField()->hasFocus());

        QTest::keyClicks(w.frm.typingField(), "cq");
        // Lower-case keys show in upper case. The echo then grows by one character per sent
        // character.
        QCOMPARE(w.frm.typingField()->text(), QStringLiteral("CQ"));
        QTRY_COMPARE(w.echoes, (QStringList{"C", "CQ"}));
        // C and Q, four elements each.
        QCOMPARE(w.KeyDowns(), 8);
        QVERIFY(w.dialogs.asked.empty());
    }

    void keysThatAreNotSentOnlyEdit() {
        KeyboardWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.frm));
        // A + goes into the typing field but is never keyed. Only E reaches the echo, and the
        // backspace that follows edits the field without reaching the keyer. The final field text
        // "+T", echo "ET" and two key-downs (one element each for E and T) prove all three.
        QTest::keyClicks(w.frm.typingField(), "+e");
        QTRY_COMPARE(w.frm.echoBox()->toPlainText(), QStringLiteral("E"));
        // Handed to the keyer, a backspace would take the E back from its echo text.
        QTest::keyClick(w.frm.typingField(), Qt::Key_Backspace);
        QTest::keyClicks(w.frm.typingField(), "t");
        QCOMPARE(w.frm.typingField()->text(), QStringLiteral("+T"));
        QTRY_COMPARE(w.frm.echoBox()->toPlainText(), QStringLiteral("ET"));
        QCOMPARE(w.KeyDowns(), 2);
    }

    void escapeStopsTheKeyerAndKeepsKeyboardMode() {
        KeyboardWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.frm));
        QTest::keyClicks(w.frm.typingField(), "t");
        QTRY_COMPARE(w.echoes, QStringList{"T"});
        // After one character the keyer is still busy, so Escape has something to stop. Afterwards
        // the keyboard mode, the visible window and the typed text must all survive.
        QVERIFY(!w.morse.Ready()); // the keyboard thread waits for more

        QTest::keyClick(w.frm.typingField(), Qt::Key_Escape);
        QTRY_VERIFY(w.morse.Ready());
        QCOMPARE(w.lines.Changes().back().Value, 8);
        QVERIFY(w.morse.KeyboardMorse());
        QVERIFY(w.frm.isVisible());
        QCOMPARE(w.frm.typingField()->text(), QStringLiteral("T"));
    }

    void clearEmptiesBothBoxes() {
        KeyboardWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.frm));
        QTest::keyClicks(w.frm.typingField(), "5");
        QTRY_COMPARE(w.echoes, QStringList{"5"});
        // The clear button must empty both the typing field and the echo box.
        QTest::mouseClick(w.frm.clearButton(), Qt::LeftButton);
        QVERIFY(w.frm.typingField()->text().isEmpty());
        QVERIFY(w.frm.echoBox()->toPlainText().isEmpty());
    }

    void closingLeavesKeyboardMode() {
        {
            KeyboardWindow w;
            QVERIFY(QTest::qWaitForWindowActive(&w.frm));
            // The keyer is disabled before closing, so the test can see that closing sets Enabled
            // back to true.
            w.morse.SetEnabled(false);
            QTest::mouseClick(w.frm.closeButton(), Qt::LeftButton);
            QVERIFY(!w.frm.isVisible());
            QVERIFY(!w.morse.KeyboardMorse());
            QVERIFY(w.morse.Enabled());
            // The close button adds two true calls to the clear-entry record, while the title
            // bar's close (below) adds one. The inner block destroys the first window before the
            // second one is built.
            QCOMPARE(w.clearEntry, (std::vector<bool>{false, true, true}));
        }
        KeyboardWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.frm));
        w.frm.close(); // the title bar's button
        QVERIFY(!w.morse.KeyboardMorse());
        QCOMPARE(w.clearEntry, (std::vector<bool>{false, true}));
    }

    // The slider is vertical, ranges from 20 to 500, and its window stays on top. Showing only
    // copies the keyer's speed onto the slider and label. Each move then sets the keyer and hands
    // the same "CW : n" text to both the label and the callback: Key_Up steps 120 to 121, and
    // Key_End jumps to the maximum, 500.
    void speedSliderSetsTheKeyerAndBothLabels() {
        Keyer k;
        k.morse.SetSpeed(120);
        QString button;
        TfrmSpeed frm(k.morse, [&](const QString& text) { button = text; });
        QCOMPARE(frm.windowTitle(), QStringLiteral("CW"));
        QVERIFY(frm.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(frm.slider()->orientation(), Qt::Vertical);
        QCOMPARE(frm.slider()->minimum(), 20);
        QCOMPARE(frm.slider()->maximum(), 500);
        frm.show();
        QCOMPARE(frm.slider()->value(), 120);
        QCOMPARE(frm.speedLabel()->text(), QStringLiteral("CW : 120"));
        QVERIFY(button.isEmpty()); // showing the speed moves nothing

        QTest::keyClick(frm.slider(), Qt::Key_Up);
        QCOMPARE(k.morse.Speed(), 121);
        QCOMPARE(frm.speedLabel()->text(), QStringLiteral("CW : 121"));
        QCOMPARE(button, QStringLiteral("CW : 121"));
        QTest::keyClick(frm.slider(), Qt::Key_End);
        QCOMPARE(k.morse.Speed(), 500);
        QCOMPARE(button, QStringLiteral("CW : 500"));

        QTest::mouseClick(frm.closeButton(), Qt::LeftButton);
        QVERIFY(!frm.isVisible());
    }

    // A speed of 10 lies below the slider's minimum of 20, and QSlider clamps its own value.
    // Opening the window must still leave the keyer and the label at 10 without calling the
    // callback.
    void speedBelowTheSliderStaysWhenTheWindowOpens() {
        Keyer k;
        k.morse.SetSpeed(10);
        QString button;
        TfrmSpeed frm(k.morse, [&](const QString& text) { button = text; });
        frm.show();
        QCOMPARE(k.morse.Speed(), 10);
        QCOMPARE(frm.speedLabel()->text(), QStringLiteral("CW : 10"));
        QVERIFY(button.isEmpty());
    }

    // The lookup returns an empty string for any memory not in the map, so button 8 starts blank.
    void memoryButtonsShowTheMessages() {
        std::map<int, std::string> mem{{1, "CQ TEST SM5XYZ SM5XYZ TEST"},
                                       {2, "ÅÄÖ ÅÄÖ ÅÄÖ ÅÄÖ"},
                                       {3, "%C %R %N %M"},
                                       {11, "TU"}};
        TfrmMinnen frm([&](int n) { return mem.count(n) ? mem[n] : std::string(); });
        frm.show();
        // Button texts show the first 12 characters of a memory, and the tooltip shows all of it.
        QCOMPARE(frm.button(1)->text(), QStringLiteral("CQ TEST SM5X"));
        QCOMPARE(frm.button(1)->toolTip(), QStringLiteral("CQ TEST SM5XYZ SM5XYZ TEST"));
        // Twelve characters, not twelve bytes: the UTF-8 string holds 21 bytes up to this point,
        // so cutting by bytes would give a different text.
        QCOMPARE(frm.button(2)->text(), QStringLiteral("ÅÄÖ ÅÄÖ ÅÄÖ "));
        QCOMPARE(frm.button(3)->text(), QStringLiteral("%C %R %N %M"));
        QCOMPARE(frm.button(11)->text(), QStringLiteral("TU"));
        QVERIFY(frm.button(8)->text().isEmpty());
        for (int k = 1; k <= 10; ++k)
            QCOMPARE(frm.label(k)->text(), QStringLiteral("F%1").arg(k));

        mem[8] = "QRZ?";
        frm.hide();
        // Hiding and showing again re-reads the memories, so memory 8, added while the window was
        // shown, now appears.
        frm.show();
        QCOMPARE(frm.button(8)->text(), QStringLiteral("QRZ?"));
    }

    void memoryButtonRunsItsActionAndGivesTheFocusBack() {
        TfrmMinnen frm([](int) { return std::string("X"); });
        QStringList calls;
        frm.runAction = [&](int n) { calls << QStringLiteral("actF%1").arg(n); };
        frm.returnFocus = [&] { calls << QStringLiteral("focus"); };
        frm.focusCall = [&] { calls << QStringLiteral("edCall"); };
        frm.show();
        for (int n = 1; n <= 20; ++n) {
            calls.clear();
            // The press alone runs the button's action and then returns the focus, in that order,
            // for all 20 buttons. The release that follows must add nothing.
            QTest::mousePress(frm.button(n), Qt::LeftButton);
            QCOMPARE(calls, (QStringList{QStringLiteral("actF%1").arg(n), "focus"}));
            QTest::mouseRelease(frm.button(n), Qt::LeftButton);
            QCOMPARE(calls.size(), 2);
        }
        calls.clear();
        // Escape on the window calls only focusCall.
        QTest::keyClick(&frm, Qt::Key_Escape);
        QCOMPARE(calls, QStringList{"edCall"});
    }

    void memoryButtonsShareTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("buttonWidth");
        // Each row gives a window width and the whole-pixel button width it must produce.
        QTest::newRow("default") << 600 << 57;
        QTest::newRow("rounds down") << 455 << 42;
        QTest::newRow("wide") << 1209 << 117;
    }
    void memoryButtonsShareTheWidth() {
        QFETCH(int, width);
        QFETCH(int, buttonWidth);
        TfrmMinnen frm([](int) { return std::string(); });
        frm.show();
        frm.resize(width, 93);
        for (int k = 1; k <= 10; ++k) {
            // Buttons sit 3 pixels apart. In the default row, button 3 starts at 2 × (57 + 3) =
            // 120, and button 13 shares that x below it.
            const int left = (k - 1) * (buttonWidth + 3);
            for (QPushButton* b : {frm.button(k), frm.button(k + 10)}) {
                QCOMPARE(b->x(), left);
                QCOMPARE(b->width(), buttonWidth);
            }
            QVERIFY(frm.button(k + 10)->y() >= frm.button(k)->geometry().bottom());
            // Each F-key label starts half a button width into its column and ends above the
            // top-row button.
            QCOMPARE(frm.label(k)->x(), left + buttonWidth / 2);
            QVERIFY(frm.label(k)->geometry().bottom() < frm.button(k)->y());
        }
    }

    void memoriesPlacementIsKeptInTheProfile() {
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("SM5XYZ.pro").toStdString();
        TfrmMinnen frm([](int) { return std::string(); });
        frm.show();

        // Read before anything is written, this file has no values, so LoadPlacement falls back to
        // position (5, 550) and size (600, 93).
        TIniFile empty(file);
        frm.LoadPlacement(empty);
        QCOMPARE(frm.pos(), QPoint(5, 550));
        QCOMPARE(frm.size(), QSize(600, 93));

        TIniFile ini(file);
        ini.WriteInteger("CWMinnen", "Top", 100);
        ini.WriteInteger("CWMinnen", "Left", 200);
        ini.WriteInteger("CWMinnen", "Width", 455);
        ini.WriteInteger("CWMinnen", "Height", 120);
        frm.LoadPlacement(ini);
        QCOMPARE(frm.pos(), QPoint(200, 100));
        QCOMPARE(frm.size(), QSize(455, 120));
        // A width of 455 gives 42-pixel buttons, as in the "rounds down" row, so button 10 starts
        // at 9 × (42 + 3).
        QCOMPARE(frm.button(10)->x(), 9 * 45);

        frm.move(30, 40);
        frm.resize(700, 90);
        frm.SavePlacement(ini);
        // The test expects an empty result from UpdateFile before re-reading the file from disk.
        QVERIFY(ini.UpdateFile().empty());
        const TIniFile saved(file);
        QCOMPARE(saved.ReadInteger("CWMinnen", "Top", 0), 40);
        QCOMPARE(saved.ReadInteger("CWMinnen", "Left", 0), 30);
        QCOMPARE(saved.ReadInteger("CWMinnen", "Width", 0), 700);
        QCOMPARE(saved.ReadInteger("CWMinnen", "Height", 0), 90);
    }

    void dockedMemoriesKeepTheirFloatingPlacement() {
        QTemporaryDir dir;
        TIniFile ini(dir.filePath("p.pro").toStdString());
        ini.WriteInteger("CWMinnen", "Top", 300);
        ini.WriteInteger("CWMinnen", "Left", 20);
        QMainWindow main;
        main.setGeometry(50, 60, 800, 500);
        auto* dock = new QDockWidget(&main);
        // setWidget reparents frm into the dock, which main owns, so neither pointer is deleted
        // here.
        auto* frm = new TfrmMinnen([](int) { return std::string("CQ"); });
        dock->setWidget(frm);
        main.addDockWidget(Qt::BottomDockWidgetArea, dock);
        main.show();
        QVERIFY(!frm->isWindow());
        QCOMPARE(frm->button(1)->text(), QStringLiteral("CQ"));

        const QRect before = main.frameGeometry();
        frm->LoadPlacement(ini);
        // While docked, LoadPlacement moves nothing. SavePlacement still writes the loaded Top and
        // Left rather than the docked position.
        QCOMPARE(main.frameGeometry(), before); // docked: nothing moves
        TIniFile out(dir.filePath("q.pro").toStdString());
        frm->SavePlacement(out);
        QCOMPARE(out.ReadInteger("CWMinnen", "Top", 0), 300);
        QCOMPARE(out.ReadInteger("CWMinnen", "Left", 0), 20);

        dock->setFloating(true);
        frm->LoadPlacement(ini);
        // Once the dock floats, the loaded placement moves the dock widget itself, with Left as x
        // and Top as y.
        QCOMPARE(dock->pos(), QPoint(20, 300));
    }

    void controlsWithoutCaptionsHaveSwedishNames() {
        KeyboardWindow w;
        QCOMPARE(Name(w.frm.typingField()), QStringLiteral("Text att sända"));
        QCOMPARE(Name(w.frm.echoBox()), QStringLiteral("Sända tecken"));
        // The speed window is built with no callback, since only the slider's accessible name is
        // read.
        TfrmSpeed speed(w.morse, nullptr);
        QCOMPARE(Name(speed.slider()), QStringLiteral("CW-hastighet"));
        TfrmMinnen memories([](int) { return std::string(); });
        QCOMPARE(Name(memories.button(1)), QStringLiteral("Minne F1"));
        QCOMPARE(Name(memories.button(10)), QStringLiteral("Minne F10"));
        QCOMPARE(Name(memories.button(11)), QStringLiteral("Minne Ctrl+F1"));
        QCOMPARE(Name(memories.button(20)), QStringLiteral("Minne Ctrl+F10"));
    }

    // The simulator's programs run as real processes: a missing one is refused, a running
    // one ends when asked, and one that ignores the request is ended anyway.
    void launcherStartsAndEndsRealProcesses() {
        // Start returns no value when the program cannot be started.
        QtProcessLauncher launcher;
        QVERIFY(!launcher.Start("/nonexistent/program.exe", {}, "/").has_value());

        const auto polite = launcher.Start("sleep", {"30"}, "/");
        QVERIFY(polite.has_value());
        QVERIFY(launcher.IsRunning(*polite));
        launcher.RequestEnd(*polite);
        QVERIFY(launcher.WaitForEnd(*polite, std::chrono::seconds(5)));
        QVERIFY(!launcher.IsRunning(*polite));

        // The shell ignores SIGTERM, and the sleep it starts inherits that. The test expects
        // RequestEnd to leave the process running past 300 ms, while Terminate ends it.
        const auto stubborn = launcher.Start("sh", {"-c", "trap '' TERM; sleep 30"}, "/");
        QVERIFY(stubborn.has_value());
        QTest::qWait(200); // the shell sets its trap
        launcher.RequestEnd(*stubborn);
        QVERIFY(!launcher.WaitForEnd(*stubborn, std::chrono::milliseconds(300)));
        launcher.Terminate(*stubborn);
        QVERIFY(launcher.WaitForEnd(*stubborn, std::chrono::seconds(5)));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CwWindowsTest)
#include "CwWindowsTest.moc"
