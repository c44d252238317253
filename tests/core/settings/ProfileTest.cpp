#include "support/FileBytes.h"
#include "support/ProfileFixture.h"
#include "support/TestFolder.h"

#include "settings/ProfileStore.h"

#include <gtest/gtest.h>

#include <tuple>

#include <fstream>
#include <iterator>
#include <map>

namespace tarvo::test {
namespace {

using namespace std::string_literals;

// Names the first setting that differs, for a readable failure.
std::string Difference(const TStationSettings& a, const TStationSettings& b) {
    const std::pair<const char*, bool> same[] = {
        {"user", a.edOwnCall == b.edOwnCall && a.edNamn == b.edNamn && a.edAdr1 == b.edAdr1 &&
                     a.edAdr2 == b.edAdr2 && a.edAdr3 == b.edAdr3 && a.edPostNr == b.edPostNr &&
                     a.edLand == b.edLand && a.edEmail == b.edEmail &&
                     a.edOperators == b.edOperators && a.edLocator == b.edLocator &&
                     a.edLaen == b.edLaen && a.edClub == b.edClub},
        {"memories", a.Mem == b.Mem && a.edExc == b.edExc && a.edSPExc == b.edSPExc &&
                         a.edCfm == b.edCfm && a.edQSOB4 == b.edQSOB4 && a.chbQSOB4 == b.chbQSOB4},
        {"mail", a.edEpost == b.edEpost && a.edHost == b.edHost && a.edPort == b.edPort &&
                     a.edUser == b.edUser && a.cbxEpost == b.cbxEpost && a.edPsw == b.edPsw &&
                     a.edAvsNamn == b.edAvsNamn},
        {"transverter", a.cbIfNone == b.cbIfNone && a.edIf == b.edIf && a.sgnIf == b.sgnIf},
    };
    for (const auto& [name, equal] : same)
        if (!equal)
            return name;
    return "elsewhere";
}

struct ProfileTest : ::testing::Test, ProfileFixture {
    ProfileTest() : ProfileFixture(TestFolder("app")) {}

    // Every setting the profile keeps, away from its default.
    static TStationSettings Changed() {
        TStationSettings st;
        st.edOwnCall = "SM5XYZ";
        st.edNamn = "Åsa Öberg";
        st.edAdr1 = "Box 1";
        st.edAdr2 = "c/o Ärlig";
        st.edAdr3 = "VÄXJÖ";
        st.edPostNr = "352 30";
        st.edLand = "SWEDEN";
        st.edEmail = "asa@example.se";
        st.edOperators = "SM5XYZ SM5ABC";
        st.edLocator = "JO76UU";
        st.edLaen = "KR";
        st.edClub = "SK7AX  - Växjö";
        st.CategoryCombo = 1;
        st.TxCombo = 1;
        st.ModeCombo = 0;
        st.BandCombo = 3;
        st.PowerCombo = 2;
        st.StationCombo = 3;
        st.OverlayCombo = 1;
        st.edTxEq = "IC-9700";
        st.edPower = "100";
        st.edRxEq = "IC-9700";
        st.edAntH = "12";
        st.edAntenn = "2x9 el";
        st.edAntHasl = "180";
        st.edOp2 = "SM5ABC";
        st.edNacKlubb = "SK7AX";
        for (std::size_t i = 0; i < st.Mem.size(); ++i)
            st.Mem[i] = "MEM " + std::to_string(i + 1) + " %O";
        st.edExc = "%C 5NN %N";
        st.edSPExc = "TU %N";
        st.edCfm = "TU";
        st.edQSOB4 = "QSO B4";
        st.chbQSOB4 = true;
        st.edAutoCQDelay = 3.75;
        st.ComboBox1 = 9;
        st.edLptBaseAddress = "888";
        st.CheckBox4 = true;
        st.SpinEdit3 = 150;
        st.SpinEdit4 = 250;
        st.grpBoxRensaStyle = 1;
        st.CCCB = true;
        st.NollRG = 2;
        st.CheckBox1 = false;
        st.TrackBar2 = 650;
        st.SpinEdit1 = 60;
        st.SpinEdCWSteg = 3;
        st.CWSpeed = 140;
        st.ComboBox3 = "3,20";
        st.SpinEdit2 = 6;
        st.ComboBox4 = "2,50";
        st.ComboBox5 = "1,10";
        st.CheckBox3 = true;
        st.CheckBox2 = false;
        st.ShortSerialCheckBox = false;
        st.NioCheckBox = false;
        st.edDefRSTS = "579";
        st.edDefRSTR = "589";
        st.cbRR = st.cbSR = st.cbSMsg = true;
        return st;
    }
};

TEST_F(ProfileTest, EveryKeyGoesRoundThroughTheProfile) {
    session.Logg.ProfileFile = "kontest.pro";
    session.Station = Changed();
    view.setMenuChecked(MenuItem::Mitten1, true);
    ASSERT_TRUE(store.SaveSettings2Profile());
    EXPECT_EQ(profileLayout.calls,
              (std::vector<std::string>{"save Layout", "save Skins", "save ClusGrid"}));

    session.Station = TStationSettings{};
    view.setMenuChecked(MenuItem::Mitten1, false);
    profileLayout.calls.clear();
    store.LoadSettingsFromProfile();
    TStationSettings expected = Changed();
    expected.edEpost = ""; // the mail page starts from the address shown before the load
    EXPECT_EQ(session.Station, expected) << Difference(session.Station, expected);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(profileLayout.calls, (std::vector<std::string>{"load Layout", "load Skins",
                                                             "load ClusGrid", "apply skin"}));
    // What loading feeds beyond the controls.
    EXPECT_EQ(session.Logg.DefRstSe, "579");
    EXPECT_EQ(session.Logg.DefRstRe, "589");
    EXPECT_TRUE(session.Logg.TabStopRstRe && session.Logg.TabStopRstSe &&
                session.Logg.TabStopMsgSe);
    EXPECT_TRUE(view.fields[Field::edMsgSe].tabStop);
    EXPECT_EQ(view.fields[Field::edRSTSe].text, "579"); // the reports are reset
    EXPECT_EQ(view.buttons[Button::btnCWSpeed], "Speed: 140");
    EXPECT_TRUE(view.entryAtTop);
    std::string mem;
    for (int i = 1; i <= 20; ++i)
        mem += "Mem" + std::to_string(i) + "=MEM " + std::to_string(i) + " %O\r\n";
    EXPECT_EQ(
        FileBytes(Profile("kontest.pro")),
        "[Layout]\r\nSaved=1\r\n\r\n"
        "[User]\r\nCall=SM5XYZ\r\nNamn=\xC5sa \xD6"
        "berg\r\nAdr1=Box 1\r\nAdr2=c/o \xC4rlig\r\n"
        "Adr3=V\xC4XJ\xD6\r\nPostNr=352 30\r\nCty=SWEDEN\r\nEmail=asa@example.se\r\n"
        "Operators=SM5XYZ SM5ABC\r\nLocator=JO76UU\r\nLaen=KR\r\nClub=SK7AX  - V\xE4xj\xF6\r\n\r\n"
        "[Contest]\r\nOperator=1\r\nTransmitter=1\r\nMode=0\r\nBand=3\r\nPower=2\r\n"
        "Station=3\r\nOverlay=1\r\n\r\n"
        "[NAC]\r\nTxEq=IC-9700\r\nPower=100\r\nRxEq=IC-9700\r\nAntH=12\r\n"
        "Antenn=2x9 el\r\nAntHAsl=180\r\nOp2=SM5ABC\r\nKlubb=SK7AX\r\n\r\n"
        "[Minnen]\r\nExch=%C 5NN %N\r\nSPExch=TU %N\r\nCfmExch=TU\r\nQsoB4Exch=QSO B4\r\n"
        "SendQsoB4=1\r\n" +
            mem +
            "\r\n[CW]\r\nAutoCQ=3,75\r\nCWPort=9\r\nLPTBase=888\r\nPTT=1\r\nPTTDelay=150\r\n"
            "Threshold=250\r\nClearShortCut=1\r\nAutoComplete=1\r\nLeadZeros=2\r\n"
            "Sidetone=0\r\nToneFrq=650\r\nBurst=60\r\nCWStep=3\r\nCWSpeed=140\r\n"
            "Weight=3,20\r\nWordPause=6\r\nCharPause=2,50\r\nElementPause=1,10\r\nReverse=1\r\n"
            "KeyingOn=0\r\n\r\n"
            "[Abreviations]\r\nShortZero=0\r\nShortNine=0\r\n\r\n"
            "[Skins]\r\nSaved=1\r\n\r\n"
            "[Inmatning]\r\nTop=1\r\nBottom=0\r\nTabStopRstRe=1\r\nTabStopRstSe=1\r\n"
            "TabStopSMsg=1\r\nDefSeRST=579\r\nDefReRST=589\r\n\r\n"
            "[ClusGrid]\r\nSaved=1\r\n\r\n"
            "[Rigctld]\r\nHost1=127.0.0.1\r\nPort1=4532\r\nStart1=0\r\nModel1=1\r\n"
            "Device1=/dev/ttyUSB0\r\nSpeed1=9600\r\nHost2=127.0.0.1\r\nPort2=4534\r\n"
            "Start2=0\r\nModel2=1\r\nDevice2=/dev/ttyUSB1\r\nSpeed2=9600\r\nPoll=300\r\n");
}

TEST_F(ProfileTest, MissingKeysGiveTheDefaults) {
    session.Logg.ProfileFile = "tom.pro";
    std::ofstream(Profile("tom.pro")) << "[Other]\r\nX=1\r\n";
    session.Station = Changed();
    store.LoadSettingsFromProfile();
    TStationSettings expected;
    expected.edClub = "Ingen - ";         // the key's default, not the window's first row
    expected.edEpost = Changed().edEmail; // the address shown before the load
    EXPECT_EQ(session.Station, expected);
}

TEST_F(ProfileTest, AWindowsProfileIsReadAndItsOtherSectionsKept) {
    const std::string windows = "[User]\r\nCall=SM7\xC5\xC4\r\nNamn=J\xF6rgen \xC5str\xF6m\r\n"
                                "[VoiceKey]\r\nFKey1=C:\\Ljud\\cq.wav\r\nVKEnabled=1\r\n"
                                "[CW]\r\nAutoCQ=2,5\r\n"
                                "[Cluster]\r\nb0=1\r\n"s;
    std::ofstream(Profile("win.pro"), std::ios::binary) << windows;
    session.Logg.ProfileFile = "win.pro";
    store.LoadSettingsFromProfile();
    EXPECT_EQ(session.Station.edOwnCall, "SM7ÅÄ");
    EXPECT_EQ(session.Station.edNamn, "Jörgen Åström");
    ASSERT_TRUE(store.SaveSettings2Profile());
    const std::string saved = FileBytes(Profile("win.pro"));
    EXPECT_NE(saved.find("[VoiceKey]\r\nFKey1=C:\\Ljud\\cq.wav\r\nVKEnabled=1\r\n"),
              std::string::npos);
    EXPECT_NE(saved.find("[Cluster]\r\nb0=1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Namn=J\xF6rgen \xC5str\xF6m\r\n"), std::string::npos);
    EXPECT_NE(saved.find("AutoCQ=2,5\r\n"), std::string::npos);
}

TEST_F(ProfileTest, AProfileFromAnotherFolderLivesInProfiles) {
    std::ofstream(Profile("a.pro"), std::ios::binary) << "[User]\r\nCall=SM0AAA\r\n";
    for (const char* chosen : {"D:\\x\\a.pro", "/home/op/x/a.pro", ".\\Profiles\\a.pro"}) {
        session.Station.edOwnCall.clear();
        store.ChooseProfile(chosen);
        EXPECT_EQ(store.ProfilePath(), Profile("a.pro")) << chosen;
        EXPECT_EQ(session.Station.edOwnCall, "SM0AAA") << chosen;
        EXPECT_EQ(ReadIniString(session.Logg.MainIniFile, "User", "Profil", ""),
                  ".\\Profiles\\a.pro");
        EXPECT_EQ(profileLayout.calls.back(), "restore grids");
    }
    // The next start opens it again.
    session.Logg.ProfileFile.clear();
    session.Station.edOwnCall.clear();
    EXPECT_TRUE(store.ReadMainIni());
    EXPECT_EQ(session.Logg.ProfileFile, ".\\Profiles\\a.pro");
    EXPECT_EQ(session.Station.edOwnCall, "SM0AAA");
}

TEST_F(ProfileTest, PropagationModeFollowsTheIndex) {
    const struct {
        const char* index;
        const char* mode;
    } cases[] = {{"0", "TR"},  {"1", "AUR"}, {"4", "I0N"}, {"12", "SAT"},
                 {"20", "ES"}, {"-1", "ES"}, {"x", "TR"}};
    session.Logg.ProfileFile = "prp.pro";
    for (const auto& c : cases) {
        session.Logg.PropMode = "ES";
        std::ofstream(Profile("prp.pro")) << "[PRP]\r\nIndex=" << c.index << "\r\n";
        store.LoadSettingsFromProfile();
        EXPECT_EQ(session.Logg.PropMode, c.mode) << c.index;
    }
}

TEST_F(ProfileTest, ABadAutoCqDelayIsToldAndTheRestStillLoads) {
    session.Logg.ProfileFile = "cq.pro";
    for (const char* bad : {"2.5", "nan", "inf", "1e1", "x"}) {
        dialogs.asked.clear();
        std::ofstream(Profile("cq.pro")) << "[CW]\r\nAutoCQ=" << bad << "\r\nToneFrq=600\r\n";
        session.Station.edAutoCQDelay = 4;
        session.Station.TrackBar2 = 0;
        store.LoadSettingsFromProfile();
        EXPECT_EQ(session.Station.edAutoCQDelay, 4) << bad;
        EXPECT_EQ(session.Station.TrackBar2, 600) << bad;
        ASSERT_EQ(dialogs.asked.size(), 1u) << bad;
        EXPECT_NE(dialogs.asked[0].text.find("AutoCQ"), std::string::npos);
    }
}

// The keying group of an old profile (no keys) starts from the window's values; a value
// that is no decimal is told and leaves the value in force.
TEST_F(ProfileTest, TheKeyingGroupStartsRightWithOrWithoutItsKeys) {
    session.Logg.ProfileFile = "cw.pro";
    std::ofstream(Profile("cw.pro")) << "[CW]\r\nCWSpeed=120\r\n";
    session.Station = Changed();
    store.LoadSettingsFromProfile();
    const TStationSettings& st = session.Station;
    EXPECT_EQ(st.ComboBox3, "3,00");
    EXPECT_EQ(st.SpinEdit2, 4);
    EXPECT_EQ(st.ComboBox4, "2,00");
    EXPECT_EQ(st.ComboBox5, "1,00");
    EXPECT_FALSE(st.CheckBox3);
    EXPECT_TRUE(st.CheckBox2);
    EXPECT_TRUE(dialogs.asked.empty());

    std::ofstream(Profile("cw.pro"))
        << "[CW]\r\nWeight=3.2\r\nCharPause=x\r\nElementPause=1,20\r\n";
    store.LoadSettingsFromProfile();
    EXPECT_EQ(st.ComboBox3, "3,00");
    EXPECT_EQ(st.ComboBox4, "2,00");
    EXPECT_EQ(st.ComboBox5, "1,20");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("Weight"), std::string::npos) << dialogs.asked[0].text;
    EXPECT_NE(dialogs.asked[0].text.find("CharPause"), std::string::npos) << dialogs.asked[0].text;
}

TEST_F(ProfileTest, TheIfSignFollowsTheStoredText) {
    session.Logg.ProfileFile = "trx.pro";
    std::ofstream(Profile("trx.pro")) << "[Transverter]\r\ncb1296=0\r\nif1296=-0028.000.000\r\n"
                                         "if144=+0116.000.000\r\n";
    store.LoadSettingsFromProfile();
    EXPECT_FALSE(session.Station.cbIfNone[3]);
    EXPECT_FALSE(session.Station.sgnIf[3]);
    EXPECT_EQ(session.Station.edIf[3], "-0028.000.000");
    EXPECT_TRUE(session.Station.sgnIf[1]);
    EXPECT_TRUE(session.Station.cbIfNone[1]);
}

// Where each radio's rigctld listens: the defaults, what the profile holds, and the
// default again for a number out of range; what is saved reads back the same.
TEST_F(ProfileTest, TheRigctldOfEachRadio) {
    TStationSettings& st = session.Station;
    session.Logg.ProfileFile = "rig.pro";
    std::ofstream(Profile("rig.pro")) << "[User]\r\nCall=SM5XYZ\r\n";
    store.LoadSettingsFromProfile();
    EXPECT_EQ(st.edRigHost, (std::array<std::string, 2>{"127.0.0.1", "127.0.0.1"}));
    EXPECT_EQ(st.edRigPort, (std::array<int, 2>{4532, 4534}));
    EXPECT_EQ(st.edRigPoll, 300);
    EXPECT_EQ(st.cbRigStart, (std::array<bool, 2>{false, false}));

    std::ofstream(Profile("rig.pro"))
        << "[Rigctld]\r\nHost1=shack.local\r\nPort1=4600\r\nPort2=70000\r\nPoll=100\r\n"
           "Start2=1\r\nModel2=3073\r\nDevice2=/dev/ttyACM0\r\nSpeed2=19200\r\n";
    store.LoadSettingsFromProfile();
    EXPECT_EQ(st.edRigHost[0], "shack.local");
    EXPECT_EQ(st.edRigPort, (std::array<int, 2>{4600, 4534}));
    EXPECT_EQ(st.edRigPoll, 300);
    EXPECT_TRUE(st.cbRigStart[1]);
    EXPECT_EQ(st.edRigModel[1], 3073);
    EXPECT_EQ(st.edRigDevice[1], "/dev/ttyACM0");
    EXPECT_EQ(st.edRigSpeed[1], 19200);

    st.edRigPoll = 450;
    const auto rig = [&st] {
        return std::tuple(st.edRigHost, st.edRigPort, st.edRigPoll, st.cbRigStart, st.edRigModel,
                          st.edRigDevice, st.edRigSpeed);
    };
    const auto saved = rig();
    ASSERT_TRUE(store.SaveSettings2Profile());
    st = {};
    store.LoadSettingsFromProfile();
    EXPECT_EQ(rig(), saved);
}

TEST_F(ProfileTest, TheMailPasswordLivesInTheKeyring) {
    // An old profile with "ab" scrambled: the bytes 158 and 157.
    std::ofstream(Profile("old.pro"), std::ios::binary)
        << "[LogMail]\r\nHost=smtp.example.se\r\nPassword=\x9E\x9D\r\nAutentic=1\r\n";
    session.Logg.ProfileFile = "old.pro";
    store.LoadSettingsFromProfile();
    EXPECT_EQ(session.Station.edPsw, "ab");
    EXPECT_EQ(secrets.secrets["LogMail/old.pro"], "ab");
    EXPECT_EQ(FileBytes(Profile("old.pro")), "[LogMail]\r\nHost=smtp.example.se\r\nAutentic=1\r\n");

    session.Station.edPsw = "hemligt";
    ASSERT_TRUE(store.SaveMailSettings());
    EXPECT_EQ(FileBytes(Profile("old.pro")).find("hemligt"), std::string::npos);
    EXPECT_EQ(FileBytes(Profile("old.pro")).find("Password"), std::string::npos);
    EXPECT_EQ(secrets.secrets["LogMail/old.pro"], "hemligt");
    session.Station.edPsw.clear();
    store.LoadSettingsFromProfile();
    EXPECT_EQ(session.Station.edPsw, "hemligt");
    EXPECT_TRUE(session.Station.cbxEpost);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(ProfileTest, APasswordStaysWithItsProfile) {
    secrets.secrets["LogMail/a.pro"] = "secretA";
    std::ofstream(Profile("a.pro")) << "[User]\r\nCall=SM0A\r\n";
    std::ofstream(Profile("b.pro")) << "[User]\r\nCall=SM0B\r\n";
    store.ChooseProfile("a.pro");
    EXPECT_EQ(session.Station.edPsw, "secretA");
    store.ChooseProfile("b.pro");
    EXPECT_EQ(session.Station.edPsw, "");
}

TEST_F(ProfileTest, AnOldPasswordStaysInTheFileUntilTheKeyringHasIt) {
    secrets.failWrites = true;
    const std::string old = "[LogMail]\r\nPassword=\x9E\x9D\r\n";
    std::ofstream(Profile("old.pro"), std::ios::binary) << old;
    session.Logg.ProfileFile = "old.pro";
    store.LoadSettingsFromProfile();
    EXPECT_EQ(session.Station.edPsw, "ab");
    EXPECT_EQ(FileBytes(Profile("old.pro")), old);
}

TEST_F(ProfileTest, WithoutAKeyringThePasswordStaysForThisRunAndIsToldOnce) {
    secrets.available = false;
    const std::string old = "[LogMail]\r\nPassword=\x9E\x9D\r\n";
    std::ofstream(Profile("old.pro"), std::ios::binary) << old;
    session.Logg.ProfileFile = "old.pro";
    store.LoadSettingsFromProfile();
    EXPECT_EQ(session.Station.edPsw, "ab");
    EXPECT_EQ(FileBytes(Profile("old.pro")), old); // nothing is lost
    session.Station.edPsw = "nytt";
    store.SaveMailSettings();
    EXPECT_EQ(FileBytes(Profile("old.pro")).find("nytt"), std::string::npos);
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(ProfileTest, CreatingAProfileCopiesTheWindowsValues) {
    session.Station = Changed();
    EXPECT_FALSE(store.CreateProfile(std::nullopt));
    EXPECT_TRUE(dialogs.asked.empty());
    ASSERT_TRUE(store.CreateProfile((app / "Profiles" / "ny.txt").string()));
    EXPECT_EQ(dialogs.asked[0].text, "En ny profilfil skapas\r\nAll data spars i Profil-filen när "
                                     "Programinställningar stängs");
    EXPECT_EQ(dialogs.asked[0].title, "Skapa ny användarprofil");
    EXPECT_EQ(store.ProfilePath(), Profile("ny.pro"));
    EXPECT_EQ(TIniFile(Profile("ny.pro")).ReadString("User", "Call", ""), "SM5XYZ");
    EXPECT_EQ(ReadIniString(session.Logg.MainIniFile, "User", "Profil", ""), ".\\Profiles\\ny.pro");
}

TEST_F(ProfileTest, SavingNeedsAProfileAndAWritableFile) {
    EXPECT_FALSE(store.SaveSettings2Profile());
    EXPECT_EQ(dialogs.asked.back().text, "Inget Profilnamn angett! Kan ej spara inställningar!");
    session.Logg.ProfileFile = "x.pro";
    std::filesystem::remove_all(app / "Profiles");
    session.Station.edDefRSTR = "55";
    EXPECT_FALSE(store.SaveSettings2Profile());
    EXPECT_EQ(dialogs.asked.back().text, "Fel inträffade vid skrivining i Ini-filen!");
    EXPECT_EQ(session.Logg.DefRstRe, "55"); // the rest still runs
}

TEST_F(ProfileTest, TheTransverterKeysOfOneBand) {
    session.Logg.ProfileFile = "trx.pro";
    std::ofstream(Profile("trx.pro")) << "";
    session.Station.edIf[3] = "-0028.000.000";
    session.Station.sgnIf[3] = false;
    ASSERT_TRUE(store.SaveTransverter(3));
    const TIniFile ini(Profile("trx.pro"));
    EXPECT_EQ(ini.ReadString("Transverter", "if1296", ""), "-0028.000.000");
    EXPECT_EQ(ini.ReadString("Transverter", "sgn23", ""), "0");
    EXPECT_FALSE(ini.ValueExists("Transverter", "if50"));
}

TEST_F(ProfileTest, StationDataNeedsCallAndLocator) {
    const struct {
        const char* call;
        const char* locator;
        bool complete;
    } cases[] = {{"SM5XYZ", "JO89WK", true}, {" ", "JO89WK", false}, {"SM5XYZ", "", false}};
    for (const auto& c : cases) {
        dialogs.asked.clear();
        session.Station.edOwnCall = c.call;
        session.Station.edLocator = c.locator;
        EXPECT_EQ(store.CheckStationData(), c.complete);
        EXPECT_EQ(dialogs.asked.size(), c.complete ? 0u : 1u);
        EXPECT_EQ(view.settingsOpened.size(), c.complete ? 0u : 1u);
        view.settingsOpened.clear();
    }
    EXPECT_EQ(dialogs.asked[0].text, "Propertys Error -  Användarinställningarna är inte rätt "
                                     "ifyllda!\r\nAnropsignal och lokator måste anges!");
}

} // namespace
} // namespace tarvo::test
