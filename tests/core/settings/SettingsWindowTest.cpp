#include "support/FakeNetwork.h"
#include "support/FakePropertyView.h"
#include "support/ProfileFixture.h"
#include "support/TestFolder.h"

#include "settings/ClubList.h"
#include "settings/SettingsWindow.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

struct SettingsWindowTest : ::testing::Test, ProfileFixture {
    SettingsWindowTest() : ProfileFixture(TestFolder("app")) {
        std::ofstream(app / "Klubbar.txt") << std::string(NoClubRow) << "\nSK7AX  - Växjö\n";
        window.FormCreate();
    }
    // A profile in place, chosen as the operator does.
    void UseProfile(const std::string& text = "[User]\r\nCall=SM5XYZ\r\n") {
        std::ofstream(Profile("kontest.pro"), std::ios::binary) << text;
        window.OpenProfile1Change("kontest.pro");
        dialogs.asked.clear();
    }

    TSettingsInputs Inputs() {
        return {session.Station, session.Logg, session.ContestKind, session.Display,
                session.Locator};
    }

    FakePropertyView pv;
    FakeNetwork network;
    TSettingsWindow window{Inputs(), pv, view, life, layout, store, dialogs, network, app};
};

TEST_F(SettingsWindowTest, CreationFillsTheListsAndTakesTheLastProfile) {
    EXPECT_EQ(pv.items["edClub"],
              (std::vector<std::string>{std::string(NoClubRow), "SK7AX  - Växjö"}));
    EXPECT_EQ(pv.text("edClub"), NoClubRow);
    EXPECT_EQ(pv.items["ListBox1"].size(), 151u);
    EXPECT_FALSE(pv.isVisible("ListBox1"));
    EXPECT_FALSE(pv.isVisible("Button3"));
    EXPECT_TRUE(session.Logg.CwOn);

    std::ofstream(Profile("a.pro")) << "[User]\r\nCall=SM0AAA\r\n";
    std::ofstream(session.Logg.MainIniFile) << "[User]\r\nProfil=.\\Profiles\\a.pro\r\n";
    TSettingsWindow again{Inputs(), pv, view, life, layout, store, dialogs, network, app};
    again.FormCreate();
    EXPECT_EQ(pv.text("edOwnCall"), "SM0AAA");
    EXPECT_EQ(pv.captions["lblProfileName"], "a.pro");
}

TEST_F(SettingsWindowTest, AMissingMainIniIsToldAndTheUserPageOpens) {
    std::filesystem::remove(session.Logg.MainIniFile);
    dialogs.asked.clear();
    window.FormCreate();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text.rfind("mt_main.ini filen finns inte. \r\n", 0), 0u);
    EXPECT_EQ(pv.page, "tabUserData");
    EXPECT_EQ(pv.focus, "edOwnCall");
}

TEST(NormaliseClub, NamesNoClubOrUpperCasesTheCallsign) {
    const struct {
        const char* typed;
        std::string stored;
    } cases[] = {{"ingen", std::string(NoClubRow)},
                 {"INGEN - vet ej", std::string(NoClubRow)},
                 {"InGeNting", std::string(NoClubRow)},
                 {"Välj klubb", std::string(NoClubRow)},
                 {"sk7ax  - Växjö radioklubb", "SK7AX  - Växjö radioklubb"},
                 {"sk0ab", "SK0AB"},
                 {"SM5ÅÄ - x-y", "SM5ÅÄ - x-y"}};
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseClub(c.typed), c.stored) << c.typed;
}

TEST_F(SettingsWindowTest, TheDistrictBoxFollowsTheList) {
    const struct {
        const char* typed;
        const char* kept;
        PropColor color;
    } cases[] = {{"UPX", "UP", PropColor::Lime},
                 {"U", "U", PropColor::Red},
                 {"XX", "XX", PropColor::Red},
                 {" SL ", "SL", PropColor::Lime}};
    window.ControlEnter("edLaen");
    for (const auto& c : cases) {
        pv.setText("edLaen", c.typed);
        window.edLaenChange();
        EXPECT_EQ(pv.text("edLaen"), c.kept) << c.typed;
        EXPECT_EQ(pv.color("edLaen"), c.color) << c.typed;
    }
    pv.setText("edLaen", "UP");
    window.edLaenChange();
    EXPECT_EQ(pv.items["ListBox1"][static_cast<std::size_t>(pv.value("ListBox1"))].substr(0, 3),
              "UP ");
}

TEST_F(SettingsWindowTest, LeavingTheDistrictBoxNeedsANrauDistrict) {
    pv.setText("edLaen", "XX");
    EXPECT_TRUE(window.ControlExit("edLaen", "btnVisaNRAU"));
    EXPECT_TRUE(window.ControlExit("edLaen", "ListBox1"));
    EXPECT_TRUE(dialogs.asked.empty());
    pv.setColor("edLaen", PropColor::Red);
    EXPECT_FALSE(window.ControlExit("edLaen", "edLocator"));
    EXPECT_EQ(pv.color("edLaen"), PropColor::White);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Ogiltig län");
    EXPECT_TRUE(pv.isVisible("ListBox1"));
    EXPECT_EQ(pv.captions["btnVisaNRAU"], "Göm listan");
    EXPECT_EQ(pv.focus, "edLaen");
    pv.setText("edLaen", "VL");
    EXPECT_TRUE(window.ControlExit("edLaen", "edLocator"));
    EXPECT_EQ(pv.color("edLaen"), PropColor::White);

    pv.setValue("ListBox1", 3); // a row of the Estonian districts
    window.ListBox1DblClick();
    EXPECT_EQ(pv.text("edLaen"), pv.items["ListBox1"][3].substr(0, 2));
}

TEST_F(SettingsWindowTest, NameAddressAndDefaultReportsAreChecked) {
    pv.setText("edNamn", "  Kalle ");
    EXPECT_FALSE(window.ControlExit("edNamn", "edAdr1"));
    EXPECT_EQ(dialogs.asked.back().title, "Ange ditt fullständiga namn!");
    EXPECT_EQ(pv.text("edNamn"), "Kalle");
    pv.setText("edNamn", "Kalle Anka ");
    EXPECT_TRUE(window.ControlExit("edNamn", "edAdr1"));
    pv.setText("edAdr1", "  ");
    EXPECT_FALSE(window.ControlExit("edAdr1", "edAdr2"));
    EXPECT_EQ(dialogs.asked.back().title, "Ange din box- eller gatuadress!");
    pv.setText("edDefRSTR", "");
    EXPECT_FALSE(window.ControlExit("edDefRSTR", "edDefRSTS"));
    EXPECT_EQ(dialogs.asked.back().text, "Default Mottagen RST får inte lämnas tom!");
    EXPECT_EQ(pv.text("edDefRSTR"), "599");
    EXPECT_EQ(session.Logg.DefRstRe, "599");
    pv.setText("edDefRSTS", "57");
    window.edDefRSTChange("edDefRSTS");
    EXPECT_EQ(session.Logg.DefRstSe, "57");
}

TEST_F(SettingsWindowTest, ClosingAppliesAndSavesPerContest) {
    const struct {
        void (TContestCommands::*command)();
        bool entryEnabled;
        const char* msgSe; // the main entry line's sent message after closing
    } cases[] = {
        {&TContestCommands::SSAMT1Click, true, "JO89WK"},
        {&TContestCommands::SSB1Click, true, "JO89WK"}, // NAC 144
        {&TContestCommands::NRAU1Click, true, "UP"},
        {&TContestCommands::NRAU1Click, false, "UP"}, // through SetInputs
        {&TContestCommands::ScandinavianActivity1Click, true, "-"},
    };
    for (const auto& c : cases) {
        session.Station.edLaen = "UP";
        (contests.*c.command)();
        UseProfile();
        view.setPanelEnabled(Panel::pnlEntry, c.entryEnabled);
        view.setText(Field::edMsgSe, "-");
        window.Open("tabUserData");
        EXPECT_FALSE(session.Logg.SettingsClosed);
        pv.setText("edOwnCall", "SM7ABC");
        pv.setText("edLocator", "JO89WK");
        pv.setText("edLaen", "UP");
        pv.setText("edClub", "ingen");
        ASSERT_TRUE(window.FormClose());
        EXPECT_EQ(view.text(Field::edMsgSe), c.msgSe);
        EXPECT_EQ(session.Logg.OwnCall, "SM7ABC");
        EXPECT_EQ(session.Logg.OwnGrid, "JO89");
        EXPECT_TRUE(session.Logg.SettingsClosed);
        EXPECT_EQ(pv.text("edClub"), NoClubRow);
        const TIniFile saved(Profile("kontest.pro"));
        EXPECT_EQ(saved.ReadString("User", "Call", ""), "SM7ABC");
        EXPECT_EQ(saved.ReadString("User", "Club", ""), NoClubRow);
    }
}

TEST_F(SettingsWindowTest, ClosingInNrauWithoutADistrictSavesNothing) {
    session.Station.edLaen = "UP";
    contests.NRAU1Click();
    UseProfile();
    const std::string before = TIniFile(Profile("kontest.pro")).ReadString("User", "Call", "");
    view.setText(Field::edMsgSe, "-");
    window.Open();
    pv.setText("edOwnCall", "SM7ABC");
    pv.setText("edLaen", " ");
    EXPECT_FALSE(window.FormClose());
    EXPECT_EQ(dialogs.asked.back().text.rfind("På NRAU Contest måste länsbokstäverna", 0), 0u);
    EXPECT_EQ(pv.page, "tabUserData");
    EXPECT_EQ(pv.color("edLaen"), PropColor::Lime);
    EXPECT_EQ(pv.closed, 0);
    EXPECT_FALSE(session.Logg.SettingsClosed);
    EXPECT_EQ(view.text(Field::edMsgSe), "-");
    EXPECT_EQ(TIniFile(Profile("kontest.pro")).ReadString("User", "Call", ""), before);
}

TEST_F(SettingsWindowTest, CategoryChoicesFollowTheContest) {
    const struct {
        void (TContestCommands::*command)();
        std::vector<std::string> categories;
        bool mode, tx, band, overlay;
    } cases[] = {
        {&TContestCommands::SSAMT1Click, {"SINGLE-OP", "CHECKLOG"}, true, false, false, true},
        {&TContestCommands::SSAJULTEST1Click,
         {"SINGLE-OP", "CHECKLOG"},
         false,
         false,
         false,
         false},
        {&TContestCommands::ScandinavianActivity1Click,
         {"SINGLE-OP", "MULTI-OP", "CHECKLOG"},
         true,
         true,
         true,
         true},
    };
    session.Station.edLaen = "UP";
    for (const auto& c : cases) {
        (contests.*c.command)();
        window.Open();
        EXPECT_EQ(pv.items["CategoryCombo"], c.categories);
        EXPECT_EQ(pv.isEnabled("ModeCombo"), c.mode);
        EXPECT_EQ(pv.isEnabled("TxCombo"), c.tx);
        EXPECT_EQ(pv.isEnabled("BandCombo"), c.band);
        EXPECT_EQ(pv.isEnabled("OverlayCombo"), c.overlay);
        EXPECT_EQ(pv.pagesVisible["tabHfProfil"], session.Display.MtPageShown);
        EXPECT_EQ(pv.pagesVisible["tabNacProfil"], session.Display.NacPagesShown);
        window.FormClose();
    }
}

TEST_F(SettingsWindowTest, PagesThatWriteTheProfileNeedOne) {
    for (const char* page : {"tabCWMinnen", "tcbSWSetup", "tabEMail", "sTabSheet1"}) {
        EXPECT_FALSE(window.PageChanging(page)) << page;
        EXPECT_EQ(dialogs.asked.back().buttons, DlgButtons::OkCancel);
    }
    EXPECT_TRUE(window.PageChanging("sTabSheet2"));
    UseProfile();
    EXPECT_TRUE(window.PageChanging("tabEMail"));
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(SettingsWindowTest, StoppBoxesSetTheTabStops) {
    for (const auto& [box, field] : {std::pair{"cbRR", Field::edRstRe},
                                     {"cbSR", Field::edRSTSe},
                                     {"cbSMsg", Field::edMsgSe}}) {
        for (bool on : {true, false}) {
            pv.setChecked(box, on);
            window.StopClick(box);
            EXPECT_EQ(view.fields[field].tabStop, on) << box;
        }
    }
    pv.setChecked("cbSMsg", true);
    window.StopClick("cbSMsg");
    EXPECT_TRUE(session.Logg.TabStopMsgSe);
    EXPECT_TRUE(session.Station.cbSMsg);
    EXPECT_TRUE(pv.tabStops["edSL"]);
    EXPECT_FALSE(session.Logg.TabStopRstRe);
    EXPECT_FALSE(pv.tabStops["edRR"]);
}

TEST_F(SettingsWindowTest, TheTransverterSignStoresItsBand) {
    UseProfile();
    pv.setChecked("cb1296if", false);
    window.cbIfClick(3);
    EXPECT_TRUE(pv.isEnabled("ed1296if"));
    pv.setText("ed1296if", "-0028.000.000");
    pv.setChecked("sgn23cb", false);
    window.sgnClick(3);
    EXPECT_EQ(pv.masks["ed1296if"], "-####.###.###;1;0");
    const TIniFile ini(Profile("kontest.pro"));
    EXPECT_EQ(ini.ReadString("Transverter", "if1296", ""), "-0028.000.000");
    EXPECT_EQ(ini.ReadString("Transverter", "sgn23", ""), "0");
    pv.setChecked("sgn23cb", true);
    window.sgnClick(3);
    EXPECT_EQ(pv.masks["ed1296if"], "+####.###.###;1;0");
}

TEST_F(SettingsWindowTest, TheMailPageSavesAndTestsTheConnection) {
    UseProfile();
    pv.setText("edEmail", "op@example.se");
    window.EmailPageShow();
    EXPECT_EQ(pv.text("edEpost"), "op@example.se");
    pv.setChecked("cbxEpost", true);
    window.MailChanged();
    EXPECT_TRUE(pv.isEnabled("edPsw"));
    EXPECT_TRUE(pv.isEnabled("btnSaveEpost"));
    pv.setText("edPsw", "hemligt");
    pv.setText("edHost", "smtp.example.se");
    window.btnSaveEpostClick();
    EXPECT_FALSE(pv.isEnabled("btnSaveEpost"));
    const TIniFile ini(Profile("kontest.pro"));
    EXPECT_EQ(ini.ReadString("LogMail", "Host", ""), "smtp.example.se");
    EXPECT_EQ(ini.ReadString("LogMail", "Address", ""), "op@example.se");
    EXPECT_FALSE(ini.ValueExists("LogMail", "Password"));
    EXPECT_EQ(secrets.secrets["LogMail/kontest.pro"], "hemligt");

    network.hosts["smtp.example.se"] = "192.0.2.25";
    pv.setText("edIP", "198.51.100.1");
    window.ControlExit("edHost", "edPort");
    EXPECT_EQ(pv.text("edIP"), ""); // a new host: the old answer goes
    window.Button4Click();
    EXPECT_EQ(pv.text("edIP"), "192.0.2.25");
    window.edProviderChange();
    EXPECT_EQ(pv.text("edIP"), "");
    network.online = false;
    window.Button4Click();
    EXPECT_EQ(pv.text("edIP"), "Ej kontakt!");
    window.btnTestaInternetClick();
    EXPECT_EQ(dialogs.asked.back().title, "Okontaktbar?");
    network.online = true;
    window.btnTestaInternetClick();
    EXPECT_EQ(dialogs.asked.back().text, "Din dator är korrekt ansluten på Internet!");
}

TEST_F(SettingsWindowTest, ANewProfileStartsFromTheWindowsValues) {
    pv.setText("edOwnCall", "SM5NEW");
    window.btnNewProfileClick(); // cancelled
    EXPECT_TRUE(session.Logg.ProfileFile.empty());
    dialogs.files = {(app / "Profiles" / "ny").string()};
    window.btnNewProfileClick();
    EXPECT_EQ(dialogs.fileFilters.back(), "Tarvo Profil fil|*.pro");
    EXPECT_EQ(TIniFile(Profile("ny.pro")).ReadString("User", "Call", ""), "SM5NEW");
    EXPECT_EQ(pv.captions["lblProfileName"], "ny.pro");
    EXPECT_EQ(pv.focus, "edOwnCall");
}

TEST_F(SettingsWindowTest, ChoosingAProfileThatIsNotThereKeepsWhatWasTyped) {
    pv.setText("Mem1", "MY CQ");
    pv.setText("edPostNr", "352 30");
    window.OpenProfile1Change("ny.pro");
    EXPECT_EQ(pv.text("Mem1"), "MY CQ");
    EXPECT_EQ(pv.text("edPostNr"), "352 30");
    EXPECT_EQ(session.Logg.ProfileFile, "ny.pro");
}

TEST_F(SettingsWindowTest, ALoadedIfShowsItsSign) {
    std::ofstream(Profile("trx.pro")) << "[Transverter]\r\nif1296=-0028.000.000\r\n";
    window.OpenProfile1Change("trx.pro");
    EXPECT_EQ(pv.masks["ed1296if"], "-####.###.###;1;0");
    EXPECT_FALSE(pv.checked("sgn23cb"));
    EXPECT_EQ(pv.masks["ed144if"], "+####.###.###;1;0");
}

TEST_F(SettingsWindowTest, ThePracticeLineLogsAndStartsOver) {
    session.Logg.DefRstSe = "599";
    session.Logg.DefRstRe = "579";
    window.PracticePageShow();
    EXPECT_EQ(pv.text("edDefRSTR"), "579");
    EXPECT_EQ(pv.text("edSN"), "001");
    pv.setText("edCa", "SM5ABC");
    pv.setText("edRN", "012");
    window.PracticeEnter();
    EXPECT_EQ(pv.text("edSN"), "002");
    EXPECT_EQ(pv.text("edCa"), "");
    EXPECT_EQ(pv.text("edRN"), "");
    EXPECT_EQ(pv.text("edRR"), "579");
    EXPECT_EQ(pv.focus, "edCa");
    window.PracticeEnter();
    EXPECT_EQ(pv.text("edSN"), "003");
}

} // namespace
} // namespace tarvo::test
