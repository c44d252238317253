#include "utilities/Help.h"

#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

struct RecordingHelpView final : HelpView {
    std::vector<fs::path> shown;
    std::string caption = "Snabbhjälp";
    void showHelpFile(const fs::path& file) override { shown.push_back(file); }
    void setCaption(std::string_view c) override { caption = c; }
};

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void Ship(const char* file) { std::ofstream(folder / file) << "<p>hjälp</p>"; }

    fs::path folder = test::TestFolder("Help");
    RecordingHelpView view;
    test::ScriptedDialogs dialogs;
    THelp help{view, dialogs, folder};
};

TEST_F(HelpTest, MissingFirstFileIsToldAndTheCaptionStays) {
    help.FormShow();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Hjälpfil finns inte på sin plats!");
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Error);
    EXPECT_TRUE(view.shown.empty());
    EXPECT_EQ(view.caption, "Snabbhjälp");
    EXPECT_TRUE(help.shownFile().empty());
}

TEST_F(HelpTest, EachButtonShowsItsFileAndAMissingOneKeepsTheShownText) {
    Ship("Help.html");
    Ship("Verktyg.html");
    help.FormShow();
    EXPECT_EQ(view.shown, (std::vector<fs::path>{folder / "Help.html"}));
    EXPECT_EQ(view.caption, "Tarvo Ver 0.981 - 12 Januari 2008");
    help.LoadHelp(HelpTopic::Verktyg);
    EXPECT_EQ(help.shownFile(), folder / "Verktyg.html");
    help.LoadHelp(HelpTopic::Simulator); // MorseRunner.html is missing
    EXPECT_EQ(view.shown.size(), 2u);
    EXPECT_EQ(help.shownFile(), folder / "Verktyg.html");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Hjälpfil finns inte på sin plats!");
    Ship("MorseRunner.html");
    help.LoadHelp(HelpTopic::Simulator);
    EXPECT_EQ(help.shownFile(), folder / "MorseRunner.html");
}

TEST_F(HelpTest, AFolderInPlaceOfAFileIsMissing) {
    fs::create_directories(folder / "Help.html");
    help.FormShow();
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(view.shown.empty());
}

} // namespace
} // namespace tarvo
