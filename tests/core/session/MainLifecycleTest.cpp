/*
 * Tests the main window's lifecycle through SessionFixture. It covers the start-up defaults, the
 * one-shot settings timer and the status timer that keeps the UTC label, menus, buttons and
 * captions in step with the session. It also covers suspending and restoring actions, the CW menu
 * caption, the shutdown question and the view commands. Most tests change session fields directly
 * and then run a timer handler or command, checking only what the view shows afterwards.
 */
#include "SessionFixture.h"

#include <cstdlib>
#include <fstream>

namespace tarvo::test {
namespace {

// The CW report fields hold "599" and no contest menu item is checked until a contest is picked.
// Both the status and settings timers are already running.
TEST_F(SessionFixture, StartsAsMtWithTheSessionDefaults) {
    EXPECT_EQ(session.ContestKind, ckMT);
    EXPECT_TRUE(L().IsMT);
    EXPECT_FALSE(L().IsNac || L().IsJultest || L().LogOpen || L().VoiceKeyerOn);
    EXPECT_TRUE(L().CwOn && L().RealTimeClock);
    EXPECT_EQ(L().ContestName, "MT");
    EXPECT_EQ(L().Mode, "CW");
    EXPECT_EQ(L().Band, "40");
    EXPECT_EQ(L().PropMode, "TR");
    EXPECT_EQ(L().DefRstRe, "599");
    // The report fields are filled before any contest or mode is chosen.
    EXPECT_EQ(view.text(Field::edRstRe), "599");
    EXPECT_EQ(view.text(Field::edRSTSe), "599");
    EXPECT_EQ(L().VersionText, "Ver 0.981 - 12 Januari 2008");
    EXPECT_EQ(view.buttons[Button::btnDate], "2026-12-12");
    EXPECT_TRUE(MenuEnabled(MenuItem::Cabrillo2));
    EXPECT_FALSE(MenuEnabled(MenuItem::EDI1));
    for (MenuItem m : ContestItems)
        EXPECT_FALSE(Checked(m));
    EXPECT_TRUE(view.timerRunning(Timer::Status));
    EXPECT_TRUE(view.timerRunning(Timer::SetValue));
    EXPECT_EQ(view.TabChain(), (std::vector<Field>{Field::edCall, Field::edNumRe, Field::edMsgRe}));
}

// A temporary directory holding an executable "tarvo-telnet" script is put first on PATH. Mitten1
// is checked beforehand, so applying the settings must place the entry line at the top.
TEST_F(SessionFixture, SettingsTimerRunsOnceAndAppliesTheStation) {
    // The companion is found on the PATH when it is not beside the executable.
    const std::filesystem::path bin = std::filesystem::path(::testing::TempDir()) / "companion";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "tarvo-telnet") << "#!/bin/sh\n";
    std::filesystem::permissions(bin / "tarvo-telnet", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    view.setMenuChecked(MenuItem::Mitten1, true);

    life.SetValueTimerTimer();

    // The settings timer stops itself after one run. Calling the handler again below happens
    // directly, not through the timer.
    EXPECT_FALSE(view.timerRunning(Timer::SetValue));
    EXPECT_EQ(L().OwnCall, "SM5XYZ");
    EXPECT_EQ(view.text(Field::edMsgSe), "JO89WK");
    EXPECT_TRUE(session.Display.SettingsApplied);
    EXPECT_TRUE(MenuEnabled(MenuItem::Cluster1));
    EXPECT_TRUE(view.entryAtTop);

    // Not executable is not installed.
    std::filesystem::permissions(bin / "tarvo-telnet", std::filesystem::perms::owner_read);
    contests.NRAU1Click();
    life.SetValueTimerTimer();
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(view.text(Field::edMsgSe), "AB");
    EXPECT_FALSE(MenuEnabled(MenuItem::Cluster1));
}

// Each tick copies the clock into the UTC label. The label freezes while the clock is stopped, and
// also while manual entry is on even with the clock running.
TEST_F(SessionFixture, StatusTimerFollowsTheClockUnlessItIsStopped) {
    life.UpdateStatusBarTimer();
    EXPECT_EQ(view.text(Field::lblUTC), "14:05:09");
    EXPECT_EQ(L().LogDate, "2026-12-12");
    EXPECT_EQ(view.statusPanels[1], "MT");
    EXPECT_EQ(view.labels[Label::edCs], "SM5XYZ");

    clock.now += std::chrono::seconds(1);
    life.UpdateStatusBarTimer();
    EXPECT_EQ(view.text(Field::lblUTC), "14:05:10");

    session.Logg.RealTimeClock = false;
    clock.now += std::chrono::minutes(3);
    life.UpdateStatusBarTimer();
    EXPECT_EQ(view.text(Field::lblUTC), "14:05:10");

    session.Logg.RealTimeClock = true;
    session.Logg.ManualEntry = true;
    life.UpdateStatusBarTimer();
    EXPECT_EQ(view.text(Field::lblUTC), "14:05:10");
}

// With the log closed, the print and map menus and the entry panel stay disabled. Opening it under
// SAC with a stopped clock enables them, and the date button shows LogDate instead of the clock's
// date.
TEST_F(SessionFixture, StatusTimerRefreshesMenusAndButtonsForTheLog) {
    life.UpdateStatusBarTimer();
    EXPECT_FALSE(MenuEnabled(MenuItem::Utskrift));
    EXPECT_FALSE(MenuEnabled(MenuItem::Markerapkartan1));
    EXPECT_FALSE(view.panelEnabled[Panel::pnlEntry]);

    session.Logg.LogOpen = true;
    session.Logg.RealTimeClock = false;
    session.Logg.LogDate = "2026-11-01";
    contests.ScandinavianActivity1Click();
    life.UpdateStatusBarTimer();
    EXPECT_TRUE(MenuEnabled(MenuItem::Utskrift));
    EXPECT_TRUE(MenuEnabled(MenuItem::OmrakningSAC));
    EXPECT_TRUE(MenuEnabled(MenuItem::RaknaRate));
    EXPECT_FALSE(session.Display.GridHints);
    EXPECT_EQ(view.buttons[Button::btnQRG], "Band: 40m");
    EXPECT_EQ(view.buttons[Button::btnDate], "2026-11-01");
    EXPECT_TRUE(view.panelEnabled[Panel::pnlEntry]);
    EXPECT_EQ(view.statusPanels[1], "SAC");

    // Radio 1 online: its frequency on the QRG button; offline again: the band.
    session.RigCtrl.Rig1Online = true;
    // A rig frequency of 14,025,000 Hz is shown as "14.025.00". When the rig goes offline, the
    // button falls back to the band text.
    session.RigCtrl.Rig1Freq = 14'025'000;
    life.UpdateStatusBarTimer();
    EXPECT_EQ(view.buttons[Button::btnQRG], "14.025.00");
    session.RigCtrl.Rig1Online = false;
    life.UpdateStatusBarTimer();
    EXPECT_EQ(view.buttons[Button::btnQRG], "Band: 40m");
}

TEST_F(SessionFixture, GridCaptionFollowsTheContest) {
    // Pairs of member-function pointers and expected captions. Each command switches the contest,
    // and a status tick refreshes the grid label; SAC has no caption.
    const std::pair<void (TContestCommands::*)(), const char*> cases[] = {
        {&TContestCommands::SSAMT1Click, "Körda rutor i Sverige"},
        {&TContestCommands::NAC1441Click, "Körda rutor i Sverige"},
        {&TContestCommands::SSAJULTEST1Click, "God Jul & Gott Nytt År"},
        {&TContestCommands::ScandinavianActivity1Click, ""},
        {&TContestCommands::NRAU1Click, "NRAU-Baltic contest"},
    };
    for (const auto& [command, caption] : cases) {
        (contests.*command)();
        life.UpdateStatusBarTimer();
        EXPECT_EQ(view.labels[Label::sLabel13], caption);
    }
}

TEST_F(SessionFixture, ActionsAreSuspendedAndRestored) {
    life.DisableActions();
    EXPECT_FALSE(view.timerRunning(Timer::Status));
    EXPECT_FALSE(view.actionLists[ActionList::FunctionKeys]);
    EXPECT_FALSE(view.actionLists[ActionList::Other]);
    EXPECT_FALSE(view.panelEnabled[Panel::pnlEntry]);

    session.Logg.LogOpen = true;
    life.EnableActions();
    EXPECT_TRUE(view.timerRunning(Timer::Status));
    EXPECT_TRUE(view.actionLists[ActionList::FunctionKeys]);
    EXPECT_TRUE(view.actionLists[ActionList::Other]);
    EXPECT_TRUE(view.panelEnabled[Panel::pnlEntry]);

    // In phone with manual entry, the function keys stay off and the status timer stays stopped.
    // Turning the voice keyer on gives the function keys back even though manual entry is still
    // set.
    session.Logg.Mode = "PH";
    session.Logg.ManualEntry = true;
    life.EnableActions();
    EXPECT_FALSE(view.actionLists[ActionList::FunctionKeys]);
    EXPECT_FALSE(view.timerRunning(Timer::Status));
    // In phone the voice keyer has the keys.
    session.Logg.VoiceKeyerOn = true;
    life.EnableActions();
    EXPECT_TRUE(view.actionLists[ActionList::FunctionKeys]);
}

// The CW command names what it will do after whatever switched CW: its own question, a
// phone mode, the CW mode, a closed log.
TEST_F(SessionFixture, TheCwCommandsCaptionFollowsCwOn) {
    // The caption carries an "&" as the menu was built. With CwOn at its default the first
    // EnableActions keeps it, and later captions come without the "&".
    view.setMenuCaption(MenuItem::CW1, "&Stäng av CW");
    life.EnableActions();
    EXPECT_EQ(view.menus[MenuItem::CW1].caption, "&Stäng av CW"); // as the menu was built
    const std::pair<bool, const char*> steps[] = {
        {false, "Slå på CW"}, {true, "Stäng av CW"}, {true, "Stäng av CW"}, {false, "Slå på CW"}};
    // Each step sets CwOn and runs EnableActions, then flips CwOn and runs a status tick. For
    // {false, "Slå på CW"}, the flip to true must give "Stäng av CW". CwOn is then reset and
    // ticked so the next step starts from a matching caption.
    for (const auto& [on, caption] : steps) {
        session.Logg.CwOn = on;
        life.EnableActions();
        EXPECT_EQ(view.menus[MenuItem::CW1].caption, caption) << on;
        session.Logg.CwOn = !on;
        life.UpdateStatusBarTimer();
        EXPECT_EQ(view.menus[MenuItem::CW1].caption, on ? "Slå på CW" : "Stäng av CW") << on;
        session.Logg.CwOn = on;
        life.UpdateStatusBarTimer();
    }
}

TEST_F(SessionFixture, CancellingTheShutdownQuestionKeepsEverythingRunning) {
    dialogs.answers = {DlgResult::Cancel};
    EXPECT_FALSE(life.FormCloseQuery());
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Vill du stänga av programmet?");
    EXPECT_EQ(dialogs.asked[0].buttons, DlgButtons::OkCancel);
    EXPECT_TRUE(view.timerRunning(Timer::Status));

    dialogs.answers = {DlgResult::Ok};
    EXPECT_TRUE(life.FormCloseQuery());
    // Rate is started by hand so FormClose is shown stopping it along with the other three timers.
    view.setTimerRunning(Timer::Rate, true);
    life.FormClose();
    for (Timer t : {Timer::Status, Timer::Rate, Timer::AutoCQ, Timer::SetValue})
        EXPECT_FALSE(view.timerRunning(t));
}

TEST_F(SessionFixture, ViewCommandsToggleTheStatusPanelAndDockTheEntryLine) {
    life.VisaLoggstatuspanelClick();
    EXPECT_FALSE(PanelShown(Panel::pnlLogStatus));
    EXPECT_FALSE(Checked(MenuItem::VisaLoggstatuspanel));
    life.VisaLoggstatuspanelClick();
    EXPECT_TRUE(PanelShown(Panel::pnlLogStatus));

    // Mitten1 and Nere1 behave as a pair: checking one unchecks the other and moves the entry
    // line.
    life.Mitten1Click();
    EXPECT_TRUE(view.entryAtTop);
    EXPECT_TRUE(Checked(MenuItem::Mitten1));
    EXPECT_FALSE(Checked(MenuItem::Nere1));
    life.Nere1Click();
    EXPECT_FALSE(view.entryAtTop);
    EXPECT_TRUE(Checked(MenuItem::Nere1));

    // The exit command only requests one close. It does not run the shutdown question itself.
    life.Avsluta2Click();
    EXPECT_EQ(view.closeRequests, 1);
}

} // namespace
} // namespace tarvo::test
