/*
 * Checks how TSimulator finds MorseRunner, starts it and its companion program under wine, and
 * stops them again. Dialogs, the ini file and process starts are recorded instead of shown or run.
 * Each test prepares the folders app and home and drives the simulator through MorseRunnerClick
 * and StopSimulator. It then reads back the dialogs asked, the launches the RecordingLauncher saw,
 * the path stored under Simulator/MorseRunner in mt_main.ini, and logg.SimulatorMode. The
 * launcher's running set is the shared state: Start adds to it, RequestEnd and Terminate take from
 * it, and the simulator decides what to stop through IsRunning.
 */
#include "cw/Simulator.h"

#include "platform/IniFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// Expected text of the question shown before a search, compared byte for byte including its CR LF
// breaks; a click that uses a stored place expects no dialog at all.
constexpr const char* SearchText = "MorseRunner programmets söks nu i enhet C:\r\nDet kan ta lite "
                                   "tid...\r\n\r\nStarta sökningen och vänta!";
// Expected text of the warning shown when the search finds no file; the doubled backslash is a
// single backslash in the message.
constexpr const char* NotFoundText = "MorseRunner.exe finns inte på enhet C:\\";

// Stands in for QProcess: Wine cannot run here. Processes that it did not start for the
// simulator (other users' copies of the same programs) are in `running` from the start.
class RecordingLauncher final : public ProcessLauncher {
public:
    // One call of Start, recorded even when startFails makes it fail, so tests can count attempts
    // as well as successes.
    struct Launch {
        std::string program;
        std::vector<std::string> arguments;
        fs::path folder;
    };
    std::vector<Launch> launches;
    std::vector<std::string> calls; // "end 100", "wait 100", "kill 100"
    // Ids the launcher treats as alive: Start adds the new id, RequestEnd and Terminate remove it,
    // and tests seed foreign ids or erase one to mimic a program that ended on its own.
    std::set<ProcessId> running;
    // Ids whose RequestEnd is logged but leaves them running, which forces the simulator on to
    // Terminate.
    std::set<ProcessId> ignoresEndRequest;
    bool startFails = false;
    // The id the next successful Start returns, so a simulator and then its companion get 100 and
    // 101.
    ProcessId next = 100;

    std::optional<ProcessId> Start(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const fs::path& folder) override {
        launches.push_back({program, arguments, folder});
        // A failed start is still recorded in launches but adds no id and does not advance next.
        if (startFails)
            return std::nullopt;
        running.insert(next);
        return next++;
    }
    bool IsRunning(ProcessId id) const override { return running.count(id) > 0; }
    void RequestEnd(ProcessId id) override {
        calls.push_back("end " + std::to_string(id));
        if (!ignoresEndRequest.count(id))
            running.erase(id);
    }
    // Returns at once, true when the id has already left running; nothing ends during the wait
    // itself, so only an earlier RequestEnd or an outside erase makes it true. The check makes a
    // zero or negative timeout fail the test.
    bool WaitForEnd(ProcessId id, std::chrono::milliseconds timeout) override {
        calls.push_back("wait " + std::to_string(id));
        EXPECT_GT(timeout.count(), 0);
        return !running.count(id);
    }
    void Terminate(ProcessId id) override {
        calls.push_back("kill " + std::to_string(id));
        running.erase(id);
    }
};

// Creates any missing parent folders and a small non-empty file, which is all the simulator needs
// to see a program as present.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "MZ";
}

class SimulatorTest : public ::testing::Test {
protected:
    // Every test begins from empty app and home folders; app/IniFiles is created because tests
    // write mt_main.ini there.
    void SetUp() override {
        fs::remove_all(TestFolder());
        fs::create_directories(app / "IniFiles");
        fs::create_directories(home);
    }

    fs::path Ini() const { return app / "IniFiles" / "mt_main.ini"; }
    // An empty string means no place is stored.
    std::string StoredPath() const { return ReadIniString(Ini(), "Simulator", "MorseRunner", ""); }
    // Puts the companion program in app, where the simulator starts it from after MorseRunner.
    void WithCompanion() { Touch(app / "Tarvo_MorseRunner.exe"); }

    const fs::path app = TestFolder("app");
    const fs::path home = TestFolder("home");
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    TLogg logg;
    int sacSelected = 0;
    // Built before SetUp runs, yet tests that write the ini afterwards see their path used, so the
    // stored place is read at click time. The callback only counts how often it is called.
    TSimulator simulator{dialogs, launcher, logg, app, home, [this] { ++sacSelected; }};
};

TEST_F(SimulatorTest, FindsTheSimulatorInWinesDriveCAndKeepsItsPlace) {
    const fs::path wine = home / ".wine";
    const fs::path exe =
        wine / "drive_c" / "Program Files (x86)" / "Morse Runner" / "morserunner.EXE";
    Touch(exe);
    Touch(home / "Documents" / "MorseRunner.txt");
    // Wine's drive letters: followed, they would find the same file under another name
    // first ("dosdevices" sorts before "drive_c") and z: would search the whole disk.
    fs::create_directories(wine / "dosdevices");
    fs::create_directory_symlink("../drive_c", wine / "dosdevices" / "c:");
    fs::create_directory_symlink("/", wine / "dosdevices" / "z:");
    WithCompanion();

    simulator.MorseRunnerClick();

    // The callback runs once per click whether or not a simulator is found, as the failing cases
    // below also show.
    EXPECT_EQ(sacSelected, 1);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, SearchText);
    EXPECT_EQ(dialogs.asked[0].title, "Letar på MorseRunner.exe");
    // The found file is stored with its own case, morserunner.EXE, not the searched name.
    EXPECT_EQ(StoredPath(), exe.string());
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].program, "wine");
    EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string>{exe.string()});
    // MorseRunner runs in its own folder; the companion's folder is not checked.
    EXPECT_EQ(launcher.launches[0].folder, exe.parent_path());
    EXPECT_EQ(launcher.launches[1].program, "wine");
    EXPECT_EQ(launcher.launches[1].arguments,
              std::vector<std::string>{(app / "Tarvo_MorseRunner.exe").string()});
    EXPECT_TRUE(logg.SimulatorMode);
    // Started lists both ids in start order, simulator first, companion second.
    EXPECT_EQ(simulator.Started(), (std::vector<ProcessId>{100, 101}));

    // The second time the stored place is used without a search.
    simulator.StopSimulator();
    // After the stop, the click uses the stored path: no new dialog, and two more launches make
    // four.
    simulator.MorseRunnerClick();
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(launcher.launches.size(), 4u);
}

TEST_F(SimulatorTest, NoSimulatorFoundIsToldAndNothingStarts) {
    // A name that only begins with MorseRunner.exe does not match.
    Touch(home / "Games" / "MorseRunner.exe.bak");
    WithCompanion();

    simulator.MorseRunnerClick();

    EXPECT_EQ(sacSelected, 1);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].text, SearchText);
    EXPECT_EQ(dialogs.asked[1].text, NotFoundText);
    EXPECT_EQ(dialogs.asked[1].kind, DlgKind::Warning);
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_FALSE(logg.SimulatorMode);
    // Nothing is stored when the search fails.
    EXPECT_EQ(StoredPath(), "");
}

TEST_F(SimulatorTest, StoredPlaceIsUsedWithoutSearching) {
    const fs::path elsewhere = TestFolder("opt") / "mr" / "MorseRunner.exe";
    Touch(elsewhere);
    // A copy inside the Wine drive that a search would find; only the stored one may be used.
    Touch(home / ".wine" / "drive_c" / "MorseRunner.exe");
    ASSERT_TRUE(WriteIniString(Ini(), "Simulator", "MorseRunner", elsewhere.string()));
    WithCompanion();

    simulator.MorseRunnerClick();

    EXPECT_TRUE(dialogs.asked.empty());
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string>{elsewhere.string()});
    EXPECT_TRUE(logg.SimulatorMode);
}

TEST_F(SimulatorTest, StoredPlaceWithoutTheFileStartsNothing) {
    // The stored file does not exist: the click neither searches nor warns, and starts nothing.
    ASSERT_TRUE(WriteIniString(Ini(), "Simulator", "MorseRunner", (home / "gone.exe").string()));
    simulator.MorseRunnerClick();
    EXPECT_EQ(sacSelected, 1);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_FALSE(logg.SimulatorMode);
}

TEST_F(SimulatorTest, MissingCompanionIsToldAndTheSimulatorStillRuns) {
    const fs::path exe = home / "MorseRunner.exe";
    Touch(exe);
    ASSERT_TRUE(WriteIniString(Ini(), "Simulator", "MorseRunner", exe.string()));

    simulator.MorseRunnerClick();

    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Warning);
    // Only the part of the warning naming the missing companion is checked.
    EXPECT_NE(dialogs.asked[0].text.find("Tarvo_MorseRunner.exe finns inte"), std::string::npos);
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_TRUE(logg.SimulatorMode);
    EXPECT_EQ(simulator.Started(), std::vector<ProcessId>{100});
}

TEST_F(SimulatorTest, SimulatorThatCannotStartLeavesSimulatorModeOff) {
    const fs::path exe = home / "MorseRunner.exe";
    Touch(exe);
    ASSERT_TRUE(WriteIniString(Ini(), "Simulator", "MorseRunner", exe.string()));
    WithCompanion();
    launcher.startFails = true;

    simulator.MorseRunnerClick();

    ASSERT_EQ(dialogs.asked.size(), 1u);
    // A MorseRunner that cannot start is an error rather than a warning.
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Error);
    EXPECT_EQ(launcher.launches.size(), 1u); // the companion is not tried
    EXPECT_FALSE(logg.SimulatorMode);
    EXPECT_TRUE(simulator.Started().empty());
}

TEST_F(SimulatorTest, StopEndsOnlyWhatItStarted) {
    const fs::path exe = home / "MorseRunner.exe";
    Touch(exe);
    ASSERT_TRUE(WriteIniString(Ini(), "Simulator", "MorseRunner", exe.string()));
    WithCompanion();
    // Ids 7 and 8 were running before the click; the simulator must never touch them.
    launcher.running = {7, 8}; // someone else's simulator and companion
    simulator.MorseRunnerClick();
    ASSERT_EQ(simulator.Started(), (std::vector<ProcessId>{100, 101}));
    // 101 and the foreign ids ignore an end request; of these only 101 belongs to the simulator.
    launcher.ignoresEndRequest = {101, 7, 8};

    simulator.StopSimulator();

    // Stop sends every end request first, then waits for each, and only then kills what still
    // runs: 100 ended, so only 101 is killed, and 7 and 8 are never asked.
    EXPECT_EQ(launcher.calls,
              (std::vector<std::string>{"end 100", "end 101", "wait 100", "wait 101", "kill 101"}));
    EXPECT_EQ(launcher.running, (std::set<ProcessId>{7, 8}));
    EXPECT_FALSE(logg.SimulatorMode);
    EXPECT_TRUE(simulator.Started().empty());

    // Nothing left of its own: a second stop touches nothing.
    launcher.calls.clear();
    simulator.StopSimulator();
    EXPECT_TRUE(launcher.calls.empty());
}

TEST_F(SimulatorTest, StopLeavesAProgramThatAlreadyEndedAlone) {
    const fs::path exe = home / "MorseRunner.exe";
    Touch(exe);
    ASSERT_TRUE(WriteIniString(Ini(), "Simulator", "MorseRunner", exe.string()));
    WithCompanion();
    simulator.MorseRunnerClick();
    // With 100 already gone, it gets neither an end request nor a wait.
    launcher.running.erase(100); // the operator closed MorseRunner himself

    simulator.StopSimulator();

    EXPECT_EQ(launcher.calls, (std::vector<std::string>{"end 101", "wait 101"}));
}

TEST(FindFileNoCase, SkipsFoldersItCannotRead) {
    // Permission bits do not stop root, so the locked folder would be read and the test would
    // prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    const fs::path root = TestFolder("home");
    fs::remove_all(root);
    Touch(root / "locked" / "inner" / "x.txt");
    Touch(root / "zz" / "MORSERUNNER.exe");
    fs::permissions(root / "locked", fs::perms::none);

    const auto found = FindFileNoCase(root, "MorseRunner.exe");

    // Access is restored before any assertion, so a failure cannot leave behind a folder that the
    // next remove_all cannot delete.
    fs::permissions(root / "locked", fs::perms::owner_all);
    ASSERT_TRUE(found);
    // The match ignores case and returns the path with the file's own case.
    EXPECT_EQ(*found, root / "zz" / "MORSERUNNER.exe");
}

TEST(FindFileNoCase, FirstInNameOrderAndNothingInAnEmptyOrMissingTree) {
    const fs::path root = TestFolder("home");
    fs::remove_all(root);
    fs::create_directories(root);
    // An empty tree and a root that does not exist both give no result.
    EXPECT_FALSE(FindFileNoCase(root, "MorseRunner.exe"));
    EXPECT_FALSE(FindFileNoCase(root / "missing", "MorseRunner.exe"));

    Touch(root / "b" / "MorseRunner.exe");
    Touch(root / "a" / "deep" / "er" / "MorseRunner.exe");
    fs::create_directories(root / "a" / "MorseRunner.exe"); // a folder is not the file
    // Both a and b hold a match, and a comes first by name, so the deeper a/deep/er file wins over
    // the shallower one in b; the folder named MorseRunner.exe is skipped.
    EXPECT_EQ(FindFileNoCase(root, "morserunner.exe"),
              root / "a" / "deep" / "er" / "MorseRunner.exe");

    Touch(root / "MorseRunner.EXE");
    // The root's own file now comes first, since its name sorts before a and b.
    EXPECT_EQ(FindFileNoCase(root, "morserunner.exe"), root / "MorseRunner.EXE");
}

} // namespace
} // namespace tarvo::test
