#include "audio/VoiceKeyer.h"

#include "audio/WavHeader.h"
#include "cw/RecordingKeyLines.h"
#include "platform/IniFile.h"
#include "session/TSession.h"
#include "settings/Profile.h"
#include "support/FakeAudio.h"
#include "support/FakeAutoCqView.h"
#include "support/FakeMainView.h"
#include "support/FakePropertyView.h"
#include "support/FakeVoiceKeyerView.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"
#include "support/TestMorseClock.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

struct SilentTone final : SideTone {
    void Start(int) override {}
    void Stop() override {}
};

// A wave file of `ms` milliseconds of a quiet tone in format 3.
void WriteMessage(const fs::path& file, int ms) {
    TWavWriter w(file, *AudioFormat(3), TWavWriter::TMode::Replace);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(8 * ms));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % 16 < 8 ? 3000 : -3000);
    w.Write(samples);
    w.Close();
}

// The voice keyer in phone with the main window's keys and auto-CQ in front of it, over
// fake sound devices and a port that records what is written to it.
struct VoiceKeyerFixture : ::testing::Test {
    VoiceKeyerFixture() {
        fs::remove_all(app);
        fs::create_directories(app);
        L.LogOpen = true;
        L.Mode = "PH";
        L.CwOn = false;
        L.ModeIsPhone = true;
        session.Station.cbxVKEnabled = true;
        L.VoiceKeyerOn = true;
        mixer.lines = {{"tarvo_out", "Ut", true, true},
                       {"other_out", "Annan", true, false},
                       {"tarvo_in", "In", false, true}};
        mixer.volumes = {{"tarvo_out", 40000}, {"other_out", 1}, {"tarvo_in", 20000}};
        keys.SetVoiceKeys(&vk);
        vk.FormCreate();
        WriteMessage(vk.VK().AudioFolder / "cq.wav", 500);
        WriteMessage(vk.VK().AudioFolder / "nr.wav", 300);
        session.Station.FKey[0] = "cq.wav";
        session.Station.FKey[2] = " nr.wav ";
    }

    std::vector<int> PortBytes() const {
        std::vector<int> bytes;
        for (const TLineChange& c : vkLines.Changes()) {
            EXPECT_EQ(c.Address, 890);
            bytes.push_back(c.Value);
        }
        return bytes;
    }

    fs::path app = TestFolder("app");
    TSession session;
    TLogg& L = session.Logg;
    TDM1 dm;
    FakeMainView main;
    FakeLamps lamps;
    FakePropertyView settings;
    ScriptedDialogs dialogs;
    TestMorseClock clock;
    RecordingKeyLines lines{clock};
    // The voice keyer's writes apart from the CW keyer's, which Esc makes too.
    RecordingKeyLines vkLines{clock};
    SilentTone tone;
    TMorse morse{{lines, tone, clock, dialogs, {}}};
    TCwMessages messages{session.Station, session.Master, dm, main};
    FakeAutoCqView autoCqView;
    TAutoCq autoCq{autoCqView, [this](int n) { keys.actF(n); }};
    TCwKeys keys{{session.Logg, session.Station, session.Display, main, lamps, settings, morse,
                  messages, autoCq, dialogs}};
    FakeWavePlayer player;
    FakeCapture capture;
    FakeMixer mixer;
    FakeVolumeTool tool;
    FakeVoiceKeyerView view;
    std::optional<fs::path> profile;
    TVoiceKeyer vk{{session.Logg, session.Station, view, lamps, autoCq, vkLines, player, capture,
                    mixer, tool, dialogs, app, [this] { return profile; }}};
};

TEST_F(VoiceKeyerFixture, EveryWayOutOfAMessageLetsPttGo) {
    enum class Out { End, Stop, Esc, PlayerError, Exit };
    struct Case {
        bool ptt;
        Out out;
        std::vector<int> bytes;
    };
    const std::vector<int> keyed{VoicePttOn, VoicePttOff};
    for (const Case& c :
         {Case{true, Out::End, keyed}, Case{true, Out::Stop, keyed}, Case{true, Out::Esc, keyed},
          Case{true, Out::PlayerError, keyed}, Case{true, Out::Exit, keyed},
          Case{false, Out::End, {}}, Case{false, Out::Stop, {}}, Case{false, Out::Esc, {}},
          Case{false, Out::PlayerError, {}}}) {
        const auto what = ::testing::Message() << "PTT " << c.ptt << " way out " << int(c.out);
        vkLines.Clear();
        lamps.painted.clear();
        dialogs.asked.clear();
        session.Station.cbxVKPTT = c.ptt;

        keys.actF(1);
        ASSERT_EQ(player.played.back(), (vk.VK().AudioFolder / "cq.wav").string()) << what;
        player.Started();
        EXPECT_TRUE(vk.VoicePlaying()) << what;
        EXPECT_FALSE(view.playButtons) << what;
        EXPECT_FALSE(view.enabled[VKControl::btnRecord]) << what;
        EXPECT_TRUE(view.enabled[VKControl::btnStop]) << what;
        EXPECT_EQ(PortBytes(), std::vector<int>(c.bytes.begin(), c.bytes.begin() + (c.ptt ? 1 : 0)))
            << what;
        switch (c.out) {
        case Out::End:
            player.Ended();
            break;
        case Out::Stop:
            vk.btnStopClick();
            break;
        case Out::Esc:
            keys.actEscCW();
            break;
        case Out::PlayerError:
            // The box waits for the end, so that it does not hold PTT while it is open.
            player.events.OnError("Ljudenheten försvann");
            EXPECT_TRUE(dialogs.asked.empty()) << what;
            EXPECT_EQ(vk.VoicePlaying(), true) << what;
            player.Ended();
            ASSERT_EQ(dialogs.asked.size(), 1u) << what;
            EXPECT_EQ(dialogs.asked[0].text, "Ljudenheten försvann") << what;
            break;
        case Out::Exit:
            vk.Shutdown();
            break;
        }
        EXPECT_FALSE(vk.VoicePlaying()) << what;
        EXPECT_FALSE(player.active) << what;
        EXPECT_TRUE(view.playButtons) << what;
        EXPECT_FALSE(view.enabled[VKControl::btnStop]) << what;
        EXPECT_EQ(PortBytes(), c.bytes) << what;
        const std::vector<std::pair<Lamp, int>> painted{{Lamp::Shape2, LampRed},
                                                        {Lamp::Shape2, LampGreen}};
        std::erase_if(lamps.painted, [](const auto& p) { return p.first != Lamp::Shape2; });
        EXPECT_EQ(lamps.painted, painted) << what;
    }
}

TEST_F(VoiceKeyerFixture, NothingPlaysOrKeysForAnEmptyMissingOrBrokenSlot) {
    session.Station.cbxVKPTT = true;
    std::ofstream(vk.VK().AudioFolder / "broken.wav") << "RIFF nonsense";
    struct Case {
        std::string slot;
        bool told;
    };
    for (const Case& c : {Case{"", false}, Case{"   ", false}, Case{"saknas.wav", true},
                          Case{"broken.wav", true}}) {
        dialogs.asked.clear();
        session.Station.FKey[4] = c.slot;
        keys.actF(5);
        EXPECT_TRUE(player.played.empty()) << c.slot;
        EXPECT_FALSE(vk.VoicePlaying()) << c.slot;
        EXPECT_TRUE(vkLines.Changes().empty()) << c.slot;
        ASSERT_EQ(dialogs.asked.size(), c.told ? 1u : 0u) << c.slot;
        if (c.told) {
            EXPECT_NE(dialogs.asked[0].text.find(c.slot), std::string::npos) << c.slot;
        }
    }
    // The player's own refusal is told the same way and keys nothing either.
    player.refuse = "Kan inte spela upp";
    keys.actF(1);
    EXPECT_EQ(dialogs.asked.back().text, "Kan inte spela upp");
    player.Started();
    EXPECT_TRUE(vkLines.Changes().empty());
}

TEST_F(VoiceKeyerFixture, AKeyWhileAMessagePlaysDoesNothingAtAllAndEscStopsIt) {
    session.Station.cbxVKPTT = true;
    keys.actF(3);
    keys.actF(3); // the device has not started yet: the message is already on its way
    player.Started();
    keys.actF(3);
    keys.actF(1);
    keys.actF(13); // Ctrl+F3, CW
    EXPECT_EQ(player.played.size(), 1u);
    EXPECT_TRUE(morse.Ready());
    EXPECT_FALSE(L.Transmitting);
    keys.actEscCW();
    EXPECT_EQ(PortBytes(), (std::vector<int>{VoicePttOn, VoicePttOff}));
    keys.actF(1);
    EXPECT_EQ(player.played.size(), 2u);
}

TEST_F(VoiceKeyerFixture, TheFirstKeyInTheCallFieldMakesTheKeysActiveInPhone) {
    keys.edCallKeyPress();
    EXPECT_TRUE(main.actionLists[ActionList::FunctionKeys]);
}

TEST_F(VoiceKeyerFixture, FunctionKeysKeepToCwWhereTheVoiceKeyerIsOff) {
    L.VoiceKeyerOn = false;
    keys.actF(1);
    EXPECT_TRUE(player.played.empty());
}

TEST_F(VoiceKeyerFixture, AutoCqInPhoneRepeatsTheMessageAfterEachEnd) {
    autoCq.StartUp(0.2);
    autoCq.actAutoCqF(1);
    ASSERT_EQ(player.played.size(), 1u);
    player.Started();
    EXPECT_FALSE(autoCqView.timer);
    player.Ended();
    EXPECT_TRUE(autoCqView.timer);
    autoCq.AutoCQTimerTimer();
    autoCq.AutoCQTimerTimer();
    ASSERT_EQ(player.played.size(), 2u);
    EXPECT_EQ(player.played[1], player.played[0]);
    player.Started();
    // Esc ends the repeat: the next end starts no countdown.
    keys.actEscCW();
    EXPECT_FALSE(autoCq.On());
    EXPECT_FALSE(autoCqView.timer);
}

TEST_F(VoiceKeyerFixture, AnAddressThatIsNoNumberIsToldOnceAndTheMessagePlaysWithoutPtt) {
    session.Station.cbxVKPTT = true;
    session.Station.edLptBaseAddress = "0x37A";
    for (int i = 0; i < 2; ++i) {
        keys.actF(1);
        player.Started();
        EXPECT_TRUE(vk.VoicePlaying());
        player.Ended();
    }
    EXPECT_EQ(player.played.size(), 2u);
    EXPECT_TRUE(vkLines.Changes().empty());
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("0x37A"), std::string::npos);
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Warning);
}

TEST_F(VoiceKeyerFixture, SlidersAreTheDefaultLinesUpsideDown) {
    EXPECT_EQ(vk.Lines().Playback, "tarvo_out");
    EXPECT_EQ(vk.Lines().Recording, "tarvo_in");
    EXPECT_EQ(view.sliders[VKSlider::trcbPlayLevel], MaxLevel - 40000);
    EXPECT_EQ(view.sliders[VKSlider::trcbRecordLevel], MaxLevel - 20000);
    vk.SliderChange(VKSlider::trcbPlayLevel, 0);
    vk.SliderChange(VKSlider::trcbRecordLevel, MaxLevel);
    EXPECT_EQ(mixer.volumes["tarvo_out"], 65535);
    EXPECT_EQ(mixer.volumes["tarvo_in"], 0);
    EXPECT_EQ(mixer.volumes["other_out"], 1);
    mixer.Change("tarvo_out", 65000);
    EXPECT_EQ(view.sliders[VKSlider::trcbPlayLevel], 535);
    mixer.volumes["tarvo_in"] = 100;
    vk.FormActivate();
    EXPECT_EQ(view.sliders[VKSlider::trcbRecordLevel], 65435);
}

TEST_F(VoiceKeyerFixture, WithoutTheVolumeToolItsButtonsAreOffAndNameThePackage) {
    EXPECT_TRUE(view.volumeTool);
    vk.OpenVolumeTool(VolumePage::Recording);
    EXPECT_EQ(tool.opened, std::vector<VolumePage>{VolumePage::Recording});
    tool.available = false;
    vk.FormCreate();
    EXPECT_FALSE(view.volumeTool);
    EXPECT_NE(view.volumeToolHint.find("pavucontrol"), std::string::npos);
}

TEST_F(VoiceKeyerFixture, TheVoiceKeySectionGoesRoundTheProfile) {
    TStationSettings& st = session.Station;
    st.FKey = {"a.wav", "b c.wav", "", "", "", "", "", "", "", "åäö.wav"};
    st.cbxVKPTT = true;
    // Without a profile only the warning.
    vk.FormCloseQuery();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text,
              "Användarprofil ej vald!\r\nInställningarna kan ej sparas i profil-filen  ");
    profile = app / "Profiles" / "test.pro";
    fs::create_directories(profile->parent_path());
    vk.FormCloseQuery();
    EXPECT_EQ(dialogs.asked.size(), 1u);

    TStationSettings read;
    ReadVoiceKeySection(TIniFile(*profile), read);
    EXPECT_EQ(read.FKey, st.FKey);
    EXPECT_TRUE(read.cbxVKEnabled);
    EXPECT_TRUE(read.cbxVKPTT);
    TStationSettings defaults;
    ReadVoiceKeySection(TIniFile(app / "none.pro"), defaults);
    EXPECT_EQ(defaults, TStationSettings{});
}

TEST_F(VoiceKeyerFixture, TickingEitherBoxRecomputesVoiceKeyerOn) {
    struct Case {
        bool phone;
        VKBox box;
        bool on;
        bool voiceKeyerOn;
    };
    for (const Case& c :
         {Case{true, VKBox::cbxVKEnabled, false, false},
          Case{true, VKBox::cbxVKEnabled, true, true},
          Case{false, VKBox::cbxVKEnabled, true, false}, Case{true, VKBox::cbxVKPTT, true, true},
          Case{false, VKBox::cbxVKPTT, false, false}}) {
        L.ModeIsPhone = c.phone;
        vk.CheckBoxClick(c.box, c.on);
        EXPECT_EQ(L.VoiceKeyerOn, c.voiceKeyerOn) << c.phone << int(c.box) << c.on;
    }
    EXPECT_TRUE(session.Station.cbxVKEnabled);
    EXPECT_FALSE(session.Station.cbxVKPTT);
}

TEST_F(VoiceKeyerFixture, AFileFromElsewhereIsCopiedIntoAudioFilesAskingBeforeOverwriting) {
    const fs::path elsewhere = app / "elsewhere";
    fs::create_directories(elsewhere);
    WriteMessage(elsewhere / "cq.wav", 100);
    WriteMessage(elsewhere / "ny.wav", 100);
    const auto size = [this](const char* name) {
        return fs::file_size(vk.VK().AudioFolder / name);
    };
    const auto before = size("cq.wav");

    dialogs.files = {(elsewhere / "ny.wav").string(), (elsewhere / "cq.wav").string(),
                     (elsewhere / "cq.wav").string(), (vk.VK().AudioFolder / "nr.wav").string()};
    vk.SlotButtonClick(2);
    EXPECT_EQ(session.Station.FKey[1], "ny.wav");
    EXPECT_EQ(view.slots[2], "ny.wav");
    EXPECT_TRUE(fs::exists(vk.VK().AudioFolder / "ny.wav"));
    EXPECT_TRUE(dialogs.asked.empty());

    dialogs.answers = {DlgResult::No};
    vk.SlotButtonClick(4);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].buttons, DlgButtons::YesNo);
    EXPECT_EQ(session.Station.FKey[3], "");
    EXPECT_EQ(size("cq.wav"), before);

    vk.SlotButtonClick(4); // yes
    EXPECT_EQ(session.Station.FKey[3], "cq.wav");
    EXPECT_NE(size("cq.wav"), before);

    // One in "AudioFiles" is taken as it is.
    vk.SlotButtonClick(5);
    EXPECT_EQ(session.Station.FKey[4], "nr.wav");
    EXPECT_EQ(dialogs.asked.size(), 2u);
}

TEST_F(VoiceKeyerFixture, ARecordedMessageIsWrittenInTheChosenFormatAndPlaysBack) {
    const fs::path file = vk.VK().AudioFolder / "ny.wav";
    dialogs.files = {file.string()};
    vk.btnSelectFileClick();
    EXPECT_EQ(dialogs.fileTitles.back(), "Record Sound To");
    EXPECT_EQ(dialogs.fileFilters.back(), WaveFilter);
    EXPECT_EQ(view.waveFile, file.string());
    EXPECT_TRUE(view.enabled[VKControl::btnRecord]);
    EXPECT_FALSE(view.enabled[VKControl::btnPlay]);
    EXPECT_TRUE(vk.VK().FileChosen);
    ASSERT_EQ(view.formats.size(), 20u);
    EXPECT_EQ(view.formatIndex, 2);
    vk.FormatChange(19); // 44100 Hz 16 bit stereo

    vk.btnRecordClick();
    ASSERT_TRUE(vk.Recording());
    EXPECT_FALSE(vk.VK().FileChosen);
    EXPECT_FALSE(view.enabled[VKControl::btnRecord]);
    EXPECT_TRUE(view.enabled[VKControl::btnStop]);
    // One second of the capture's 48 kHz stereo.
    capture.Feed(std::vector<std::int16_t>(96000, 1000));
    vk.btnPauseClick();
    EXPECT_TRUE(capture.paused);
    EXPECT_EQ(view.pauseCaption, "Fortsätt");
    vk.btnPauseClick();
    EXPECT_EQ(view.pauseCaption, "Paus");
    vk.btnStopClick();
    EXPECT_FALSE(vk.Recording());
    EXPECT_FALSE(capture.active);
    EXPECT_EQ(view.waveFile, "");

    const TWavInfo info = ReadWavInfo(file);
    ASSERT_TRUE(info.Ok()) << info.Error;
    EXPECT_EQ(info.Format.SampleRate, 44100u);
    EXPECT_EQ(info.Format.Channels, 2u);
    EXPECT_EQ(info.Format.BitsPerSample, 16u);
    EXPECT_NEAR(static_cast<double>(info.Frames), 44100.0, 1.0);
    EXPECT_TRUE(info.HeaderComplete);

    vk.btnPlayClick();
    EXPECT_EQ(player.played.back(), file.string());
    player.Started();
    vk.btnPauseClick();
    EXPECT_TRUE(player.paused);
    EXPECT_EQ(view.pauseCaption, "Fortsätt");
    vk.btnStopClick();
    EXPECT_FALSE(player.paused);
    EXPECT_EQ(view.pauseCaption, "Paus");
}

TEST_F(VoiceKeyerFixture, ARecordingTheInputOrTheDiskEndsIsToldAndKept) {
    const fs::path file = vk.VK().AudioFolder / "ny.wav";
    dialogs.files = {file.string(), file.string(), (app / "saknas" / "x.wav").string()};
    capture.refuse = "Ingen ingång";
    vk.btnSelectFileClick();
    vk.btnRecordClick();
    EXPECT_FALSE(vk.Recording());
    EXPECT_EQ(dialogs.asked.back().text, "Ingen ingång");
    EXPECT_TRUE(view.enabled[VKControl::btnSelectFile]);

    capture.refuse.clear();
    vk.btnSelectFileClick();
    vk.btnRecordClick();
    capture.Feed(std::vector<std::int16_t>(9600, 1000));
    capture.onError("Ingången försvann");
    EXPECT_FALSE(vk.Recording());
    EXPECT_EQ(dialogs.asked.back().text, "Ingången försvann");
    EXPECT_GT(ReadWavInfo(file).Frames, 700u);

    vk.btnSelectFileClick();
    vk.btnRecordClick();
    EXPECT_FALSE(vk.Recording());
    EXPECT_NE(dialogs.asked.back().text.find("x.wav"), std::string::npos);
}

} // namespace
} // namespace tarvo::test
