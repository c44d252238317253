/*
 * Finds, starts and stops the MorseRunner simulator and its companion program, both run through
 * Wine. MorseRunnerClick selects the contest and then takes the simulator's path from the ini
 * file. When the path is not stored, it searches below the search root without regard to case and
 * stores what it finds. It launches the simulator through the ProcessLauncher and then tries the
 * companion from the application folder. Each id that starts is kept in started_, and
 * StopSimulator ends those ids, clears the list and turns the log's simulator mode off again.
 */
#include "cw/Simulator.h"

#include "platform/IniFile.h"
#include "text/Text.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

constexpr const char* SimulatorExe = "MorseRunner.exe";
constexpr const char* CompanionExe = "Tarvo_MorseRunner.exe";
constexpr const char* Wine = "wine";
// How long a program asked to end may take before it is ended by force.
constexpr std::chrono::milliseconds EndGrace{1500};

// Searches depth first. One pass over a folder collects matching regular files and sub-folders
// apart, and a match in this folder wins before any sub-folder is entered. Folders are judged by
// the entry's own status, so a link to a folder is never descended into. A link to a matching
// regular file still counts, because is_regular_file follows the link.
std::optional<fs::path> Search(const fs::path& folder, const std::string& upperName) {
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return std::nullopt;
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break; // the folder changed or failed under us: keep what was read
        const fs::directory_entry& entry = *it;
        std::error_code statusError;
        const fs::file_status status = entry.symlink_status(statusError);
        if (statusError)
            continue;
        if (fs::is_directory(status))
            folders.push_back(entry.path());
        else if (AsciiUpper(entry.path().filename().string()) == upperName &&
                 entry.is_regular_file(statusError))
            files.push_back(entry.path());
    }
    // Taking the smallest path makes the pick independent of directory order. For example,
    // "MORSERUNNER.EXE" wins over "MorseRunner.exe" in the same folder, because 'O' sorts before
    // 'o'.
    if (!files.empty())
        return *std::min_element(files.begin(), files.end());
    // Sorting fixes the descent order by name, so which of several deeper matches is returned does
    // not depend on how the directory lists them.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& sub : folders) {
        if (auto hit = Search(sub, upperName))
            return hit;
    }
    return std::nullopt;
}

} // namespace

std::optional<fs::path> FindFileNoCase(const fs::path& root, std::string_view fileName) {
    // The wanted name is upper-cased once here, so each compare in Search upper-cases only the
    // entry's name.
    return Search(root, AsciiUpper(fileName));
}

TSimulator::TSimulator(Dialogs& dialogs, ProcessLauncher& launcher, TLogg& logg, fs::path appFolder,
                       fs::path searchRoot, std::function<void()> selectSac)
    : dialogs_(dialogs), launcher_(launcher), logg_(logg), appFolder_(std::move(appFolder)),
      searchRoot_(std::move(searchRoot)), selectSac_(std::move(selectSac)) {}

void TSimulator::MorseRunnerClick() {
    // The contest is selected first, so it is selected even when no simulator is found or it fails
    // to start.
    selectSac_();
    const fs::path exe = SimulatorPath();
    std::error_code ec;
    // An empty path means SimulatorPath has already shown why. A stored path that no longer names
    // a regular file returns without a message.
    if (exe.empty() || !fs::is_regular_file(exe, ec))
        return;
    const auto id = Launch(exe);
    if (!id) {
        dialogs_.message("Kunde inte starta " + exe.string() +
                             "\r\nWine behövs för att köra MorseRunner.",
                         DlgKind::Error, DlgButtons::Ok);
        return;
    }
    // MorseRunner's id goes in before the companion's, which gives Started() its order.
    started_.push_back(*id);
    logg_.SimulatorMode = true;
    // The companion is tried only after MorseRunner started. If it fails, the user is warned, but
    // MorseRunner keeps running and SimulatorMode stays set.
    StartCompanion();
}

void TSimulator::StopSimulator() {
    // Every still-running process is asked to end before any wait. The programs therefore shut
    // down side by side, and each wait of up to EndGrace is spent on all of them at once.
    std::vector<ProcessId> running;
    for (ProcessId id : started_) {
        if (launcher_.IsRunning(id))
            running.push_back(id);
    }
    for (ProcessId id : running)
        launcher_.RequestEnd(id);
    for (ProcessId id : running) {
        if (!launcher_.WaitForEnd(id, EndGrace))
            launcher_.Terminate(id);
    }
    // The list is cleared even for ids that had already ended, so a second call does nothing to
    // the launcher.
    started_.clear();
    logg_.SimulatorMode = false;
}

fs::path TSimulator::IniFile() const {
    return appFolder_ / "IniFiles" / "mt_main.ini";
}

std::string TSimulator::SimulatorPath() {
    // An empty value means not stored. A stored path is returned without checking it, and
    // MorseRunnerClick checks it instead.
    const std::string stored = ReadIniString(IniFile(), "Simulator", "MorseRunner", "");
    if (!stored.empty())
        return stored;
    // The notice is shown before the search starts, because walking the whole search root may take
    // long.
    dialogs_.message("MorseRunner programmets söks nu i enhet C:\r\nDet kan ta lite tid...\r\n"
                     "\r\nStarta sökningen och vänta!",
                     DlgKind::Information, DlgButtons::Ok, "Letar på MorseRunner.exe");
    const auto found = FindFileNoCase(searchRoot_, SimulatorExe);
    if (!found) {
        dialogs_.message("MorseRunner.exe finns inte på enhet C:\\", DlgKind::Warning,
                         DlgButtons::Ok);
        return {};
    }
    // A failed save only warns. The found path is still used, and the search runs again next time.
    if (!WriteIniString(IniFile(), "Simulator", "MorseRunner", found->string()))
        dialogs_.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
    return found->string();
}

std::optional<ProcessId> TSimulator::Launch(const fs::path& exe) {
    // Each program runs as wine with the exe as its one argument, in the exe's own folder.
    return launcher_.Start(Wine, {exe.string()}, exe.parent_path());
}

void TSimulator::StartCompanion() {
    const fs::path companion = appFolder_ / CompanionExe;
    std::error_code ec;
    if (!fs::is_regular_file(companion, ec)) {
        dialogs_.message(std::string(CompanionExe) + " finns inte i programmets mapp " +
                             appFolder_.string() +
                             "\r\nMorseRunner körs utan förbindelse med loggen.",
                         DlgKind::Warning, DlgButtons::Ok);
        return;
    }
    if (const auto id = Launch(companion))
        started_.push_back(*id);
    else
        dialogs_.message("Kunde inte starta " + companion.string() +
                             "\r\nMorseRunner körs utan förbindelse med loggen.",
                         DlgKind::Warning, DlgButtons::Ok);
}

} // namespace tarvo
