/*
 * Drives TBandMode and TBandKeys with radio control on against a RecordingRadio that logs each
 * command as text, checking which mode and tune commands each contest, mode and band change sends.
 * The fixture builds its own TBandMode over the session's parts, handing it the radio, the dialogs
 * and a wait hook that records the delay and runs the continuation at once, so checks after a wait
 * happen synchronously. TBandKeys sits on that same TBandMode and radio, so key presses follow the
 * same path. A last test checks the frequency tables and the transverter IF parser directly.
 */
#include "SessionFixture.h"
#include "support/RecordingRadio.h"

#include "radio/BandKeys.h"
#include "radio/Frequencies.h"

namespace tarvo::test {
namespace {

struct RadioSwitchTest : SessionFixture {
    // Radio control must be on before any change, or nothing is sent to the radio, as the test
    // that turns it off shows.
    RadioSwitchTest() { session.RigCtrl.RigCtrlOn = true; }
    RecordingRadio radio;
    TBandMode radioBand{
        {session.Logg, session.ContestKind, session.NacSection, session.Station, session.RigCtrl},
        view,
        view,
        &radio,
        &dialogs,
        [this](std::chrono::milliseconds wait, std::function<void()> then) {
            // Recorded so a test can check the delay before the band change looks at where the
            // radio got to.
            waited.push_back(wait);
            then();
        }};
    std::vector<std::chrono::milliseconds> waited;
    // The keys share radioBand, so a key press tunes the same recording radio.
    TBandKeys keys{{session.Logg, session.ContestKind, session.NacSection, session.RigCtrl},
                   view,
                   dialogs,
                   radioBand,
                   &radio};
};

TEST_F(RadioSwitchTest, AnMtBandChangeTunesTheContestDefault) {
    contests.SSAMT1Click();
    radioBand.SetMode("CW");
    // Clearing after the contest and mode setup leaves only the commands of the band change.
    radio.calls.clear();
    radioBand.SetBand(0, 1); // 40 m, band up: 80 m
    EXPECT_EQ(L().Band, "80");
    EXPECT_EQ(radio.calls, std::vector<std::string>{"tune 3525000"}); // mode unchanged
    radio.calls.clear();
    radioBand.SetMode("PH"); // on 80 m: SSB lower and the phone default
    EXPECT_EQ(radio.calls, (std::vector<std::string>{"mode SSB lower", "tune 3725000"}));
    radio.calls.clear();
    // In phone the band change sends the mode again before tuning, unlike the CW step above.
    radioBand.SetBand(0, 1);
    EXPECT_EQ(L().Band, "40");
    EXPECT_EQ(radio.calls, (std::vector<std::string>{"mode SSB lower", "tune 7070000"}));
    EXPECT_EQ(session.RigCtrl.Rig1BandText, "40");
}

// Where no table gives a band's frequency the radio is not tuned at all (never to 0 Hz).
TEST_F(RadioSwitchTest, WhereNoTableAppliesTheRadioStaysPut) {
    for (void (TContestCommands::*command)() :
         {&TContestCommands::NRAU1Click, &TContestCommands::SSAJULTEST1Click}) {
        (contests.*command)();
        radioBand.SetMode("CW");
        radio.calls.clear();
        radioBand.SetBand(0, 9); // straight to 80 m
        EXPECT_EQ(L().Band, "80");
        // The band change sends neither a mode nor a tune command in these two contests.
        EXPECT_EQ(radio.calls, std::vector<std::string>{});
    }
}

TEST_F(RadioSwitchTest, ModeChangesSetTheRadioPerContest) {
    const struct {
        void (TContestCommands::*command)();
        const char* mode;
        std::vector<std::string> calls;
    } cases[] = {
        {&TContestCommands::SSAMT1Click, "PH", {"mode SSB lower", "tune 7070000"}},
        {&TContestCommands::SSAMT1Click, "CW", {"mode CW upper", "tune 7025000"}},
        {&TContestCommands::ScandinavianActivity1Click, "PH", {"mode SSB lower", "tune 7070000"}},
        {&TContestCommands::NRAU1Click, "PH", {}},
        {&TContestCommands::NRAU1Click, "CW", {"mode CW upper", "tune 7025000"}},
        {&TContestCommands::SSAJULTEST1Click, "CW", {"mode CW upper"}},
        {&TContestCommands::FM1Click, "PH", {"mode FM"}}, // NAC 28 section C
        {&TContestCommands::Digi1Click, "PH", {"mode SSB upper", "mode data upper"}},
    };
    // Band is forced to 40 before each switch, so tunes are 40 m defaults. The cases show a mode
    // without a tune (Jultest CW), nothing at all (NRAU phone), and two mode commands in a row
    // (Digi).
    for (const auto& c : cases) {
        (contests.*c.command)();
        session.Logg.Band = "40";
        radio.calls.clear();
        radioBand.SetMode(c.mode);
        EXPECT_EQ(radio.calls, c.calls) << c.mode;
    }
    EXPECT_EQ(view.text(Field::edRSTSe), "599"); // NAC section D keeps three digits
}

TEST_F(RadioSwitchTest, WithoutRadioControlTheNacBandStartIsTheFrequency) {
    session.RigCtrl.RigCtrlOn = false;
    contests.NAC1441Click();
    // With control off, the band start is written to the log as the current frequency in Hz as
    // text, and nothing reaches the radio.
    radioBand.SetNacBand(2);
    EXPECT_EQ(L().CurFreq, "144000000");
    EXPECT_TRUE(radio.calls.empty());
}

TEST_F(RadioSwitchTest, NacTuningFallsBackToTheBandStart) {
    contests.NAC1441Click();
    const struct {
        const char* mode;
        int band;
        const char* tuned;
    } cases[] = {{"PH", 2, "tune 144000000"}, // "ph2" is not in the table
                 {"FM", 2, "tune 145500000"},
                 {"DIG", 4, "tune 1296000000"}, // "dig02" is not either
                 {"SSB", 3, "tune 433000000"}};
    // Where the mode's key has an entry, as FM on band 2 does, that default is tuned; otherwise
    // the band start is.
    for (const auto& c : cases) {
        session.Logg.Mode = c.mode;
        radio.calls.clear();
        radioBand.SetNacBand(c.band);
        EXPECT_EQ(radio.calls, std::vector<std::string>{c.tuned}) << c.mode;
    }
}

TEST_F(RadioSwitchTest, ARadioThatDoesNotGetThereMayLoseRadioControl) {
    contests.NAC1441Click();
    session.Logg.Mode = "CW";
    // After tuning, the recording radio reports 28 MHz instead of the requested frequency, so the
    // check after the 500 ms wait fails and asks.
    radio.reached = 28'000'000;
    // Answering No keeps radio control on. The second attempt answers Yes, which switches control
    // off and tells the radio so.
    dialogs.answers = {DlgResult::No};
    radioBand.SetNacBand(2);
    EXPECT_EQ(waited, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(500)});
    EXPECT_EQ(dialogs.asked.back().title, "Frekvensfel!");
    EXPECT_TRUE(session.RigCtrl.RigCtrlOn);
    dialogs.answers = {DlgResult::Yes};
    radioBand.SetNacBand(2);
    EXPECT_FALSE(session.RigCtrl.RigCtrlOn);
    // With control off, the log keeps the frequency the band change asked for, not the 28 MHz the
    // radio reported.
    EXPECT_EQ(L().CurFreq, "144050000");
    EXPECT_EQ(radio.calls.back(), "control off");
    EXPECT_EQ(dialogs.asked.back().text.rfind("Radiostyrning är nu urkopplad!", 0), 0u);
}

TEST_F(RadioSwitchTest, TheNacModeButtonCyclesAndRetunes) {
    contests.NAC1441Click();
    const struct {
        const char* mode;
        int section;
        bool cw, phone;
    } cycle[] = {{"SSB", 1, false, true},
                 {"FM", 2, false, true},
                 {"DIG", 3, false, false},
                 {"CW", 0, true, false}};
    // Each press moves one step through SSB, FM, DIG, CW and back, setting the NAC section with
    // it; only CW sets CwOn, and DIG is neither CW nor phone.
    for (const auto& step : cycle) {
        radio.calls.clear();
        keys.btnModeClick();
        EXPECT_EQ(L().Mode, step.mode);
        EXPECT_EQ(session.NacSection, step.section);
        EXPECT_EQ(L().CwOn, step.cw) << step.mode;
        EXPECT_EQ(L().ModeIsPhone, step.phone) << step.mode;
        EXPECT_EQ(view.buttons[Button::btnMode], step.mode);
    }
    // From FM the press goes to DIG, sends the data mode, retunes, and writes the radio-1 mode
    // text.
    session.Logg.Mode = "FM";
    radio.calls.clear();
    keys.btnModeClick();
    EXPECT_EQ(radio.calls, (std::vector<std::string>{"mode data upper", "tune 144350000"}));
    EXPECT_EQ(session.RigCtrl.Rig1ModeText, "DIG");
}

TEST_F(RadioSwitchTest, NacRefusesBandChangesAndThe28MhzModeButton) {
    contests.NAC1441Click();
    keys.btnBandClick();
    EXPECT_EQ(dialogs.asked.back().title, "Bandbyte nekas");
    keys.actBandUpExecute();
    keys.actBandDnExecute();
    // Three dialogs: the band button and both band keys are each refused with one, and the band
    // stays "2".
    EXPECT_EQ(dialogs.asked.size(), 3u);
    EXPECT_EQ(dialogs.asked.back().text.rfind("Bandbyte ej tillåten i NAC testen!", 0), 0u);
    EXPECT_EQ(L().Band, "2");
    contests.CW2Click(); // NAC 28 MHz, section A
    // In the 28 MHz NAC the mode button is refused too, and the mode stays CW.
    keys.btnModeClick();
    EXPECT_EQ(dialogs.asked.back().text.rfind("Förvalt mode kan ej bytas under NAC28", 0), 0u);
    EXPECT_EQ(L().Mode, "CW");
}

TEST_F(RadioSwitchTest, TheModeButtonTogglesHfContestsAndBandKeysStep) {
    session.Station.edLaen = "UP";
    contests.NRAU1Click();
    keys.btnModeClick();
    EXPECT_EQ(L().Mode, "PH");
    EXPECT_EQ(view.text(Field::edRstRe), "59");
    keys.btnModeClick();
    EXPECT_EQ(L().Mode, "CW");
    // Two up steps end on 40 and one down step gives 80; the band button shows the result.
    keys.actBandUpExecute();
    keys.actBandUpExecute();
    EXPECT_EQ(L().Band, "40");
    keys.actBandDnExecute();
    EXPECT_EQ(L().Band, "80");
    EXPECT_EQ(view.buttons[Button::btnBand], "80");
}

TEST_F(RadioSwitchTest, ANacBandReadsItsTransverterIf) {
    contests.NAC1441Click();
    // A signed IF in the dotted layout is parsed to Hz: "-0116.000.000" gives -116000000.
    session.Station.edIf[1] = "-0116.000.000";
    radioBand.SetNacBand(2);
    EXPECT_EQ(session.RigCtrl.TransverterIf, -116'000'000);
    // Text the parser rejects leaves the IF at 0 and shows a dialog quoting it.
    session.Station.edIf[1] = "116 MHz";
    radioBand.SetNacBand(2);
    EXPECT_EQ(session.RigCtrl.TransverterIf, 0);
    EXPECT_NE(dialogs.asked.back().text.find("116 MHz"), std::string::npos);
    radioBand.SetNacBand(0);
    EXPECT_EQ(session.RigCtrl.TransverterIf, 0);
}

TEST(Frequencies, TablesAndTransverterText) {
    EXPECT_EQ(DefaultFrequency(false, "20", false), std::nullopt); // MT has 80 and 40 only
    EXPECT_EQ(DefaultFrequency(true, "10", true), 28'510'000);
    EXPECT_EQ(NacDefaultFrequency("dig02"), std::nullopt);
    EXPECT_EQ(NacDefaultFrequency("di02"), 1'296'000'000);
    const struct {
        const char* text;
        std::optional<std::int64_t> hz;
    } cases[] = {{"-0028.000.000", -28'000'000},
                 {"+0116.000.000", 116'000'000},
                 {"0028.000.000", 28'000'000},
                 {"0", 0},
                 {"0000.000.000", 0},
                 {"+0028.0x0.000", std::nullopt},
                 {"", std::nullopt},
                 {"5", std::nullopt},
                 {"-", std::nullopt},
                 {"12.3", std::nullopt},
                 {"x028.000.000", std::nullopt}};
    // Accepted here: the dotted layout with or without a sign, and a lone 0. Rejected: empty text,
    // a single other digit, a lone sign, a short decimal and any letter.
    for (const auto& c : cases)
        EXPECT_EQ(ParseTransverterIf(c.text), c.hz) << c.text;
}

} // namespace
} // namespace tarvo::test
