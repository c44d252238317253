#include "support/LogStoreFixture.h"
#include "support/NullScoringViews.h"

#include "scoring/Scoring.h"
#include "support/FakeClock.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo::test {
namespace {

// Each contest recalculates by its own rules; "Räkna om loggen" leaves a SAC log alone.
TEST(Scoring, RecalculationIsTheActiveContestsOwn) {
    struct Case {
        ContestKindCode kind;
        bool nac;
        const char* msgRe;
        int points;
    };
    // The NAC recalculation measures the distance from the own locator again.
    const int nacPoints = static_cast<int>(std::ceil(LocDistance("JO99BM", "JO89AB")));
    const Case cases[] = {
        {ckMT, false, "JO89AB", 2},         {ckMT, false, "UP", 0},
        {ckNAC, true, "JO89AB", nacPoints}, {ckNRAU, false, "UP", 2},
        {ckNRAU, false, "JO89AB", 0},       {ckJultest, false, "ABCDE", 2},
        {ckJultest, false, "JO89AB", 0},    {ckSAC, false, "JO89AB", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.msgRe);
        LogStoreFixture f(TestFolder(std::to_string(c.kind) + c.msgRe));
        FakeClock clock;
        NullScoringViews views;
        TScoring scoring(f.dm,
                         TScoringInputs{f.session.Logg, f.session.ContestKind, f.session.Station,
                                        f.session.Score, f.session.NacPts, f.session.Sac,
                                        f.session.Locator, f.session.CallParser, f.session.Dxc},
                         views.Views(f.dialogs), f.store, clock, f.dialogs);
        f.session.Station.edLocator = "JO99BM";
        f.AddQso("SM5ABC", "80", "1830", c.msgRe);
        TMemTable& log = f.dm.Logg;
        log.First();
        log.Edit();
        log.SetText("NumRe", "001");
        log.SetText("Date", "2026-12-25");
        log.SetValue("QRB", 123.4);
        log.SetValue("Po", std::int32_t{-1});
        log.Post();
        f.session.ContestKind = c.kind;
        f.session.Logg.IsNac = c.nac;

        scoring.RecalculateAllCommand();

        EXPECT_EQ(log.Text("Po"), std::to_string(c.points));
    }
}

} // namespace
} // namespace tarvo::test
