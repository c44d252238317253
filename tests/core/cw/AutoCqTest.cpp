#include "cw/AutoCq.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo::test {
namespace {

struct RecordingAutoCqView final : AutoCqView {
    int barMax = -1;
    int barPosition = -1;
    int startColor = -1;
    int endColor = -1;
    std::string rptMin;
    std::string delayLabel;
    std::string delaySetting;
    bool enabled = false;
    bool timerRunning = false;
    int calls = 0;

    void setBarMax(int v) override { barMax = v, ++calls; }
    void setBarPosition(int v) override { barPosition = v, ++calls; }
    void setBarStartColor(int c) override { startColor = c, ++calls; }
    void setBarEndColor(int c) override { endColor = c, ++calls; }
    void setRptMin(std::string_view t) override { rptMin = t, ++calls; }
    void setDelayLabel(std::string_view t) override { delayLabel = t, ++calls; }
    void setControlsEnabled(bool e) override { enabled = e, ++calls; }
    void setTimerRunning(bool r) override { timerRunning = r, ++calls; }
    void showDelaySetting(std::string_view t) override { delaySetting = t, ++calls; }
};

// Auto-CQ wired as the main window wires it: the message keys run Esc first when the pause
// is counting or a message is being keyed (switching auto-CQ off), then send.
struct AutoCqRig {
    RecordingAutoCqView view;
    std::vector<int> executed;
    bool transmitting = false;
    TAutoCq cq{view, [this](int action) { MessageKey(action); }};

    explicit AutoCqRig(double delay = 2.5) { cq.StartUp(delay); }

    void MessageKey(int action) {
        if (cq.Counting() || transmitting)
            Esc();
        executed.push_back(action);
        transmitting = true;
    }
    void Esc() {
        cq.Off();
        cq.Reset();
        transmitting = false;
    }
    void MorseReady() {
        transmitting = false;
        cq.MessageEnded();
    }
    // Ticks from the end of a message until the next repeat is started; -1 if none within
    // `limit` ticks.
    int TicksToRepeat(int limit = 1000) {
        MorseReady();
        const std::size_t before = executed.size();
        for (int tick = 1; tick <= limit; ++tick) {
            cq.AutoCQTimerTimer();
            if (executed.size() > before)
                return tick;
        }
        return -1;
    }
};

TEST(AutoCq, EachAltKeyRepeatsItsMessage) {
    const struct {
        int key;
        int action;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        AutoCqRig rig;
        rig.cq.actAutoCqF(c.key);
        ASSERT_EQ(rig.executed, std::vector<int>{c.action});
        EXPECT_TRUE(rig.cq.On());
        EXPECT_TRUE(rig.view.enabled);
        EXPECT_EQ(rig.TicksToRepeat(), 25);
        EXPECT_EQ(rig.executed, (std::vector<int>{c.action, c.action}));
    }
}

TEST(AutoCq, AltF1KeepsTheSelectedMessage) {
    AutoCqRig rig;
    rig.cq.actAutoCqF(4);
    rig.MorseReady();
    rig.cq.actAutoCqF(1);
    EXPECT_EQ(rig.executed, (std::vector<int>{5, 5}));
    EXPECT_EQ(rig.cq.Tag(), 3);
}

TEST(AutoCq, RepeatStartsAtTheFirstTickThatReachesTheDelay) {
    const struct {
        double delay;
        int tick;
    } cases[] = {{2.5, 25}, {2.55, 26}, {1.0, 10}, {0.25, 3}, {0.1, 1}, {0.0, 1}, {-0.75, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        AutoCqRig rig(c.delay);
        rig.cq.actAutoCqF(2);
        EXPECT_EQ(rig.TicksToRepeat(), c.tick);
        EXPECT_FALSE(rig.cq.Counting());
        EXPECT_EQ(rig.cq.Ticks(), 0);
        // The next pause counts from zero again.
        EXPECT_EQ(rig.TicksToRepeat(), c.tick);
        EXPECT_EQ(rig.executed, (std::vector<int>{2, 2, 2}));
    }
}

TEST(AutoCq, DelayDrivenToZeroRestartsAtTheFirstTick) {
    AutoCqRig rig;
    rig.cq.actAutoCqF(1);
    for (int i = 0; i < 10; ++i)
        rig.cq.actDelayMinus();
    EXPECT_EQ(rig.cq.Delay(), 0.0);
    EXPECT_EQ(rig.view.barMax, 0);
    EXPECT_EQ(rig.view.delayLabel, "0,00");
    EXPECT_EQ(rig.TicksToRepeat(), 1);
    rig.cq.actDelayMinus();
    EXPECT_EQ(rig.TicksToRepeat(), 1);
}

TEST(AutoCq, CountdownShowsRemainingTimeAndBar) {
    AutoCqRig rig(2.55);
    EXPECT_EQ(rig.view.barMax, 26); // 25.5 rounds to even
    rig.cq.actAutoCqF(1);
    rig.MorseReady();
    EXPECT_EQ(rig.view.barPosition, 0);
    EXPECT_TRUE(rig.view.timerRunning);
    EXPECT_FALSE(rig.cq.Counting());

    rig.cq.AutoCQTimerTimer();
    EXPECT_TRUE(rig.cq.Counting());
    EXPECT_EQ(rig.view.endColor, AutoCqGreen);
    EXPECT_EQ(rig.view.rptMin, "2,4");
    EXPECT_EQ(rig.view.barPosition, 24); // 24.5 rounds to even

    for (int i = 2; i <= 15; ++i)
        rig.cq.AutoCQTimerTimer();
    EXPECT_EQ(rig.view.rptMin, "1,0");
    EXPECT_EQ(rig.view.barPosition, 10);
    EXPECT_EQ(rig.executed.size(), 1u);

    for (int i = 16; i <= 26; ++i)
        rig.cq.AutoCQTimerTimer();
    EXPECT_EQ(rig.executed.size(), 2u);
    EXPECT_EQ(rig.view.rptMin, "-0,1");
    EXPECT_EQ(rig.view.barPosition, 26);
    EXPECT_EQ(rig.view.endColor, AutoCqRed);
    EXPECT_FALSE(rig.view.timerRunning);
    EXPECT_TRUE(rig.view.enabled);
}

TEST(AutoCq, EscDuringCountdownStopsRepeatsAndSelectsF1Again) {
    AutoCqRig rig;
    rig.cq.actAutoCqF(4);
    rig.MorseReady();
    for (int i = 0; i < 12; ++i)
        rig.cq.AutoCQTimerTimer();
    ASSERT_TRUE(rig.cq.Counting());

    rig.Esc();
    EXPECT_FALSE(rig.cq.On());
    EXPECT_FALSE(rig.cq.Counting());
    EXPECT_EQ(rig.cq.Tag(), 0);
    EXPECT_FALSE(rig.view.timerRunning);
    EXPECT_FALSE(rig.view.enabled);
    EXPECT_EQ(rig.view.rptMin, "0");
    EXPECT_EQ(rig.view.barPosition, 25);
    EXPECT_EQ(rig.view.startColor, AutoCqRed);
    EXPECT_EQ(rig.view.endColor, AutoCqGreen);

    // A tick already queued and a late end of message start nothing.
    for (int i = 0; i < 40; ++i)
        rig.cq.AutoCQTimerTimer();
    rig.MorseReady();
    EXPECT_FALSE(rig.view.timerRunning);
    EXPECT_EQ(rig.executed, std::vector<int>{5});

    rig.cq.actAutoCqF(1);
    EXPECT_EQ(rig.TicksToRepeat(), 25);
    EXPECT_EQ(rig.executed, (std::vector<int>{5, 1, 1}));
}

TEST(AutoCq, OffAloneKeepsTheSelectedMessage) {
    AutoCqRig rig;
    rig.cq.actAutoCqF(10);
    rig.cq.Off();
    EXPECT_FALSE(rig.cq.On());
    EXPECT_FALSE(rig.view.enabled);
    rig.MorseReady();
    EXPECT_FALSE(rig.view.timerRunning);
    rig.cq.actAutoCqF(1);
    EXPECT_EQ(rig.executed, (std::vector<int>{11, 11}));
}

// Every command from every auto-CQ state; the fixture's message keys run Esc as the main
// window does.
TEST(AutoCq, CommandsFromEveryState) {
    enum class From { Off, Sending, Waiting, Counting };
    enum class Cmd { AltF1, AltF4, AltF10, End, Tick, Esc };
    const struct {
        From from;
        Cmd cmd;
        bool on, counting, timer;
        int tag;
        std::vector<int> executed; // by this command
    } cases[] = {
        {From::Off, Cmd::AltF1, true, false, false, 0, {1}},
        {From::Off, Cmd::AltF4, true, false, false, 3, {5}},
        {From::Off, Cmd::End, false, false, false, 0, {}},
        {From::Off, Cmd::Tick, false, false, false, 0, {}},
        {From::Off, Cmd::Esc, false, false, false, 0, {}},
        // A message still being keyed: Esc runs first, the new one goes once, no repeat.
        {From::Sending, Cmd::AltF1, false, false, false, 0, {5}},
        {From::Sending, Cmd::AltF10, false, false, false, 0, {11}},
        {From::Sending, Cmd::End, true, false, true, 3, {}},
        {From::Sending, Cmd::Tick, true, false, false, 3, {}},
        {From::Sending, Cmd::Esc, false, false, false, 0, {}},
        {From::Waiting, Cmd::AltF1, true, false, false, 3, {5}},
        {From::Waiting, Cmd::AltF10, true, false, false, 9, {11}},
        {From::Waiting, Cmd::Tick, true, true, true, 3, {}},
        {From::Waiting, Cmd::Esc, false, false, false, 0, {}},
        {From::Counting, Cmd::AltF1, false, false, false, 0, {5}},
        {From::Counting, Cmd::AltF10, false, false, false, 0, {11}},
        {From::Counting, Cmd::Tick, true, true, true, 3, {}},
        {From::Counting, Cmd::Esc, false, false, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << static_cast<int>(c.from) << " cmd " << static_cast<int>(c.cmd));
        AutoCqRig rig;
        if (c.from != From::Off)
            rig.cq.actAutoCqF(4);
        if (c.from == From::Waiting || c.from == From::Counting)
            rig.MorseReady();
        if (c.from == From::Counting) {
            for (int i = 0; i < 5; ++i)
                rig.cq.AutoCQTimerTimer();
        }
        rig.executed.clear();

        switch (c.cmd) {
        case Cmd::AltF1:
            rig.cq.actAutoCqF(1);
            break;
        case Cmd::AltF4:
            rig.cq.actAutoCqF(4);
            break;
        case Cmd::AltF10:
            rig.cq.actAutoCqF(10);
            break;
        case Cmd::End:
            rig.MorseReady();
            break;
        case Cmd::Tick:
            rig.cq.AutoCQTimerTimer();
            break;
        case Cmd::Esc:
            rig.Esc();
            break;
        }

        EXPECT_EQ(rig.cq.On(), c.on);
        EXPECT_EQ(rig.view.enabled, c.on);
        EXPECT_EQ(rig.cq.Counting(), c.counting);
        EXPECT_EQ(rig.view.timerRunning, c.timer);
        EXPECT_EQ(rig.cq.Tag(), c.tag);
        EXPECT_EQ(rig.executed, c.executed);
    }
}

TEST(AutoCq, AnEndReportedWhileASendStartsIsTheEarlierMessages) {
    RecordingAutoCqView view;
    TAutoCq* self = nullptr;
    TAutoCq cq(view, [&](int) { self->MessageEnded(); });
    self = &cq;
    cq.StartUp(2.5);
    cq.actAutoCqF(1);
    EXPECT_TRUE(cq.On());
    EXPECT_FALSE(view.timerRunning);
    cq.MessageEnded();
    EXPECT_TRUE(view.timerRunning);
}

TEST(AutoCq, DelayKeysActOnlyWhileOn) {
    AutoCqRig rig;
    const int callsBefore = rig.view.calls;
    rig.cq.actDelayPlus();
    rig.cq.actDelayMinus();
    EXPECT_EQ(rig.cq.Delay(), 2.5);
    EXPECT_EQ(rig.view.calls, callsBefore);

    rig.cq.actAutoCqF(1);
    rig.cq.actDelayPlus();
    EXPECT_EQ(rig.cq.Delay(), 2.75);
    EXPECT_EQ(rig.view.barMax, 28); // 27.5 rounds to even
    EXPECT_EQ(rig.view.delayLabel, "2,75");
    EXPECT_EQ(rig.view.delaySetting, "2,8");

    rig.cq.actDelayMinus();
    rig.cq.actDelayMinus();
    EXPECT_EQ(rig.cq.Delay(), 2.25);
    EXPECT_EQ(rig.view.barMax, 22); // 22.5 rounds to even
    EXPECT_EQ(rig.view.delayLabel, "2,25");
    EXPECT_EQ(rig.view.delaySetting, "2,25");
    EXPECT_EQ(rig.TicksToRepeat(), 23);
}

TEST(AutoCq, SettingsBoxAndStartUpSetTheDelay) {
    AutoCqRig rig(4.0);
    EXPECT_EQ(rig.view.barMax, 40);
    EXPECT_EQ(rig.view.barPosition, 40);
    EXPECT_EQ(rig.view.delayLabel, "4,00");
    EXPECT_EQ(rig.view.rptMin, "0");
    EXPECT_FALSE(rig.view.enabled);
    EXPECT_FALSE(rig.view.timerRunning);

    for (double refused : {0.0, -1.0}) {
        rig.cq.DelaySettingExit(refused);
        EXPECT_EQ(rig.cq.Delay(), 4.0);
    }
    rig.cq.DelaySettingExit(1.5);
    EXPECT_EQ(rig.cq.Delay(), 1.5);
    EXPECT_EQ(rig.view.delayLabel, "1,50");
    EXPECT_EQ(rig.view.barMax, 15);
    rig.cq.actAutoCqF(1);
    EXPECT_EQ(rig.TicksToRepeat(), 15);
}

} // namespace
} // namespace tarvo::test
