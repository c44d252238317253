#pragma once

#include "session/TfrmMain.h"
#include "support/FakeClock.h"
#include "support/FakeNetwork.h"
#include "support/ProfileFixture.h"
#include "support/ScriptedDialogs.h"

#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>

namespace tarvo::test {

// TfrmMain started as at program start, offscreen, in a program folder of its own and
// with a data folder that ships one file.
class MainWindowFixture {
public:
    MainWindowFixture() {
        clock.now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} +
                    std::chrono::hours{18} + std::chrono::minutes{30};
        std::filesystem::create_directories(dataFolder());
        std::ofstream(dataFolder() / "prefix.lst") << "shipped";
        frm = std::make_unique<TfrmMain>(
            TfrmMain::Deps{dialogs, clock, appFolder(), dataFolder(), secrets, network});
    }

    std::filesystem::path appFolder() const { return dir.filePath("home").toStdString(); }
    std::filesystem::path dataFolder() const { return dir.filePath("data").toStdString(); }

    // The menu-bar action reached through the given captions, as the operator clicks it.
    QAction* MenuAction(const QStringList& path) const {
        QList<QAction*> actions = frm->menuBar()->actions();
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

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FakeClock clock;
    MemorySecrets secrets;
    FakeNetwork network;
    std::unique_ptr<TfrmMain> frm;
};

} // namespace tarvo::test
