#include "cw/CwKeys.h"

#include "cw/RecordingKeyLines.h"
#include "session/TSession.h"
#include "support/FakeAutoCqView.h"
#include "support/FakeMainView.h"
#include "support/FakePropertyView.h"
#include "support/ScriptedDialogs.h"
#include "support/TestMorseClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace tarvo::test {
namespace {

struct SilentTone final : SideTone {
    void Start(int) override {}
    void Stop() override {}
};

struct FakeCwKeysView final : CwKeysView {
    std::map<Lamp, int> lamps;
    std::string focused = "edCall";
    bool editing = false;
    bool memories = false;
    int speedWindows = 0;
    void setLampColor(Lamp lamp, int color) override { lamps[lamp] = color; }
    std::string focusedControl() const override { return focused; }
    bool logGridEditing() const override { return editing; }
    void setMemoriesVisible(bool on) override { memories = on; }
    bool memoriesVisible() const override { return memories; }
    void showSpeedWindow() override { ++speedWindows; }
    bool keyerOff = false;
    void setKeyerOff(bool off) override { keyerOff = off; }
};

// The CW keys over a real keyer that keys a recorder: in no time, or stepped by the test
// so that it can act while a text is being keyed. COM7 is a port that cannot be opened.
struct CwKeysRig {
    explicit CwKeysRig(bool stepped = false) : clock(stepped) {
        L.LogOpen = true;
        session.Station.edOwnCall = "SM5ABC";
        dm.CreateLogTable();
        morse.Events.OnCharSent = [this](const std::string& text, int) {
            std::lock_guard lock(mutex);
            sent = text;
        };
        settings.texts["ComboBox1"] = "COM1";
        settings.checks["CheckBox2"] = true;
    }
    ~CwKeysRig() {
        morse.StopMorse();
        clock.RunFree();
    }

    bool WaitReady() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!morse.Ready() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return morse.Ready();
    }
    // What the keyer has sent of its last text, once it is done.
    std::string Sent() {
        WaitReady();
        std::lock_guard lock(mutex);
        return sent;
    }
    bool Keyed() const {
        for (const TLineChange& c : lines.Changes())
            if (c.Line == "DTR" && c.Value == 1)
                return true;
        return false;
    }

    TSession session;
    TLogg& L = session.Logg;
    TDM1 dm;
    FakeMainView main;
    FakeCwKeysView view;
    FakePropertyView settings;
    ScriptedDialogs dialogs;
    TestMorseClock clock;
    RecordingKeyLines lines{clock, {"COM7"}};
    SilentTone tone;
    TMorse morse{{lines, tone, clock, dialogs, {}}};
    TCwMessages messages{session.Station, session.Master, dm, main};
    FakeAutoCqView autoCqView;
    std::vector<int> executed;
    TAutoCq autoCq{autoCqView, [this](int n) {
                       executed.push_back(n);
                       keys.actF(n);
                   }};
    TCwKeys keys{{session.Logg, session.Station, session.Display, main, view, settings, morse,
                  messages, autoCq, dialogs}};
    std::mutex mutex;
    std::string sent;
};

struct CwKeysFixture : ::testing::Test, CwKeysRig {};

TEST_F(CwKeysFixture, FunctionKeysSendTheirMessageAfterALeadingSpace) {
    keys.actF(1);
    EXPECT_TRUE(L.Transmitting);
    EXPECT_EQ(Sent(), "  SM5ABC SM5ABC TEST");

    session.Station.Mem[10] = "qrl? %o";
    keys.actF(11);
    EXPECT_EQ(Sent(), " QRL?  SM5ABC");
}

TEST_F(CwKeysFixture, NothingIsSentWithCwOffOrCtrlKeysInPhone) {
    struct Case {
        bool cwOn;
        std::string mode;
        int key;
    };
    for (const Case& c : {Case{false, "CW", 1}, Case{false, "CW", 11}, Case{true, "PH", 11}}) {
        L.CwOn = c.cwOn;
        L.Mode = c.mode;
        L.Transmitting = false;
        keys.actF(c.key);
        EXPECT_FALSE(L.Transmitting) << c.key << " " << c.mode;
        EXPECT_EQ(Sent(), "") << c.key << " " << c.mode;
    }
}

TEST_F(CwKeysFixture, EscStopsOrOnlyMovesTheFocusByWhereTheFocusIs) {
    struct Case {
        std::string focused;
        bool entryEnabled;
        bool stops;
        bool toCall;
    };
    const Case cases[] = {
        {"edNumRe", true, false, true},   {"edMsgRe", true, false, true},
        {"WkdMemo40", true, false, true}, {"MasterLV", true, false, true},
        {"edRstRe", true, false, true},   {"ClusGrid", true, false, true},
        {"edCall", true, true, true},     {"edNumSe", true, true, true},
        {"DupeGrid", true, true, true},   {"DupeGrid", false, true, false},
        {"edRSTSe", true, true, false},   {"RxDBGrid1", false, true, true},
    };
    for (const Case& c : cases) {
        view.focused = c.focused;
        main.panelEnabled[Panel::pnlEntry] = c.entryEnabled;
        main.focus.reset();
        L.Transmitting = true;
        view.lamps.clear();
        keys.actEscCW();
        EXPECT_EQ(L.Transmitting, !c.stops) << c.focused;
        EXPECT_EQ(view.lamps.count(Lamp::Shape1) == 1, c.stops) << c.focused;
        EXPECT_EQ(main.focus == Field::edCall, c.toCall) << c.focused;
    }
}

TEST_F(CwKeysFixture, EscDoesNothingWhileTheLogGridEditsAndStopsNothingWithoutALog) {
    L.Transmitting = true;
    view.editing = true;
    keys.actEscCW();
    EXPECT_TRUE(L.Transmitting);

    view.editing = false;
    L.LogOpen = false;
    keys.actEscCW();
    EXPECT_TRUE(L.Transmitting);
}

TEST_F(CwKeysFixture, TheMessageKeyStopsARunningAutoCqBeforeItSends) {
    autoCq.actAutoCqF(4);
    EXPECT_EQ(executed, std::vector<int>{5});
    EXPECT_TRUE(autoCq.On());
    EXPECT_EQ(Sent(), " LOC    K");

    keys.MorseReady();
    EXPECT_TRUE(autoCqView.timer);
    for (int tick = 0; tick < 3; ++tick)
        autoCq.AutoCQTimerTimer();
    EXPECT_TRUE(autoCq.Counting());

    keys.actF(2);
    EXPECT_FALSE(autoCq.On());
    EXPECT_FALSE(autoCqView.timer);
    EXPECT_EQ(Sent(), " CQ TEST  SM5ABC SM5ABC TEST");
}

TEST_F(CwKeysFixture, SpeedKeysStepBySettingAndNeverGoBelowTen) {
    session.Station.SpinEdCWSteg = 5;
    struct Case {
        int from;
        bool up;
        std::string focused;
        bool cwOn;
        int to;
        bool handled;
    };
    const Case cases[] = {
        {100, true, "edCall", true, 105, true},     {100, false, "edCall", true, 95, true},
        {12, false, "edCall", true, 10, true},      {10, false, "edCall", true, 10, true},
        {100, true, "RxDBGrid1", true, 100, false}, {100, true, "RxRichEdit1", true, 100, false},
        {100, true, "edCall", false, 100, true},
    };
    for (const Case& c : cases) {
        morse.SetSpeed(c.from);
        view.focused = c.focused;
        L.CwOn = c.cwOn;
        EXPECT_EQ(c.up ? keys.actSpeedPlus() : keys.actSpeedMinus(), c.handled);
        EXPECT_EQ(morse.Speed(), c.to) << c.from << " " << c.focused;
        if (c.to != c.from) {
            EXPECT_EQ(main.buttons[Button::btnCWSpeed], "Speed: " + std::to_string(c.to));
            EXPECT_EQ(session.Station.CWSpeed, c.to);
        }
    }
}

TEST_F(CwKeysFixture, SwitchingCwOffAndOnAsksAndFollowsTheAnswer) {
    struct Step {
        DlgResult answer;
        std::string question;
        bool cwOn;
        std::string caption;
    };
    const Step steps[] = {
        {DlgResult::No, "Vill du Stänga AV CW", true, ""},
        {DlgResult::Yes, "Vill du Stänga AV CW", false, "Slå på CW"},
        {DlgResult::No, "Vill du Slå PÅ CW", false, "Slå på CW"},
        {DlgResult::Yes, "Vill du Slå PÅ CW", true, "Stäng av CW"},
    };
    for (const Step& s : steps) {
        dialogs.answers.push_back(s.answer);
        keys.CW1Click();
        EXPECT_EQ(dialogs.asked.back().text, s.question);
        EXPECT_EQ(L.CwOn, s.cwOn);
        EXPECT_EQ(main.menus[MenuItem::CW1].caption, s.caption);
        if (s.answer == DlgResult::Yes) {
            EXPECT_EQ(main.actionLists[ActionList::FunctionKeys], s.cwOn);
        }
    }
}

TEST_F(CwKeysFixture, TheFirstKeyInTheCallFieldMakesTheMessageKeysActive) {
    L.CwOn = false;
    keys.edCallKeyPress();
    EXPECT_EQ(main.actionLists.count(ActionList::FunctionKeys), 0u);

    TCwKeys fresh{{session.Logg, session.Station, session.Display, main, view, settings, morse,
                   messages, autoCq, dialogs}};
    L.CwOn = true;
    fresh.edCallKeyPress();
    EXPECT_TRUE(main.actionLists[ActionList::FunctionKeys]);
    main.actionLists[ActionList::FunctionKeys] = false;
    fresh.edCallKeyPress(); // only the first
    EXPECT_FALSE(main.actionLists[ActionList::FunctionKeys]);
}

TEST_F(CwKeysFixture, StatusButtonsToggleTheKeyerAndTheSettingsBoxes) {
    keys.btnPTTClick();
    EXPECT_TRUE(morse.PTT_Enabled());
    EXPECT_TRUE(settings.checks["CheckBox4"]);
    EXPECT_EQ(main.buttons[Button::btnPTT], "PTT : På");
    keys.btnPTTClick();
    EXPECT_EQ(main.buttons[Button::btnPTT], "PTT : Av");

    keys.btnCWToneClick();
    EXPECT_FALSE(morse.SToneEnabled());
    EXPECT_FALSE(settings.checks["CheckBox1"]);
    EXPECT_EQ(main.buttons[Button::btnCWTone], "CW Tone: Av");
}

TEST_F(CwKeysFixture, KeyerEventsPaintTheLampsAndFollowTransmitting) {
    keys.PTTStart();
    EXPECT_EQ(view.lamps[Lamp::Shape1], LampRed);
    EXPECT_TRUE(L.Transmitting);
    keys.KeyDown();
    EXPECT_EQ(view.lamps[Lamp::Shape2], LampRed);
    keys.KeyUp();
    EXPECT_EQ(view.lamps[Lamp::Shape2], LampGreen);
    keys.PTTReady();
    EXPECT_EQ(view.lamps[Lamp::Shape1], LampGreen);
    EXPECT_FALSE(L.Transmitting);
}

TEST_F(CwKeysFixture, PortSetUpChoosesTheKeyLineAndClearsTheLines) {
    struct Case {
        std::string port;
        TKey key;
        bool serialOpen;
    };
    for (const Case& c : {Case{"COM3", TKey::DTR, true}, Case{"LPT", TKey::LPT, true}}) {
        settings.texts["ComboBox1"] = c.port;
        lines.Clear();
        keys.SetUpPort();
        EXPECT_EQ(morse.ComPort(), c.port);
        EXPECT_EQ(morse.Key(), c.key);
        EXPECT_TRUE(morse.KeyingEnabled());
        const std::vector<TLineChange> cleared = {
            {0, "DTR", 0}, {0, "RTS", 0}, {0, "RTS", 0}, {0, "DTR", 0}};
        EXPECT_EQ(lines.Changes(), cleared) << c.port;
    }

    // Switched off, the set-up opens nothing and says nothing; the first send says it.
    settings.checks["CheckBox2"] = false;
    dialogs.asked.clear();
    lines.Clear();
    keys.SetUpPort();
    EXPECT_FALSE(morse.Enabled());
    EXPECT_FALSE(morse.KeyingEnabled());
    EXPECT_TRUE(view.keyerOff);
    EXPECT_TRUE(lines.Changes().empty());
    EXPECT_TRUE(dialogs.asked.empty());
    keys.actF(1);
    keys.SendCw("%C");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked.back().text, "Morse is not enabled !");
}

// "Påslagen" from every state of the keyer: ticked, the keyer keys through its port
// (opened when it was closed); unticked, it stops, lets the port go and says once that it
// is off. Neither says anything when it is switched.
TEST(CwKeys, KeyingOnAndOffFromEveryKeyerState) {
    enum class State { Idle, Sending, PortClosed, Off };
    const std::pair<State, const char*> states[] = {{State::Idle, "idle"},
                                                    {State::Sending, "sending"},
                                                    {State::PortClosed, "port closed"},
                                                    {State::Off, "off"}};
    for (const auto& [state, name] : states) {
        for (const bool tick : {true, false}) {
            const std::string label = std::string(name) + (tick ? " ticked" : " unticked");
            CwKeysRig k(true);
            k.session.Display.SettingsApplied = true;
            k.settings.texts["ComboBox1"] = state == State::PortClosed ? "COM7" : "COM1";
            k.settings.checks["CheckBox2"] = state != State::Off;
            k.keys.SetUpPort();
            if (state == State::Sending) {
                k.keys.actF(2);
                ASSERT_TRUE(k.clock.WaitForSleeper()) << label;
            }

            k.settings.checks["CheckBox2"] = tick;
            k.keys.KeyerControlChange("CheckBox2");
            EXPECT_EQ(k.morse.Enabled(), tick) << label;
            EXPECT_EQ(k.morse.KeyingEnabled(), tick) << label;
            EXPECT_EQ(k.view.keyerOff, !tick) << label;
            const bool open = tick && state != State::PortClosed;
            EXPECT_EQ(k.morse.PortOpen(), open) << label;
            EXPECT_EQ(k.lines.SerialOpen(), open) << label;
            EXPECT_TRUE(k.dialogs.asked.empty()) << label;
            if (state == State::Sending)
                EXPECT_FALSE(k.morse.Ready()) << label; // a stop ends it after the element

            k.clock.RunFree();
            ASSERT_TRUE(k.WaitReady()) << label;
            k.lines.Clear();
            k.keys.actF(1);
            ASSERT_TRUE(k.WaitReady()) << label;
            k.keys.actF(1);
            ASSERT_TRUE(k.WaitReady()) << label;
            EXPECT_EQ(k.Keyed(), open) << label;
            if (tick) {
                EXPECT_TRUE(k.dialogs.asked.empty()) << label;
            } else {
                ASSERT_EQ(k.dialogs.asked.size(), 1u) << label;
                EXPECT_EQ(k.dialogs.asked[0].text, "Morse is not enabled !");
            }
        }
    }
}

TEST_F(CwKeysFixture, SettingsControlsReachTheKeyerAtOnce) {
    settings.texts["ComboBox3"] = "3,20";
    settings.texts["ComboBox5"] = "0,90";
    settings.texts["ComboBox4"] = "2,50";
    settings.values["TrackBar2"] = 800;
    settings.values["SpinEdit2"] = 6;
    settings.texts["edLptBaseAddress"] = "632";
    for (std::string_view c :
         {"ComboBox3", "ComboBox5", "ComboBox4", "TrackBar2", "SpinEdit2", "edLptBaseAddress"})
        keys.KeyerControlChange(c);
    EXPECT_DOUBLE_EQ(morse.Weight(), 3.2);
    EXPECT_DOUBLE_EQ(morse.BitPause(), 1.0); // 0,90 is out of the keyer's range
    EXPECT_DOUBLE_EQ(morse.CharPause(), 2.5);
    EXPECT_EQ(morse.SToneFreq(), 800);
    EXPECT_EQ(morse.WordPause(), 6);
    EXPECT_EQ(morse.LPTBaseAddress(), 632);

    settings.texts["ComboBox1"] = "LPT";
    keys.KeyerControlChange("ComboBox1");
    EXPECT_EQ(morse.Key(), TKey::LPT);
    settings.texts["ComboBox1"] = "COM2";
    keys.KeyerControlChange("ComboBox1");
    EXPECT_EQ(morse.Key(), TKey::DTR);

    settings.texts["Edit1"] = "  test %o ";
    keys.KeyerControlChange("Button1");
    EXPECT_EQ(Sent(), "TEST  SM5ABC");
}

TEST_F(CwKeysFixture, TheEntryLineSendsItsMessageWithoutALeadingSpace) {
    main.setText(Field::edCall, "SM7XYZ");
    main.setText(Field::edRSTSe, "599");
    keys.SendCw("%C %R");
    EXPECT_EQ(Sent(), " SM7XYZ 5NN");
}

} // namespace
} // namespace tarvo::test
