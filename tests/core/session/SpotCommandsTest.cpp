#include "SessionFixture.h"
#include "support/RecordingRadio.h"

#include "logstore/TDM1.h"
#include "session/SpotCommands.h"

namespace tarvo::test {
namespace {

struct SpotCommandsTest : SessionFixture {
    SpotCommandsTest() {
        // The profile leaves 20 m unticked: a loaded filter drops 20 m and passes 40 m.
        std::filesystem::create_directories(profile.parent_path());
        TIniFile ini(profile);
        ini.WriteString("Cluster", "b4", "0");
        EXPECT_EQ(ini.UpdateFile(), "");
        contests.SetContestChosen([this] { spots.LoadSpotBandsForContest(); });
        session.RigCtrl.RigCtrlOn = true;
        view.setPanelEnabled(Panel::pnlEntry, true);
    }

    bool Stores(const char* band) { return Stores(spots, band); }
    static bool Stores(TSpotCommands& commands, const char* band) {
        TSpotRecord r;
        r[SpotField::Call] = "DL1ABC";
        r[SpotField::Freq] = "14025.3";
        r[SpotField::Band] = band;
        const auto d = SpotDatagram(r);
        return commands.Intake().Receive(d).Outcome == SpotOutcome::Stored;
    }

    void Choose(ContestKindCode kind) {
        switch (kind) {
        case ckMT:
            contests.SSAMT1Click();
            break;
        case ckNAC:
            contests.CW2Click();
            break;
        case ckJultest:
            contests.SSAJULTEST1Click();
            break;
        case ckSAC:
            contests.ScandinavianActivity1Click();
            break;
        case ckNRAU:
            contests.NRAU1Click();
            break;
        default:
            contests.PortabeltestClick();
            break;
        }
    }

    std::filesystem::path profile = TestFolder("spot-profile") / "Profiles" / "op.pro";
    TDM1 dm;
    RecordingRadio radio;
    TSpotCommands spots{session, view, dialogs, dm.tblSpots, &radio, [this] { return profile; }};
};

TEST_F(SpotCommandsTest, MtAndJultestKeepTheFilterEveryOtherContestLoadsIt) {
    // Start-up runs in MT: the settings timer leaves the filter empty, so nothing passes.
    spots.LoadSpotBandsForContest();
    EXPECT_FALSE(Stores("40"));

    const ContestKindCode kinds[] = {ckMT, ckNAC, ckJultest, ckSAC, ckNRAU, ckPortabel};
    const auto loads = [](ContestKindCode k) { return k != ckMT && k != ckJultest; };
    for (ContestKindCode from : kinds)
        for (ContestKindCode to : kinds) {
            // A filter as at start, whatever contest the last pair left.
            TSpotCommands fresh{session,     view,   dialogs,
                                dm.tblSpots, &radio, [this] { return profile; }};
            contests.SetContestChosen([&] { fresh.LoadSpotBandsForContest(); });
            Choose(from);
            Choose(to);
            const bool loaded = loads(from) || loads(to);
            EXPECT_EQ(Stores(fresh, "40"), loaded) << int(from) << " → " << int(to);
            EXPECT_FALSE(Stores(fresh, "20")) << int(from) << " → " << int(to);
        }
    contests.SetContestChosen(nullptr);
}

TEST_F(SpotCommandsTest, SavedFilterAppliesAtOnceAndStaysInTheProfile) {
    EXPECT_FALSE(spots.ProfileTicks()[4]);
    TSpotBands::Ticks ticks = spots.ProfileTicks();
    ticks[4] = true;  // 20 m
    ticks[2] = false; // 40 m
    EXPECT_TRUE(spots.SetSpotBands(ticks));
    EXPECT_TRUE(Stores("20"));
    EXPECT_FALSE(Stores("40"));
    EXPECT_EQ(TIniFile(profile).ReadString("Cluster", "b2", ""), "0");
    EXPECT_EQ(TIniFile(profile).ReadString("Cluster", "b4", ""), "1");

    // Without a profile the window shows what was saved in this session.
    const std::filesystem::path kept = profile;
    profile.clear();
    ticks[7] = false;
    EXPECT_TRUE(spots.SetSpotBands(ticks));
    EXPECT_EQ(spots.ProfileTicks(), ticks);
    profile = kept;
    EXPECT_TRUE(spots.ProfileTicks()[7]);

    // A profile that cannot be written is told; the filter applies all the same.
    profile = TestFolder("spot-profile") / "no such folder" / "op.pro";
    ticks[2] = true;
    EXPECT_FALSE(spots.SetSpotBands(ticks));
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(Stores("40"));
}

TEST_F(SpotCommandsTest, DoubleClickTunesFillsTheCallAndLeavesSearchAndPounceOn) {
    ASSERT_TRUE(spots.SetSpotBands(spots.ProfileTicks()));
    ASSERT_FALSE(Stores("20"));
    ASSERT_TRUE(Stores("15"));
    spots.ClusGridDblClick(0);
    EXPECT_EQ(radio.calls, (std::vector<std::string>{"mode CW upper", "tune 14025300"}));
    EXPECT_EQ(view.text(Field::edCall), "DL1ABC");
    EXPECT_EQ(view.focusedField(), Field::edCall);
    EXPECT_TRUE(L().SearchAndPounce);
    spots.ClusGridDblClick(0);
    EXPECT_TRUE(L().SearchAndPounce);

    // Radio control off: the call only.
    session.RigCtrl.RigCtrlOn = false;
    radio.calls.clear();
    view.setText(Field::edCall, "");
    spots.ClusGridDblClick(0);
    EXPECT_TRUE(radio.calls.empty());
    EXPECT_EQ(view.text(Field::edCall), "DL1ABC");

    // No log open: the radio only.
    session.RigCtrl.RigCtrlOn = true;
    view.setPanelEnabled(Panel::pnlEntry, false);
    view.setText(Field::edCall, "");
    spots.ClusGridDblClick(0);
    EXPECT_EQ(radio.calls.size(), 2u);
    EXPECT_EQ(view.text(Field::edCall), "");
    spots.ClusGridDblClick(5); // no such row
    EXPECT_EQ(radio.calls.size(), 2u);
}

TEST_F(SpotCommandsTest, TickingTheClusterShowsThePanelAndTellsSacTheRule) {
    spots.Cluster1Click(true);
    EXPECT_TRUE(PanelShown(Panel::pnlCluster));
    EXPECT_TRUE(dialogs.asked.empty());
    spots.Cluster1Click(false);
    EXPECT_FALSE(PanelShown(Panel::pnlCluster));

    contests.ScandinavianActivity1Click();
    dialogs.asked.clear();
    spots.Cluster1Click(true);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text,
              "Enligt SAC reglerna är Dxcc Cluster tillåtet endast i Multi Op klassen!");
    EXPECT_TRUE(PanelShown(Panel::pnlCluster));
}

} // namespace
} // namespace tarvo::test
