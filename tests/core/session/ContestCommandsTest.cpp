#include "SessionFixture.h"

#include <set>

namespace tarvo::test {
namespace {

using F = Field;
using M = MenuItem;

struct ContestRow {
    const char* caption;
    void (TContestCommands::*command)();
    ContestKindCode kind;
    const char* contestName;
    const char* band;
    const char* mode;
    const char* msgSe;
    bool msgSeReadOnly;
    MenuItem ticked;
    std::set<Panel> scorePanels; // of pnlMT, pnlNAC, pnlSAC, pnlSacRate, pnlNrauRate
    std::set<Tab> tabs;
    bool cabrillo, edi;
    const char* multTitle;
    const char* multMenu;
    const char* multFirstColumn;
    const char* gridPicture;
    bool stationList; // MasterLV instead of MasterGrid
    std::vector<Field> tabChain;
    std::set<Field> hidden;
};

// Every NAC band looks the same but for its name, band, mode and menu item.
ContestRow NacRow(const char* caption, void (TContestCommands::*command)(), const char* name,
                  const char* band, const char* mode, MenuItem item) {
    return {caption,
            command,
            ckNAC,
            name,
            band,
            mode,
            "JO89WK",
            true,
            item,
            {Panel::pnlNAC},
            {Tab::tabKarta},
            false,
            true,
            "MH-Rutor",
            "Körda lokator",
            "Grid",
            "MT",
            false,
            {F::edCall, F::edMsgRe},
            {F::edNumRe, F::edNumSe}};
}

// Every contest command from the start state (MT, 40 m, CW), as the operator meets it.
const ContestRow Rows[] = {
    {"&SSA MT",
     &TContestCommands::SSAMT1Click,
     ckMT,
     "MT",
     "40",
     "CW",
     "JO89WK",
     true,
     M::SSAMT1,
     {Panel::pnlMT},
     {Tab::tabMT, Tab::tabKarta},
     true,
     false,
     "MH-Rutor",
     "Körda lokator",
     "Grid",
     "MT",
     false,
     {F::edCall, F::edNumRe, F::edMsgRe},
     {F::Slabel}},
    NacRow("CW - Sect A", &TContestCommands::CW2Click, "NAC28MHz CW", "10", "CW", M::CW2),
    NacRow("SSB - Sect B", &TContestCommands::SSB1Click, "NAC28MHz SSB", "10", "SSB", M::SSB1),
    NacRow("FM - Sect C", &TContestCommands::FM1Click, "NAC28MHz FM", "10", "FM", M::FM1),
    NacRow("Digi - Sect D", &TContestCommands::Digi1Click, "NAC28MHz Digi", "10", "DIG", M::Digi1),
    NacRow("NAC 50 MHz", &TContestCommands::NAC6m1Click, "NAC50MHz", "6", "CW", M::NAC6m1),
    NacRow("NAC 144 MHz", &TContestCommands::NAC1441Click, "NAC144MHz", "2", "CW", M::NAC1441),
    NacRow("NAC 432 MHz", &TContestCommands::NAC433MHz1Click, "NAC432MHz", "07", "CW",
           M::NAC433MHz1),
    NacRow("NAC 1296 MHz", &TContestCommands::NAC1296MHz1Click, "NAC1296MHz", "02", "CW",
           M::NAC1296MHz1),
    {"SSA Jultest",
     &TContestCommands::SSAJULTEST1Click,
     ckJultest,
     "JT",
     "40",
     "CW",
     nullptr,
     false,
     M::SSAJULTEST1,
     {Panel::pnlMT},
     {Tab::tabMT},
     true,
     false,
     "MH-Rutor",
     "Körda lokator",
     "Grid",
     "JT",
     false,
     {F::edCall, F::edNumRe, F::edMsgRe},
     {F::Slabel}},
    {"SAC",
     &TContestCommands::ScandinavianActivity1Click,
     ckSAC,
     "SAC",
     "40",
     "CW",
     "",
     true,
     M::ScandinavianActivity1,
     {Panel::pnlSAC, Panel::pnlSacRate},
     {Tab::tabSAC},
     true,
     false,
     "MH-Rutor",
     "Körda rutor",
     "Grid",
     "kesu",
     true,
     {F::edCall, F::edNumRe},
     {F::edMsgRe, F::edMsgSe, F::Slabel}},
    {"NRAU Baltic Contest",
     &TContestCommands::NRAU1Click,
     ckNRAU,
     "MT",
     "40",
     "CW",
     "AB",
     true,
     M::NRAU1,
     {Panel::pnlMT, Panel::pnlNrauRate},
     {Tab::tabMT, Tab::tabNRAU},
     true,
     false,
     "Körda Län",
     "Körda län",
     "Län",
     "kesu",
     true,
     {F::edCall, F::edNumRe, F::edMsgRe},
     {F::Slabel}},
    {"SSA Portabeltest",
     &TContestCommands::PortabeltestClick,
     ckPortabel,
     "MT",
     "40",
     "CW",
     "JO89WK",
     true,
     M::Portabeltest,
     {Panel::pnlMT},
     {Tab::tabMT, Tab::tabKarta},
     false,
     false,
     "MH-Rutor",
     "Körda lokator",
     "Grid",
     "MT",
     false,
     {F::edCall, F::edNumRe, F::edMsgRe},
     {F::Slabel}},
};

void PrintTo(const ContestRow& row, std::ostream* os) {
    *os << row.caption;
}

class ContestCatalogue : public SessionFixture, public ::testing::WithParamInterface<ContestRow> {};

TEST_P(ContestCatalogue, CommandSetsTheWholeSession) {
    const ContestRow& row = GetParam();
    (contests.*row.command)();

    EXPECT_EQ(session.ContestKind, row.kind);
    EXPECT_EQ(L().ContestName, row.contestName);
    EXPECT_EQ(L().Band, row.band);
    EXPECT_EQ(L().Mode, row.mode);
    EXPECT_EQ(view.buttons[Button::btnBand], row.band);
    EXPECT_EQ(view.buttons[Button::btnMode], row.mode);
    if (row.msgSe != nullptr) {
        EXPECT_EQ(view.text(F::edMsgSe), row.msgSe);
    }
    EXPECT_EQ(view.fields[F::edMsgSe].readOnly, row.msgSeReadOnly);

    for (MenuItem m : ContestItems) {
        const bool nacParent = m == M::NAC10m1 && session.ContestKind == ckNAC && L().IsNac28;
        EXPECT_EQ(Checked(m), m == row.ticked || nacParent) << static_cast<int>(m);
    }
    for (Panel p :
         {Panel::pnlMT, Panel::pnlNAC, Panel::pnlSAC, Panel::pnlSacRate, Panel::pnlNrauRate})
        EXPECT_EQ(PanelShown(p), row.scorePanels.contains(p)) << static_cast<int>(p);
    for (Tab t : {Tab::tabMT, Tab::tabKarta, Tab::tabSAC, Tab::tabNRAU})
        EXPECT_EQ(TabShown(t), row.tabs.contains(t)) << static_cast<int>(t);
    EXPECT_EQ(MenuEnabled(M::Cabrillo2), row.cabrillo);
    EXPECT_EQ(MenuEnabled(M::EDI1), row.edi);
    EXPECT_EQ(MenuEnabled(M::ManuellInmatning), row.kind != ckPortabel);
    EXPECT_EQ(session.Display.AllLogColumnsVisible, row.kind == ckPortabel);

    EXPECT_EQ(session.Display.MultTitle, row.multTitle);
    EXPECT_EQ(view.menus[M::KordaLocator].caption, row.multMenu);
    EXPECT_EQ(session.Display.MultFirstColumn, row.multFirstColumn);
    EXPECT_EQ(session.Display.GridPicture, row.gridPicture);
    EXPECT_EQ(PanelShown(Panel::MasterLV), row.stationList);
    EXPECT_EQ(PanelShown(Panel::MasterGrid), !row.stationList);

    EXPECT_EQ(view.TabChain(), row.tabChain);
    for (Field f : {F::edCall, F::edRstRe, F::edNumRe, F::edMsgRe, F::edRSTSe, F::edNumSe,
                    F::edMsgSe, F::Slabel})
        EXPECT_EQ(Visible(f), !row.hidden.contains(f)) << static_cast<int>(f);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, ContestCatalogue, ::testing::ValuesIn(Rows),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.caption; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

TEST_F(SessionFixture, SectionBIsPhoneOnTenMetresWithoutSerialFields) {
    contests.SSB1Click();
    EXPECT_EQ(session.NacSection, 1);
    EXPECT_EQ(session.NacPts.NacSect, "B");
    EXPECT_EQ(L().NacShortName, "NAC28");
    EXPECT_EQ(view.text(F::edRstRe), "59");
    EXPECT_EQ(view.text(F::edRSTSe), "59");
    EXPECT_TRUE(L().ModeIsPhone);
    EXPECT_FALSE(L().CwOn);
    EXPECT_TRUE(L().IsNac28 && L().IsNac);
    EXPECT_EQ(view.fields[F::edNumRe].color, FieldColor::Grey);
    EXPECT_TRUE(MenuEnabled(M::ADIF1));
}

TEST_F(SessionFixture, SectionDIsDigitalWithFullReports) {
    contests.Digi1Click();
    EXPECT_EQ(view.text(F::edRstRe), "599");
    EXPECT_TRUE(L().ModeIsDigi);
    EXPECT_FALSE(L().ModeIsPhone);
    EXPECT_EQ(session.NacPts.NacSect, "D");
}

TEST_F(SessionFixture, JultestSendsAFreshLetterGroup) {
    contests.SSAJULTEST1Click();
    const std::string group = view.text(F::edMsgSe);
    ASSERT_EQ(group.size(), 5u);
    EXPECT_EQ(std::set<char>(group.begin(), group.end()).size(), 5u);
    EXPECT_FALSE(PanelShown(Panel::pnlMTMults));
    EXPECT_TRUE(session.Display.MultWindowsClosed);
    EXPECT_FALSE(MenuEnabled(M::KordaLocator));
    EXPECT_FALSE(session.Display.GridHints);
    EXPECT_EQ(view.labels[Label::lblGridCaption], "SSA Jultest");
    EXPECT_EQ(view.tabCaption[Tab::tabMT], "Körda - Jultest");
    EXPECT_TRUE(L().IsJultest);
}

// A flag of the contest before must not survive into one whose command does not set its
// own: a stale IsNac would score and log NRAU or Portabel QSOs as NAC.
TEST_F(SessionFixture, EverySwitchClearsTheFlagsOfTheContestBefore) {
    const std::pair<void (TContestCommands::*)(), void (TContestCommands::*)()> switches[] = {
        {&TContestCommands::NAC1441Click, &TContestCommands::NRAU1Click},
        {&TContestCommands::SSB1Click, &TContestCommands::PortabeltestClick},
        {&TContestCommands::SSAJULTEST1Click, &TContestCommands::SSAMT1Click},
        {&TContestCommands::NAC6m1Click, &TContestCommands::ScandinavianActivity1Click},
    };
    for (const auto& [before, after] : switches) {
        (contests.*before)();
        (contests.*after)();
        EXPECT_FALSE(L().IsNac || L().IsNac28 || L().IsNac50 || L().IsNac144 || L().IsNac432 ||
                     L().IsNac1296 || L().IsJultest);
        EXPECT_FALSE(PanelShown(Panel::pnlNAC));
    }
}

TEST_F(SessionFixture, NrauWithABadDistrictWarnsAndSwitchesAllTheSame) {
    for (const char* district : {"", "A", "ABC"}) {
        dialogs.asked.clear();
        session.Station.edLaen = district;
        contests.NRAU1Click();
        ASSERT_EQ(dialogs.asked.size(), 1u) << district;
        EXPECT_EQ(dialogs.asked[0].text, "Länsbeteckning skall vara rätt ifylld på Användardata.");
        EXPECT_EQ(session.ContestKind, ckNRAU);
        EXPECT_EQ(view.settingsOpened.back(), "tabUserData/edLaen");
    }
    dialogs.asked.clear();
    view.settingsOpened.clear();
    session.Station.edLaen = " AB ";
    contests.NRAU1Click();
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(view.settingsOpened.empty());
    EXPECT_TRUE(view.timerRunning(Timer::SetValue)); // settings applied again
}

TEST_F(SessionFixture, GeneralDxccOnlyWarnsAndSwitchesNoContest) {
    contests.SSB1Click();
    contests.AllmnnCTYDAT1Click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "DXCC länder används som multisar.\r\n\r\nKommer senare.");
    EXPECT_EQ(session.ContestKind, ckNAC);
    EXPECT_EQ(L().ContestName, "NAC28MHz SSB");
    EXPECT_TRUE(Checked(M::AllmnnCTYDAT1));
    EXPECT_FALSE(MenuEnabled(M::Cabrillo2));
    EXPECT_FALSE(MenuEnabled(M::EDI1));
    EXPECT_TRUE(view.fields[F::edNumRe].enabled && view.fields[F::edNumSe].enabled);
}

TEST_F(SessionFixture, MtKeepsThePhoneModeAndFollowsTheVoiceKeyerTick) {
    session.Logg.Mode = "PH";
    session.Station.cbxVKEnabled = true;
    contests.SSAMT1Click();
    EXPECT_EQ(L().Mode, "PH");
    EXPECT_TRUE(L().VoiceKeyerOn);
    session.Logg.Mode = "CW";
    contests.SSAMT1Click();
    EXPECT_FALSE(L().VoiceKeyerOn);
}

TEST_F(SessionFixture, TabStopSettingsAddTheReportAndSentMessageFields) {
    session.Logg.TabStopRstRe = session.Logg.TabStopRstSe = session.Logg.TabStopMsgSe = true;
    contests.SSAMT1Click();
    EXPECT_EQ(view.TabChain(), (std::vector<Field>{F::edCall, F::edRstRe, F::edNumRe, F::edMsgRe,
                                                   F::edRSTSe, F::edMsgSe}));
    contests.NAC1441Click();
    EXPECT_EQ(view.TabChain(), (std::vector<Field>{F::edCall, F::edRstRe, F::edMsgRe, F::edRSTSe}));
}

TEST_F(SessionFixture, EntryFieldsMoveToTheirContestPlaces) {
    contests.NAC1441Click();
    EXPECT_LT(view.fields[F::edMsgRe].left, view.fields[F::Slabel].left);
    EXPECT_LT(view.fields[F::Slabel].left, view.fields[F::edRSTSe].left);
    EXPECT_LT(view.fields[F::edRSTSe].left, view.fields[F::edMsgSe].left);
    contests.SSAMT1Click();
    EXPECT_EQ(view.fields[F::edNumRe].left, 287);
    EXPECT_EQ(view.fields[F::edMsgSe].left, 660);
}

} // namespace
} // namespace tarvo::test
