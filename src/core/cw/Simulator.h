#pragma once

#include "platform/Dialogs.h"
#include "state/TLogg.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

using ProcessId = int;

// Starts outside programs and ends the ones it started; QProcess in the app, a recording
// fake in tests.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts `program` (looked up in PATH) with its arguments; nothing when it cannot start.
    virtual std::optional<ProcessId> Start(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           const std::filesystem::path& workingFolder) = 0;
    virtual bool IsRunning(ProcessId id) const = 0;
    // Asks the process to end, as closing its window would.
    virtual void RequestEnd(ProcessId id) = 0;
    // True once the process has ended, waiting at most `timeout`.
    virtual bool WaitForEnd(ProcessId id, std::chrono::milliseconds timeout) = 0;
    // Ends the process at once.
    virtual void Terminate(ProcessId id) = 0;
};

// The first file below `root` whose name equals `fileName` without regard to ASCII case.
// Entries are visited in name order, a folder's files before its sub-folders; folders
// that cannot be read are skipped and symbolic links to folders are not followed (Wine's
// drive letters link to "/" and back into their own prefix).
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& root,
                                                    std::string_view fileName);

// The CW contest simulator: MorseRunner and the program's companion for it, both Windows
// programs run with Wine.
class TSimulator {
public:
    // `searchRoot` is searched when the simulator's place is not yet known (the user's
    // home, where Wine keeps its drive C:). `selectSac` selects the SAC contest.
    TSimulator(Dialogs& dialogs, ProcessLauncher& launcher, TLogg& logg,
               std::filesystem::path appFolder, std::filesystem::path searchRoot,
               std::function<void()> selectSac);

    // The menu command "Simulator med MorseRunner".
    void MorseRunnerClick();
    // On log close: ends what MorseRunnerClick started, nothing else.
    void StopSimulator();

    // Processes started and not yet stopped, MorseRunner first.
    const std::vector<ProcessId>& Started() const { return started_; }

private:
    std::filesystem::path IniFile() const;
    // The simulator's path from the ini file, searched for and stored when not there yet.
    std::string SimulatorPath();
    std::optional<ProcessId> Launch(const std::filesystem::path& exe);
    void StartCompanion();

    Dialogs& dialogs_;
    ProcessLauncher& launcher_;
    TLogg& logg_;
    std::filesystem::path appFolder_;
    std::filesystem::path searchRoot_;
    std::function<void()> selectSac_;
    std::vector<ProcessId> started_;
};

} // namespace tarvo
