/*
 * Tests the start-up preparation of the per-user application folder: choosing where it lives from
 * environment variables, creating its subfolders, and seeding the settings file, background bitmap
 * and shipped data while leaving files already there alone. The fixture gives each test its own
 * root under the test temp directory, with a data folder holding two shipped files that
 * PrepareAppFolder is expected to copy. PrepareAppFolder reports trouble as a list of error
 * strings, empty when all went well. The last tests check that WriteFileDurably replaces a file
 * whole and that InstanceLock lets only one holder in at a time.
 */
#include "platform/AppFolder.h"
#include "platform/DurableFile.h"
#include "platform/GridBackground.h"
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF bytes exactly as written, so the comparisons below see the raw file.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class AppFolderTest : public ::testing::Test {
protected:
    AppFolderTest() {
        // The root is named after the running test so tests never share folders, and remove_all
        // first clears anything an earlier aborted run left behind.
        root = fs::path(::testing::TempDir()) /
               ("tarvo-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        app = root / "home";
        data = root / "data";
        // The shipped report sits in a subfolder to show that copying reaches nested paths too.
        fs::create_directories(data / "Reports");
        std::ofstream(data / "prefix.lst") << "shipped prefixes";
        std::ofstream(data / "Reports" / "MT.rav") << "shipped report";
    }
    ~AppFolderTest() override { fs::remove_all(root); }

    fs::path root, app, data;
};

// An empty TARVO_HOME counts as unset, so the second case falls through to XDG_DATA_HOME plus
// "tarvo"; with only HOME set the folder is HOME/.local/share/tarvo.
TEST(ResolveAppFolder, PrefersTarvoHomeThenXdgThenHome) {
    const struct {
        std::map<std::string, std::string> env;
        const char* folder;
    } cases[] = {
        {{{"TARVO_HOME", "/t"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/t"},
        {{{"TARVO_HOME", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/tarvo"},
        {{{"HOME", "/h"}}, "/h/.local/share/tarvo"},
    };
    for (const auto& c : cases) {
        // Stands in for getenv so the test neither reads nor changes the real environment; a name
        // missing from the map gives nullptr, as an unset variable would.
        const auto getenv = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(ResolveAppFolder(getenv), fs::path(c.folder));
    }
}

TEST_F(AppFolderTest, FirstStartCreatesFoldersSettingsPictureAndData) {
    EXPECT_TRUE(PrepareAppFolder(app, data).empty());

    for (const char* sub : AppSubFolders)
        EXPECT_TRUE(fs::is_directory(app / sub)) << sub;
    EXPECT_EQ(ReadAll(app / "IniFiles" / "mt_main.ini"), "[User]\r\nProfil=\r\n");
    const std::string bmp = ReadAll(app / "Images" / "Tarvo0981.bmp");
    // More than 54 bytes means pixel data follows the 14-byte file header and 40-byte info header
    // of a BMP.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(bmp, BuiltInGridBackground());
    EXPECT_EQ(ReadAll(app / "prefix.lst"), "shipped prefixes");
    EXPECT_EQ(ReadAll(app / "Reports" / "MT.rav"), "shipped report");
}

TEST_F(AppFolderTest, LaterStartsKeepTheOperatorsFilesAndRestoreWhatIsMissing) {
    ASSERT_TRUE(PrepareAppFolder(app, data).empty());
    std::ofstream(app / "IniFiles" / "mt_main.ini") << "[User]\r\nProfil=SM5XYZ\r\n";
    std::ofstream(app / "prefix.lst") << "edited by the operator";
    std::ofstream(app / "mtmaster.mdx") << "stale index";
    fs::remove_all(app / "Loggar");
    fs::remove(app / "Reports" / "MT.rav");

    EXPECT_TRUE(PrepareAppFolder(app, data).empty());

    EXPECT_EQ(ReadAll(app / "IniFiles" / "mt_main.ini"), "[User]\r\nProfil=SM5XYZ\r\n");
    EXPECT_EQ(ReadAll(app / "prefix.lst"), "edited by the operator");
    EXPECT_FALSE(fs::exists(app / "mtmaster.mdx"));
    EXPECT_TRUE(fs::is_directory(app / "Loggar"));
    EXPECT_EQ(ReadAll(app / "Reports" / "MT.rav"), "shipped report");
}

// A plain file named Loggar makes that folder impossible to create; exactly one error naming it
// comes back, yet the settings file is still written, so preparation goes on past a failed step.
TEST_F(AppFolderTest, AFolderThatCannotBeMadeIsReportedAndTheRestStillRuns) {
    fs::create_directories(app);
    std::ofstream(app / "Loggar") << "a file where the folder should be";
    const auto errors = PrepareAppFolder(app, data);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Loggar"), std::string::npos);
    EXPECT_TRUE(fs::exists(app / "IniFiles" / "mt_main.ini"));
}

// After a successful write no file.txt.tmp remains; writing into a folder that does not exist
// returns an error naming it and does not create the folder.
TEST_F(AppFolderTest, DurableWriteReplacesWholeOrReportsAndLeavesNoTemporary) {
    fs::create_directories(app);
    const fs::path file = app / "file.txt";
    EXPECT_EQ(WriteFileDurably(file, "first"), "");
    EXPECT_EQ(WriteFileDurably(file, "second"), "");
    EXPECT_EQ(ReadAll(file), "second");
    EXPECT_FALSE(fs::exists(app / "file.txt.tmp"));

    const std::string error = WriteFileDurably(app / "missing" / "file.txt", "x");
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(fs::exists(app / "missing"));
}

// Both locks live in the same process; the second is refused while the first holds, and once the
// block ends and both are destroyed a new lock on the same file succeeds.
TEST_F(AppFolderTest, OnlyOneInstanceHoldsTheLock) {
    fs::create_directories(app);
    {
        InstanceLock first(app / ".tarvo.lock");
        InstanceLock second(app / ".tarvo.lock");
        EXPECT_TRUE(first.held());
        EXPECT_FALSE(second.held());
    }
    InstanceLock afterExit(app / ".tarvo.lock");
    EXPECT_TRUE(afterExit.held());
}

} // namespace
} // namespace tarvo::test
