#pragma once

#include "cw/RecordingKeyLines.h"
#include "platform/LinuxKeyLines.h"
#include "platform/SwedishQtTexts.h"
#include "session/TfrmMain.h"
#include "settings/TfrmProperty.h"
#include "support/FakeClock.h"
#include "support/FakeNetwork.h"
#include "support/ProfileFixture.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>

namespace tarvo::test {

// The action of a menu bar reached through the given captions, as the operator clicks it.
inline QAction* MenuBarAction(QMenuBar* bar, const QStringList& path) {
    QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        for (QAction* a : actions)
            if (a->text() == caption)
                found = a;
        if (found == nullptr)
            return nullptr;
        if (found->menu() != nullptr)
            actions = found->menu()->actions();
    }
    return found;
}

// TfrmMain started as at program start, offscreen, in a program folder of its own and
// with a data folder that ships one file.
class MainWindowFixture {
public:
    MainWindowFixture() {
        Prepare();
        Start();
    }

    // Started with the keyer's lines watched: the program drives this machine's ports as
    // the program folder maps them, and every change it makes is recorded.
    struct WatchKeyLines {};
    explicit MainWindowFixture(WatchKeyLines) {
        Prepare();
        machineLines = std::make_unique<TLinuxKeyLines>(
            [app = appFolder()](std::string_view port) { return SerialDeviceFor(app, port); },
            [this](const std::string& message) { lineReports.push_back(message); });
        watchedLines = std::make_unique<RecordingKeyLines>(lineClock, std::vector<std::string>{},
                                                           machineLines.get());
        Start();
    }

    // The program started anew in the same folders, as after its exit.
    void Start() {
        frm.reset();
        InstallSwedishQtTexts(*QCoreApplication::instance());
        frm = std::make_unique<TfrmMain>(TfrmMain::Deps{dialogs, clock, appFolder(), dataFolder(),
                                                        secrets, network, watchedLines.get()});
    }

    // The keyer at a dot of a millisecond, so that the CW a typed QSO sends is over at once
    // and the next QSO does not wait for it.
    void FastKeyer() {
        frm->session().Station.CWSpeed = 6000;
        frm->morse().SetSpeed(6000);
    }

    std::filesystem::path appFolder() const { return dir.filePath("home").toStdString(); }
    std::filesystem::path dataFolder() const { return dir.filePath("data").toStdString(); }

    // The menu-bar action reached through the given captions, as the operator clicks it.
    QAction* MenuAction(const QStringList& path) const {
        return MenuBarAction(frm->menuBar(), path);
    }

    // A profile made as a new user makes one: "&Programinställningar", "Skapa ny Profil"
    // named `name`, the fields typed in, the window closed.
    void NewProfile(const char* name,
                    std::initializer_list<std::pair<const char*, const char*>> typed) {
        MenuAction({"V&erktyg", "&Programinställningar"})->trigger();
        TfrmProperty* settings = frm->frmProperty();
        QTRY_VERIFY(settings->isVisible());
        dialogs.files = {(appFolder() / "Profiles" / name).string()};
        qobject_cast<QPushButton*>(settings->control("btnNewProfile"))->click();
        for (const auto& [control, text] : typed)
            QTest::keyClicks(qobject_cast<QLineEdit*>(settings->control(control)), text);
    }
    void CloseSettings() { QVERIFY(frm->frmProperty()->close()); }

    // A log made through "Skapa ny logg" under that name in "Loggar", the window active
    // again after it.
    void NewLog(const char* fileName) {
        dialogs.files = {(appFolder() / "Loggar" / fileName).string()};
        MenuAction({"&Logg", "Skapa ny logg"})->trigger();
        QVERIFY(frm->session().Logg.LogOpen);
        frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FakeClock clock;
    MemorySecrets secrets;
    FakeNetwork network;
    MonotonicClock lineClock;
    std::vector<std::string> lineReports;
    std::unique_ptr<TLinuxKeyLines> machineLines;
    std::unique_ptr<RecordingKeyLines> watchedLines;
    std::unique_ptr<TfrmMain> frm;

private:
    void Prepare() {
        clock.now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} +
                    std::chrono::hours{18} + std::chrono::minutes{30};
        std::filesystem::create_directories(dataFolder());
        std::ofstream(dataFolder() / "prefix.lst") << "shipped";
        // The shipped map pictures, which the window loads at start.
        std::filesystem::copy(std::filesystem::path(TARVO_DATA_DIR) / "Images",
                              dataFolder() / "Images");
    }
};

} // namespace tarvo::test
