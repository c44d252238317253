#include "SessionFixture.h"

#include <optional>

namespace tarvo::test {
namespace {

struct ByNameRow {
    const char* name;
    ContestKindCode kind;
    const char* mode;
    std::optional<MenuItem> commandRun; // the ticked item shows which command ran
    const char* contestName;
};

const ByNameRow ByNameRows[] = {
    {"MT", ckMT, "CW", MenuItem::SSAMT1, "MT"},
    {"MT SSB", ckMT, "PH", MenuItem::SSAMT1, "MT"},
    {"MT CW", ckMT, "CW", MenuItem::SSAMT1, "MT"},
    {"NAC28MHz", ckNAC, "CW", std::nullopt, "MT"},
    {"NAC28MHz SSB", ckNAC, "SSB", MenuItem::SSB1, "NAC28MHz SSB"},
    {"NAC28MHz Digi", ckNAC, "DIG", MenuItem::Digi1, "NAC28MHz Digi"},
    {"NAC432MHz", ckNAC, "CW", MenuItem::NAC433MHz1, "NAC432MHz"},
    {"JT", ckJultest, "CW", MenuItem::SSAJULTEST1, "JT"},
    {"SAC SSB", ckSAC, "PH", MenuItem::ScandinavianActivity1, "SAC"},
    {"NRAU SSB", ckNRAU, "PH", MenuItem::NRAU1, "MT"},
    {"", ckMT, "CW", std::nullopt, "MT"},
};

void PrintTo(const ByNameRow& row, std::ostream* os) {
    *os << '"' << row.name << '"';
}

class SelectByName : public SessionFixture, public ::testing::WithParamInterface<ByNameRow> {};

TEST_P(SelectByName, SwitchesToTheNamedContest) {
    const ByNameRow& row = GetParam();
    contests.SelectContestByName(row.name);
    EXPECT_EQ(session.ContestKind, row.kind);
    EXPECT_EQ(L().Mode, row.mode);
    EXPECT_EQ(L().ContestName, row.contestName);
    for (MenuItem m : ContestItems) {
        if (m == MenuItem::NAC10m1)
            continue;
        EXPECT_EQ(Checked(m), row.commandRun == m) << static_cast<int>(m);
    }
}

INSTANTIATE_TEST_SUITE_P(Identifiers, SelectByName, ::testing::ValuesIn(ByNameRows));

// The log as the restore step sees it.
struct FakeLog final : LogQueries {
    std::string recognised = "Okänd";
    std::string byFileName = "SM5XYZ - MT SSB";
    std::optional<std::string> band, mode;
    std::string RecogniseContest() override { return recognised; }
    std::string ContestByFileName(const std::string&) override { return byFileName; }
    std::optional<std::string> LastBand() override { return band; }
    std::optional<std::string> LastMode() override { return mode; }
};

class StartValues : public SessionFixture {
protected:
    StartValues() {
        contests.SetLogQueries(&log);
        session.Logg.LogOpen = true;
        session.Logg.LogFileName = "/tmp/SM5XYZ_MT_SSB.bin";
    }
    FakeLog log;
};

TEST_F(StartValues, DoNothingWithoutAnOpenLog) {
    session.Logg.LogOpen = false;
    log.recognised = "NRAU CW-20";
    contests.SetStartValues();
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(session.ContestKind, ckMT);
}

TEST_F(StartValues, AnUncertainRecognitionIsShownBelowSixtyPercent) {
    log.recognised = "NRAU CW-55";
    contests.SetStartValues();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Bedömning: Contest : NRAU CW Sannolikhet 55%");
    EXPECT_EQ(session.ContestKind, ckNRAU);
    EXPECT_EQ(L().ContestName, "NRAU CW");

    dialogs.asked.clear();
    log.recognised = "SAC CW-60";
    contests.SetStartValues();
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(L().ContestName, "SAC CW");
}

TEST_F(StartValues, AnUnknownLogIsNamedFromItsFileName) {
    contests.SetStartValues();
    EXPECT_EQ(view.statusPanels[0], "SM5XYZ ");
    EXPECT_EQ(view.statusPanels[1], "MT SSB");
    EXPECT_EQ(view.statusPanels[2], "/tmp/SM5XYZ_MT_SSB.bin");
    EXPECT_EQ(session.ContestKind, ckMT);
    EXPECT_EQ(L().ContestName, "MT"); // the MT command names the contest last
    EXPECT_EQ(L().Mode, "PH");
}

TEST_F(StartValues, StepToTheBandAndModeOfTheLastQso) {
    log.recognised = "MT CW-90";
    log.band = "80";
    log.mode = "PH";
    contests.SetStartValues();
    EXPECT_EQ(L().Band, "80");
    EXPECT_EQ(view.buttons[Button::btnBand], "80");
    EXPECT_EQ(L().Mode, "PH");

    log.recognised = "NAC432MHz-90";
    log.band = "02";
    log.mode = "CW";
    contests.SetStartValues();
    EXPECT_EQ(L().Band, "02");
    EXPECT_EQ(L().CurFreq, "1296000000");
}

TEST_F(StartValues, AnEmptyLogKeepsTheCurrentBand) {
    contests.NAC1441Click();
    log.recognised = "NAC144MHz-90";
    contests.SetStartValues();
    EXPECT_EQ(contests.GetLastBand(), "2");
    EXPECT_EQ(contests.GetLastMode(), "CW");
    EXPECT_EQ(L().Band, "2");
    EXPECT_EQ(L().CurFreq, ""); // no band step took place
}

} // namespace
} // namespace tarvo::test
