/*
 * Tests the frequency formatting helpers and TRigLink, which turns each radio's reported state
 * into the session's rig fields and the panel labels, and for radio 1 also the logger's band and
 * mode. The fixture gives the link a factory that makes no radio and a poster that runs each call
 * at once, so RigChanged can be called directly as a radio's thread would. Two tests build their
 * own link to count the connections it makes and to hold back posted calls. They show how manual
 * entry, disconnecting and switching control off act on those.
 */
#include "SessionFixture.h"

#include "radio/RigFormat.h"
#include "radio/RigLink.h"

#include <map>
#include <utility>

namespace tarvo::test {
namespace {

TEST(RigFormat, FrequencyTextAndBand) {
    const struct {
        std::int64_t hz;
        const char* text;
        const char* band;
    } cases[] = {
        {14'025'000, "14.025.00", "20"},      {3'525'000, "3.525.00", "80"},
        {500'000, "500.00", "---"},           {1'296'000'000, "1296.000.00", "02"},
        {7'150'000, "7.150.00", "40"}, // today's 40 m
        {7'200'001, "7.200.00", "---"},       {21'450'000, "21.450.00", "15"},
        {435'000'000, "435.000.00", "07"},    {1'240'000'000, "1240.000.00", "02"},
        {1'396'000'001, "1396.000.00", ""},   {99'999, "99.99", ""},
        {10'368'100'000, "10368.100.00", ""}, // 3 cm does not wrap
    };
    // FormatFreq shows kHz with two decimals and dots between thousands groups: 14025000 gives
    // 14.025.00. Digits past the last place are dropped, as 7200001 gives 7.200.00 and 99999 gives
    // 99.99. FreqToBand gives "---" between bands and an empty text below 100 kHz or above the top
    // band.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFreq(c.hz), c.text) << c.hz;
        EXPECT_EQ(FreqToBand(c.hz), c.band) << c.hz;
    }
    // RigBandOf gives index 1 for 7.15 MHz and -1 for 7.3 MHz, which lies outside every band.
    EXPECT_EQ(RigBandOf(7'150'000).Index, 1);
    EXPECT_EQ(RigBandOf(7'300'000).Index, -1);
}

// Keeps the last text per radio and label. At throws for a label never set, so each check also
// proves the label was written.
struct RecordingRigPanel final : RigPanelView {
    std::map<std::pair<int, RigLabel>, std::string> labels;
    void setRigLabel(int radio, RigLabel label, std::string_view text) override {
        labels[{radio, label}] = std::string(text);
    }
    std::string At(int radio, RigLabel label) const { return labels.at({radio, label}); }
};

// The link without servers: each radio's state is handed to it as its thread would.
struct RigLinkTest : SessionFixture {
    RigLinkTest() { session.RigCtrl.RigCtrlOn = true; }
    // Transmit equals receive here; a test that needs split sets TxHz afterwards.
    static TRigState Online(std::int64_t rx, const char* mode, std::int64_t rit = 0) {
        return {true, "On-line", "Hamlib Dummy", rx, rx, rit, mode};
    }
    RecordingRigPanel panel;
    // The factory returns no radio and the poster runs each call at once, so RigChanged acts
    // synchronously.
    TRigLink link{{session.Logg, session.RigCtrl, session.ContestKind, session.Station},
                  panel,
                  view,
                  bandMode,
                  [](int, TRigctldRadio::Changed) { return nullptr; },
                  [](std::function<void()> call) { call(); }};
};

TEST_F(RigLinkTest, RadioOneDrivesQrgBandAndMode) {
    contests.SSAMT1Click();
    TRigState state = Online(3'725'000, "LSB", 120);
    state.TxHz = 3'726'000;
    // Radio 1's state feeds the rig fields, the log's band and mode, the main buttons and every
    // panel label.
    link.RigChanged(1, state);
    const TRigCtrl& rig = session.RigCtrl;
    EXPECT_TRUE(rig.Rig1Online);
    EXPECT_EQ(rig.Rig1Freq, 3'725'000);
    EXPECT_EQ(rig.Rig1BandText, "80");
    EXPECT_EQ(rig.Rig1ModeText, "LSB");
    EXPECT_EQ(L().Band, "80");
    // In MT, LSB from the radio is logged as PH.
    EXPECT_EQ(L().Mode, "PH");
    EXPECT_EQ(view.buttons[Button::btnQRG], "3.725.00");
    EXPECT_EQ(view.buttons[Button::btnBand], "80");
    EXPECT_EQ(view.buttons[Button::btnMode], "PH");
    EXPECT_EQ(panel.At(1, RigLabel::Freq), "3.725.00");
    EXPECT_EQ(panel.At(1, RigLabel::TxFrq), "3.726.00");
    EXPECT_EQ(panel.At(1, RigLabel::Rit), "120");
    EXPECT_EQ(panel.At(1, RigLabel::Mode), "LSB");
    EXPECT_EQ(panel.At(1, RigLabel::Modell), "Hamlib Dummy");
    EXPECT_EQ(panel.At(1, RigLabel::Status), "On-line");

    // Between the bands, and below 100 kHz.
    link.RigChanged(1, Online(7'300'000, "CW"));
    EXPECT_EQ(L().Band, "---");
    EXPECT_EQ(L().Mode, "CW");
    link.RigChanged(1, Online(50'000, "CW"));
    EXPECT_EQ(L().Band, "");

    // Offline: the values give way to "__", the status says why.
    link.RigChanged(1, {false, "Inget svar inom 1 s", "", 0, 0, 0, ""});
    EXPECT_FALSE(rig.Rig1Online);
    for (RigLabel label :
         {RigLabel::Freq, RigLabel::TxFrq, RigLabel::Mode, RigLabel::Modell, RigLabel::Rit})
        EXPECT_EQ(panel.At(1, label), "__");
    // Radio 1 offline shows the reason in its status label.
    EXPECT_EQ(panel.At(1, RigLabel::Status), "Inget svar inom 1 s");
}

// The logger's mode from the radio's, by contest; CW wins everywhere.
TEST_F(RigLinkTest, ModeFromTheRadioFollowsTheContest) {
    const struct {
        void (TContestCommands::*contest)();
        const char* token;
        const char* mode;
    } cases[] = {
        {&TContestCommands::SSAMT1Click, "USB", "PH"},
        {&TContestCommands::NRAU1Click, "USB", "USB"},
        {&TContestCommands::ScandinavianActivity1Click, "LSB", "PH"},
        {&TContestCommands::ScandinavianActivity1Click, "AM", "AM"},
        {&TContestCommands::NAC1441Click, "USB", "SSB"},
        {&TContestCommands::NAC1441Click, "PKTUSB", "DIG"},
        {&TContestCommands::NAC1441Click, "FM", "FM"},
        {&TContestCommands::NAC1441Click, "CW", "CW"},
        {&TContestCommands::SSAJULTEST1Click, "CWR", "CW"},
    };
    // The frequency lies on a band the contest uses: 144.3 MHz for NAC, 7.05 MHz otherwise. The
    // cases show that NRAU keeps USB, MT and the Scandinavian contest fold sidebands into PH, NAC
    // maps the packet mode to DIG, and CWR counts as CW.
    for (const auto& c : cases) {
        (contests.*c.contest)();
        link.RigChanged(1, Online(session.Logg.IsNac ? 144'300'000 : 7'050'000, c.token));
        EXPECT_EQ(L().Mode, c.mode) << c.token;
        EXPECT_EQ(view.buttons[Button::btnMode], c.mode) << c.token;
    }
}

// A second radio is shown on the panel only: the logger keeps radio 1's band and mode.
TEST_F(RigLinkTest, RadioTwoNeverChangesBandOrMode) {
    contests.SSAMT1Click();
    link.RigChanged(1, Online(7'025'000, "CW"));
    // With RIT -250 Hz, radio 2's TX label is 3700000 - 250 = 3699750 Hz, shown as 3.699.75.
    link.RigChanged(2, Online(3'700'000, "LSB", -250));
    EXPECT_EQ(L().Band, "40");
    EXPECT_EQ(L().Mode, "CW");
    EXPECT_EQ(view.buttons[Button::btnQRG], "7.025.00");
    const TRigCtrl& rig = session.RigCtrl;
    EXPECT_TRUE(rig.Rig2Online);
    EXPECT_EQ(rig.Rig2Freq, 3'700'000);
    EXPECT_EQ(rig.Rig2BandText, "80");
    EXPECT_EQ(rig.Rig2ModeText, "LSB");
    EXPECT_EQ(panel.At(2, RigLabel::TxFrq), "3.699.75"); // receive plus RIT
    EXPECT_EQ(panel.At(2, RigLabel::Rit), "-0.25");

    // Radio 2 going offline sets even its status label to "__", unlike radio 1, and leaves radio 1
    // online.
    link.RigChanged(2, {false, "Ingen anslutning", "", 0, 0, 0, ""});
    EXPECT_FALSE(rig.Rig2Online);
    EXPECT_EQ(panel.At(2, RigLabel::Status), "__");
    EXPECT_TRUE(rig.Rig1Online);
}

// While a log is written by hand the radios are let go; afterwards they are reached again,
// unless radio control was switched off meanwhile.
TEST(RigLinkConnections, DroppedDuringManualEntry) {
    TestSession t;
    RecordingRigPanel panel;
    // Counts radios made: each full connect makes two.
    int connections = 0;
    TRigLink link{{t.session.Logg, t.session.RigCtrl, t.session.ContestKind, t.session.Station},
                  panel,
                  t.view,
                  t.bandMode,
                  [&connections](int, TRigctldRadio::Changed changed) {
                      ++connections;
                      // Port 1 on the loopback: nobody answers, the radio stays offline.
                      return std::make_unique<TRigctldRadio>(TRigAddress{"127.0.0.1", 1},
                                                             std::chrono::milliseconds(250),
                                                             std::move(changed));
                  },
                  [](std::function<void()>) {}};
    // Creating control connects both radios.
    link.CreateRigControl();
    EXPECT_EQ(connections, 2);
    EXPECT_TRUE(t.session.RigCtrl.RigCtrlOn);
    // Leaving manual entry while already connected makes no new connection.
    link.FollowManualEntry(false);
    EXPECT_EQ(connections, 2) << "connected already";
    // Marked online so the drop shows: entering manual entry must clear it.
    t.session.RigCtrl.Rig1Online = true;
    link.FollowManualEntry(true);
    EXPECT_FALSE(link.Rig1Online());
    // A second enter does nothing more.
    link.FollowManualEntry(true);
    EXPECT_EQ(connections, 2);
    // Leaving manual entry reconnects both, four connections in all.
    link.FollowManualEntry(false);
    EXPECT_EQ(connections, 4);
    link.DisableRigControl();
    link.FollowManualEntry(false);
    EXPECT_EQ(connections, 4) << "radio control is off";
}

// A state a radio posted just before the link let it go changes nothing; the radios
// reached anew are followed again.
TEST(RigLinkConnections, StatesOfDroppedRadiosAreIgnored) {
    TestSession t;
    RecordingRigPanel panel;
    // Each radio's callback in creation order: 0 and 1 from the first connect, 2 and 3 from the
    // second, with even indices belonging to radio 1.
    std::vector<TRigctldRadio::Changed> told;
    std::vector<std::function<void()>> posted;
    TRigLink link{{t.session.Logg, t.session.RigCtrl, t.session.ContestKind, t.session.Station},
                  panel,
                  t.view,
                  t.bandMode,
                  [&told](int, TRigctldRadio::Changed changed) {
                      told.push_back(std::move(changed));
                      return nullptr;
                  },
                  [&posted](std::function<void()> call) { posted.push_back(std::move(call)); }};
    const TRigState online{true, "On-line", "Hamlib Dummy", 3'525'000, 3'525'000, 0, "CW"};
    const std::string band = t.session.Logg.Band;
    link.CreateRigControl();
    // Radio 1's state is posted but stays queued.
    told[0](online);
    // Disconnecting before the queued call runs means it must be ignored when it does run: radio 1
    // stays offline and the band keeps its earlier value.
    link.Disconnect();
    for (const auto& call : posted)
        call();
    EXPECT_FALSE(t.session.RigCtrl.Rig1Online);
    EXPECT_EQ(t.session.Logg.Band, band);

    posted.clear();
    link.CreateRigControl();
    // The new radio 1 is followed: its 3525000 Hz gives band 80.
    told[2](online);
    for (const auto& call : posted)
        call();
    EXPECT_TRUE(t.session.RigCtrl.Rig1Online);
    EXPECT_EQ(t.session.Logg.Band, "80");
}

TEST_F(RigLinkTest, RadioControlSwitchedOff) {
    link.RigChanged(1, Online(7'025'000, "CW"));
    // Disabling control clears radio 1's online flag and puts "No RigCtrl" on the QRG button.
    link.DisableRigControl();
    EXPECT_FALSE(session.RigCtrl.RigCtrlOn);
    EXPECT_FALSE(link.Rig1Online());
    EXPECT_EQ(view.buttons[Button::btnQRG], "No RigCtrl");
    // Without radio control the radio's mode is not the logger's.
    session.Logg.Mode = "CW";
    link.SetModeFromRig("USB");
    EXPECT_EQ(L().Mode, "CW");
}

} // namespace
} // namespace tarvo::test
