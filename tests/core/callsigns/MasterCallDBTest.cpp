#include "SessionFixture.h"
#include "support/FileBytes.h"

#include "callsigns/MasterCallDB.h"

#include <fstream>
#include <iterator>

namespace tarvo::test {
namespace {

struct MasterCallDBTest : ::testing::Test {
    MasterCallDBTest() {
        EXPECT_EQ(mc.LoadMasterBytes(MakeMasterFile("# comment\nSM5ALL\nxm5abc\nSM5ABC\n"
                                                    "OH2XX\nSM5ABC\nHB9_AB\n"),
                                     "master.dta"),
                  "");
    }
    TMasterCallDB mc;
};

TEST_F(MasterCallDBTest, FindsCallsContainingThePattern) {
    const struct {
        const char* pattern;
        std::vector<std::string> found;
    } cases[] = {{"SM5", {"SM5ABC", "SM5ALL"}},
                 {"?M5A", {"SM5ABC", "SM5ALL", "XM5ABC"}}, // through the block of M5
                 {"m5ab", {"SM5ABC", "XM5ABC"}},
                 {"S?5", {}}, // no two known characters side by side
                 {"2X", {"OH2XX"}},
                 {"9_", {}},          // "_" is no character of a pattern
                 {"B9", {"HB9 AB"}}}; // a stored "_" is shown as a space
    for (const auto& c : cases) {
        EXPECT_EQ(mc.FindPartial(c.pattern), !c.found.empty()) << c.pattern;
        EXPECT_EQ(mc.MatchList(), c.found) << c.pattern;
    }
}

// Typed key by key, each pattern searches the matches of the one before; the lists must
// be those of a search from scratch.
TEST_F(MasterCallDBTest, TypingOnFindsWhatASearchFromScratchFinds) {
    const std::string file =
        MakeMasterFile("SM5ALL\nxm5abc\nSM5ABC\nSM5ABD\nOH2XX\nSM5ABC\nHB9_AB\nSM5A\n");
    ASSERT_EQ(mc.LoadMasterBytes(file, "master.dta"), "");
    for (const char* pattern :
         {"S", "SM", "SM5", "sm5a",  "SM5AB", "SM5ABC", "SM5AB", "SM5A?C", "SM5A?C_", "SM5A?CD",
          "",  "?M", "?M5", "?M5AL", "M5",    "M5?",    "M5?B",  "B9",     "B9 ",     "B9A"}) {
        TMasterCallDB fresh;
        ASSERT_EQ(fresh.LoadMasterBytes(file, "master.dta"), "");
        EXPECT_EQ(mc.FindPartial(pattern), fresh.FindPartial(pattern)) << pattern;
        EXPECT_EQ(mc.MatchList(), fresh.MatchList()) << pattern;
    }
    // Another file loaded: nothing of the last search is kept.
    ASSERT_EQ(mc.FindPartial("SM5"), true);
    ASSERT_EQ(mc.LoadMasterBytes(MakeMasterFile("SM5ZZZ\n"), "master.dta"), "");
    mc.FindPartial("SM5A");
    EXPECT_EQ(mc.MatchList(), std::vector<std::string>{});
    mc.FindPartial("SM5Z");
    EXPECT_EQ(mc.MatchList(), std::vector<std::string>{"SM5ZZZ"});
}

TEST(MasterCallDB, RefusesFilesThatAreNoMasterFile) {
    TMasterCallDB mc;
    EXPECT_FALSE(mc.FindPartial("SM5")); // nothing loaded yet
    EXPECT_TRUE(mc.MatchList().empty());
    const std::string good = MakeMasterFile("SM5ABC\n");
    std::string longer = good + "X";
    std::string shuffled = good;
    shuffled[8] = '\xFF'; // block 1 starts after the end of the file
    for (const std::string& bad : {std::string(100, '\0'), longer, shuffled})
        EXPECT_EQ(mc.LoadMasterBytes(bad, "master.dta"),
                  "master.dta is not a valid Master Callsign Database file.");
    EXPECT_EQ(mc.LoadMasterFile("/nonexistent/master.dta"),
              "File not found: /nonexistent/master.dta");
    EXPECT_FALSE(mc.FindPartial("SM5"));
}

TEST(MasterCallDB, TheShippedFileIsMadeFromMasterScp) {
    const std::string shipped = FileBytes(std::filesystem::path(TARVO_DATA_DIR) / "master.dta");
    EXPECT_EQ(shipped, MakeMasterFile(FileBytes("/usr/share/hamradio-files/MASTER.SCP")))
        << "regenerate data/master.dta with tarvo-cli make-master";
    TMasterCallDB mc;
    ASSERT_EQ(mc.LoadMasterBytes(shipped, "master.dta"), "");
    EXPECT_TRUE(mc.FindPartial("SM5A"));
}

TEST_F(SessionFixture, AMissingMasterFileIsToldOnceAndTheSwitchFinishes) {
    std::filesystem::remove(std::filesystem::path(session.Logg.AppFolder) / "master.dta");
    session.Station.edLaen = "UP";
    contests.NRAU1Click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text.rfind("File not found: ", 0), 0u);
    EXPECT_EQ(session.ContestKind, ckNRAU);
    EXPECT_EQ(view.tabCaption[Tab::tabMT], "Körda - NRAU"); // the rest of the switch ran
    contests.ScandinavianActivity1Click();
    contests.NRAU1Click();
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_FALSE(session.MC.FindPartial("SM5"));
}

} // namespace
} // namespace tarvo::test
