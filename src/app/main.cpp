#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/MemoryPolicy.h"
#include "platform/QtDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/SwedishQtTexts.h"
#include "session/TfrmMain.h"
#include "settings/KeyringSecrets.h"
#include "settings/QtNetworkProbe.h"

#include <QApplication>

#include <cstdlib>

using namespace tarvo;

int main(int argc, char* argv[]) {
    ReturnLargeBlocksToTheSystem();
    GrowHeapForLogs();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    InstallSwedishQtTexts(app);

    const auto getenv = [](const char* name) { return std::getenv(name); };
    const std::filesystem::path appFolder = ResolveAppFolder(getenv);
    QtDialogs dialogs;
    std::error_code ec;
    std::filesystem::create_directories(appFolder, ec);
    if (ec) {
        dialogs.message("Kan inte skapa programmappen " + appFolder.string() + ": " + ec.message(),
                        DlgKind::Error, DlgButtons::Ok);
        return 1;
    }

    SingleInstance instance(appFolder);
    if (!instance.isFirst()) {
        instance.raiseRunning();
        dialogs.message("Tarvo är redan igång!", DlgKind::Warning, DlgButtons::Ok);
        return 0;
    }

    SystemClock clock;
    const std::filesystem::path exeDir = QCoreApplication::applicationDirPath().toStdString();
    KeyringSecrets secrets;
    QtNetworkProbe network;
    TfrmMain frmMain(
        {dialogs, clock, appFolder, ResolveDataFolder(exeDir, getenv), secrets, network});
    dialogs.setParent(&frmMain);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &frmMain, [&frmMain] {
        frmMain.showNormal();
        frmMain.raise();
        frmMain.activateWindow();
    });
    frmMain.show();
    return QApplication::exec();
}
