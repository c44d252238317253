/*
 * Finds, reports and installs the Monaco font for the current user. InstallMonacoFont runs its
 * steps in order: it copies the program folder's font file into UserFontFolder, renews
 * fontconfig's cache there, then registers the file with the running program. The first step that
 * fails reports its message through Fail and stops the rest.
 */
#include "utilities/MonacoFont.h"

#include <QFontDatabase>
#include <QProcess>

#include <system_error>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

constexpr const char* FontFile = "Monaco.TTF";
constexpr const char* InstalledName = "Monaco.ttf";

void Fail(Dialogs& dialogs, const std::string& text) {
    dialogs.message(text, DlgKind::Error, DlgButtons::Ok);
}

// fontconfig's cache of the folder, so that other programs find the font too.
std::string RenewFontCache(const fs::path& folder) {
    // Returns an empty string on success and the reason otherwise. fc-cache gets up to 60000 ms to
    // finish and must exit normally with code 0.
    QProcess fcCache;
    fcCache.start(QStringLiteral("fc-cache"), {QString::fromStdString(folder.string())});
    if (!fcCache.waitForStarted())
        return "Kan inte köra fc-cache: " + fcCache.errorString().toStdString();
    if (!fcCache.waitForFinished(60000) || fcCache.exitStatus() != QProcess::NormalExit ||
        fcCache.exitCode() != 0)
        return "fc-cache misslyckades för " + folder.string() + ": " +
               QString::fromLocal8Bit(fcCache.readAllStandardError()).trimmed().toStdString();
    return {};
}

} // namespace

QFont MonacoFont(bool bold) {
    QFont font;
    // Monaco comes first in the family list, so the system's fixed-pitch family is used only where
    // Monaco is missing.
    font.setFamilies(
        {QStringLiteral("Monaco"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(bold);
    return font;
}

fs::path UserFontFolder() {
    // An empty or unset XDG_DATA_HOME falls back to $HOME/.local/share/fonts.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty())
        return fs::path(xdg.toStdString()) / "fonts";
    return fs::path(qEnvironmentVariable("HOME").toStdString()) / ".local" / "share" / "fonts";
}

void CheckMonacoFont(Dialogs& dialogs) {
    // The list of families Qt knows includes fonts the running program has added itself.
    if (!QFontDatabase::families().contains(QStringLiteral("Monaco")))
        dialogs.message("Font <Monaco> är inte istallerad.\n( typsnitt med Strecknolla)",
                        DlgKind::Information, DlgButtons::Ok);
    else
        dialogs.message("Font <Monaco> är redan istallerad!", DlgKind::Information, DlgButtons::Ok);
}

void InstallMonacoFont(Dialogs& dialogs, const fs::path& appFolder) {
    const fs::path folder = UserFontFolder();
    dialogs.message("Typsnittet installeras för din användare i " + folder.string() + ".",
                    DlgKind::Warning, DlgButtons::Ok);
    const fs::path source = appFolder / FontFile;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        return Fail(dialogs, "Typsnittsfilen " + source.string() + " finns inte.");
    // A failure here stays in ec, so the copy below is skipped and the failure is reported with
    // the copy's message.
    fs::create_directories(folder, ec);
    const fs::path target = folder / InstalledName;
    // A file of the same name is replaced: the program folder's is the one wanted.
    if (!ec)
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return Fail(dialogs, "Kan inte kopiera " + source.string() + " till " + target.string() +
                                 ": " + ec.message());
    if (std::string error = RenewFontCache(folder); !error.empty())
        return Fail(dialogs, error);
    // addApplicationFont returns -1 when the file cannot be loaded, so a copied file that is no
    // font is caught only here, after the cache step.
    if (QFontDatabase::addApplicationFont(QString::fromStdString(target.string())) < 0)
        return Fail(dialogs, "Filen " + target.string() + " är inget typsnitt.");
    dialogs.message("Typsnittet är installerat och kan användas direkt.", DlgKind::Information,
                    DlgButtons::Ok);
}

} // namespace tarvo
