#include "summary/Summary.h"

#include "export/TextFile.h"
#include "scoring/NullScoringViews.h"
#include "summary/SummaryFiles.h"
#include "support/FakeClock.h"
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

struct FakeSheet final : SummaryView {
    bool isSheetShown() const override { return shown; }
    void showSheet() override {
        shown = true;
        ++shows;
        if (onShow)
            onShow();
    }
    void raiseSheet() override { ++raises; }
    void closeSheet() override {
        shown = false;
        if (onClose)
            onClose();
    }
    void setSheetLines(const std::vector<std::string>& lines) override {
        text.clear();
        for (const std::string& line : lines)
            text += line + "\n";
    }
    std::string sheetText() const override { return text; }

    bool shown = false;
    int shows = 0;
    int raises = 0;
    std::string text;
    std::function<void()> onShow, onClose;
};

struct FakeLists final : ActionListStates {
    bool actionListActive(ActionList l) const override { return on.at(l); }
    void setActionListActive(ActionList l, bool active) override { on[l] = active; }
    std::map<ActionList, bool> on{{ActionList::FunctionKeys, true}, {ActionList::Other, true}};
};

struct FakeLife final : MainLife {
    void DisableActions() override {}
    void EnableActions() override { ++enabled; }
    void DockEntryPanel(bool) override {}
    int enabled = 0;
};

struct FakeMail final : SummaryMail {
    void OpenWithText(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

class SummaryFixture : public ::testing::Test {
protected:
    SummaryFixture() {
        dm.CreateLogTable();
        L.LogOpen = true;
        L.VersionText = "Ver 0.981 - 12 Januari 2008";
        L.LogFileName = (TestFolder("Loggar") / "MT_CW.bin").string();
        station.edOwnCall = "SM5ABC";
        station.edNamn = "Åke Öström";
        station.edEmail = "Åke Öström <ake@example.se>";
        sheet.onShow = [this] { summary.FormShow(); };
        sheet.onClose = [this] { summary.FormCloseQuery(); };
        fs::create_directories(TestFolder("Loggar"));
    }

    void AddRow(const char* band = "80", const char* call = "SM5AAA") {
        ASSERT_TRUE(dm.Logg.Append());
        dm.Logg.SetText("Date", "2026-09-12");
        dm.Logg.SetText("UTC", "1200");
        dm.Logg.SetText("Band", band);
        dm.Logg.SetText("Call", call);
        ASSERT_TRUE(dm.Logg.Post());
    }

    TDM1 dm;
    TLogg L;
    ContestKindCode kind = ckMT;
    NacSectionCode section = 0;
    TStationSettings station;
    TScoreCounters score;
    TNacPts nac;
    TSacCounters sac;
    TCallParser parser;
    TDxc dxc;
    FakeClock clock;
    NullScoringViews views;
    TRateStats rate{dm, L, clock, views};
    FakeLists lists;
    FakeLife life;
    ScriptedDialogs dialogs;
    FakeSheet sheet;
    FakeMail mail;
    TSummary summary{{dm, L, kind, section, station, score, nac, sac, parser, dxc, rate, lists,
                      life, dialogs, TestFolder()},
                     sheet,
                     mail};
};

TEST_F(SummaryFixture, ClosedOrEmptyLogGivesTheWarningAndNoWindow) {
    L.LogOpen = false;
    AddRow();
    summary.Sammanstllning1Click();
    L.LogOpen = true;
    dm.Logg.Close();
    dm.Logg.Open();
    summary.Sammanstllning1Click();
    ASSERT_EQ(dialogs.asked.size(), 2u);
    for (const auto& asked : dialogs.asked) {
        EXPECT_EQ(asked.text, "Loggfilen är tom! ");
        EXPECT_EQ(asked.kind, DlgKind::Warning);
        EXPECT_EQ(asked.buttons, DlgButtons::Ok);
    }
    EXPECT_EQ(sheet.shows, 0);
}

TEST_F(SummaryFixture, TheCommandShowsOnceAndThenOnlyRaises) {
    AddRow();
    summary.Sammanstllning1Click();
    summary.Sammanstllning1Click();
    EXPECT_EQ(sheet.shows, 1);
    EXPECT_EQ(sheet.raises, 1);
    EXPECT_TRUE(sheet.text.starts_with("CONTEST SUMMARY\nContest             : SSA Månadstest\n"));
}

// The lists as they were before the sheet: back at once for the 80/40 m sheets, suspended
// until the window closes for NAC and SAC, and untouched where there is no sheet.
TEST_F(SummaryFixture, ActionListsComeBackAsTheyWere) {
    AddRow();
    const std::pair<bool, bool> before[] = {{true, true}, {false, true}, {false, false}};
    for (ContestKindCode k : {ckMT, ckJultest, ckNRAU, ckNAC, ckSAC, ckPortabel}) {
        for (const auto& [keys, other] : before) {
            kind = k;
            lists.on = {{ActionList::FunctionKeys, keys}, {ActionList::Other, other}};
            summary.Sammanstllning1Click();
            const bool held = k == ckNAC || k == ckSAC;
            EXPECT_EQ(lists.on[ActionList::FunctionKeys], keys && !held) << int(k);
            EXPECT_EQ(lists.on[ActionList::Other], other && !held) << int(k);
            summary.sButton4Click();
            EXPECT_FALSE(sheet.shown);
            EXPECT_EQ(lists.on[ActionList::FunctionKeys], keys) << int(k);
            EXPECT_EQ(lists.on[ActionList::Other], other) << int(k);
        }
    }
    EXPECT_EQ(life.enabled, 18);
}

TEST_F(SummaryFixture, PortabelKeepsWhatTheWindowHeld) {
    AddRow();
    summary.Sammanstllning1Click();
    const std::string mt = sheet.text;
    summary.sButton4Click();
    kind = ckPortabel;
    summary.Sammanstllning1Click();
    EXPECT_EQ(sheet.text, mt);
}

TEST_F(SummaryFixture, JultestStoresItsScoreInTheCounter) {
    AddRow();
    kind = ckJultest;
    score = {.Qso80 = 2, .Qso40 = 1, .Pts80 = 4, .Pts40 = 2, .MtScore = 99};
    summary.Sammanstllning1Click();
    EXPECT_EQ(score.MtScore, 6);
    EXPECT_NE(sheet.text.find("Score               : 6 Pts\n"), std::string::npos);
}

TEST_F(SummaryFixture, SacCountsTheHoursFirst) {
    AddRow("20");
    kind = ckSAC;
    summary.Sammanstllning1Click();
    EXPECT_EQ(dm.tblRate.RowCount(), 24u);
    EXPECT_NE(sheet.text.find("\n   12    0    0    1    0    0    1    1\n"), std::string::npos);
}

TEST_F(SummaryFixture, TextAndHtmlFilesHoldTheWindowsLinesByteForByte) {
    AddRow();
    summary.Sammanstllning1Click();
    // The operator's own edit is what goes to the file.
    sheet.text = "Name: Åke Öström\nE-Mail: Åke <ake@example.se> & co\n";
    const fs::path txt = TestFolder("Loggar") / "sheet";
    const fs::path htm = TestFolder("Loggar") / "sheet.html";
    dialogs.files = {txt.string(), htm.string()};
    summary.sButton2Click();
    summary.sButton3Click();
    EXPECT_EQ(FileBytes(txt.string() + ".txt"),
              "Name: \xC5ke \xD6str\xF6m\r\nE-Mail: \xC5ke <ake@example.se> & co\r\n");
    EXPECT_EQ(FileBytes(TestFolder("Loggar") / "sheet.htm"),
              "<HTML><BODY><PRE><FONT FACE=\"COURIER\">\r\n"
              "Name: \xC5ke \xD6str\xF6m\r\n"
              "E-Mail: \xC5ke &lt;ake@example.se&gt; &amp; co\r\n"
              "</FONT></PRE></BODY></HTML>\r\n");
    EXPECT_EQ(dialogs.fileFilters,
              (std::vector<std::string>{"Textfil (*.txt)|*.txt", "HTM fil (*.htm)|*.htm"}));
    EXPECT_EQ(dialogs.fileFolders,
              (std::vector<fs::path>{TestFolder("Loggar"), TestFolder("Loggar")}));
    // The log's name first, then the dialog's last name, each with the sheet's extension.
    EXPECT_EQ(dialogs.fileProposals, (std::vector<std::string>{"MT_CW.txt", "sheet.htm"}));
}

TEST_F(SummaryFixture, CancelWritesNothing) {
    AddRow();
    summary.Sammanstllning1Click();
    summary.sButton2Click();
    summary.sButton3Click();
    EXPECT_TRUE(fs::is_empty(TestFolder("Loggar")));
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(SummaryFixture, AFileThatCannotBeWrittenIsNamed) {
    AddRow();
    summary.Sammanstllning1Click();
    dialogs.files = {(TestFolder("Loggar") / "no-such-folder" / "sheet.txt").string()};
    summary.sButton2Click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("sheet.txt"), std::string::npos);
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Error);
}

TEST_F(SummaryFixture, MailTakesTheWholeText) {
    AddRow();
    summary.Sammanstllning1Click();
    sheet.text += "edited\n";
    summary.sButton5Click();
    ASSERT_EQ(mail.texts.size(), 1u);
    EXPECT_EQ(mail.texts[0], sheet.text);
}

TEST(TextLines, ALastLineBreakStartsNoFurtherLine) {
    EXPECT_EQ(TextLines("a\r\nb\n\n"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(TextLines("a"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(TextLines("").empty());
}

} // namespace
} // namespace tarvo::test
