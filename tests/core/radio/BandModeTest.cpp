/*
 * Exercises TBandMode through the session fixture. SetMode writes the mode to the log state, the
 * mode button and both report fields, and SetBand steps through the bands of the contest chosen
 * beforehand, wrapping at either end.
 */
#include "SessionFixture.h"

namespace tarvo::test {
namespace {

TEST_F(SessionFixture, ModeSwitchSetsTheReportsOfTheMode) {
    bandMode.SetMode("PH");
    EXPECT_EQ(L().Mode, "PH");
    EXPECT_EQ(view.buttons[Button::btnMode], "PH");
    EXPECT_EQ(view.text(Field::edRstRe), "59");
    EXPECT_EQ(view.text(Field::edRSTSe), "59");
    EXPECT_TRUE(L().ModeIsPhone);
    EXPECT_FALSE(L().CwOn);

    // With a propagation mode set, the received report gains a suffix: "59" becomes "59A" for
    // "AUR".
    session.Logg.PropMode = "AUR";
    bandMode.SetMode("PH");
    EXPECT_EQ(view.text(Field::edRstRe), "59A");

    // For CW the sent report comes from the stored default, while the received one gets 599.
    session.Logg.DefRstSe = "579";
    bandMode.SetMode("CW");
    EXPECT_EQ(L().Mode, "CW");
    EXPECT_EQ(view.text(Field::edRSTSe), "579");
    EXPECT_EQ(view.text(Field::edRstRe), "599");
    EXPECT_TRUE(L().CwOn);
}

TEST_F(SessionFixture, PhoneInContestsWithoutAPhoneCodeKeepsCw) {
    // This contest has no phone code, so the switch is ignored and the mode stays CW, although
    // CwOn still reads false.
    contests.SSAJULTEST1Click();
    bandMode.SetMode("PH");
    EXPECT_EQ(L().Mode, "CW");
    EXPECT_FALSE(L().CwOn);
}

TEST_F(SessionFixture, BandStepsWrapWithinTheContestBands) {
    const struct {
        void (TContestCommands::*command)();
        int how;
        std::vector<std::string> bands;
    } cases[] = {
        {&TContestCommands::SSAMT1Click, 1, {"80", "40", "80"}},
        {&TContestCommands::SSAMT1Click, 0, {"80", "40", "80"}},
        {&TContestCommands::ScandinavianActivity1Click, 1, {"20", "15", "10", "80", "40"}},
        {&TContestCommands::ScandinavianActivity1Click, 0, {"80", "10", "15"}},
    };
    for (const auto& c : cases) {
        (contests.*c.command)();
        bandMode.SetBand(1, 9); // start on 40
        for (const std::string& band : c.bands) {
            // In the Scandinavian contest how 1 steps 40 → 20 → 15 → 10 and wraps to 80, while how
            // 0 steps 40 → 80 and wraps to 10; with only 80 and 40 in MT, both directions
            // alternate.
            bandMode.SetBand(0, c.how);
            EXPECT_EQ(L().Band, band);
        }
    }
}

} // namespace
} // namespace tarvo::test
