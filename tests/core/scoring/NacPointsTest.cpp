// The NAC rule built from only the fields it reads and writes, as a tool without the main
// window's state would build it.
#include "scoring/NacScoring.h"

#include "support/NacViews.h"
#include "support/RecordingScorePanel.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

TEST(NacPoints, EachQsoScoresItsDistanceAndEachSquareItsBonus) {
    TDM1 dm;
    dm.CreateLogTable();
    TLogg logg;
    logg.IsNac = true;
    logg.Band = "2";
    const ContestKindCode kind = ckNAC;
    TStationSettings station;
    station.edLocator = "JO89AA";
    TScoreCounters score;
    TNacPts pts;
    TLocator locator;
    TCallParser parser;
    parser.LoadList(NacPrefixes);
    TDxc dxc;
    RecordingPanel mtPanel;
    RecordingNacPanel panel;
    RecordingNacMap map;
    ScriptedDialogs dialogs;
    TMtScoring mt{dm, {logg, kind, station, score}, mtPanel};
    TNacScoring nac{dm, {logg, kind, station, pts, locator, parser, dxc}, mt, panel, map, dialogs};

    struct Case {
        const char* call;
        const char* received;
        bool dupe;
        int po;
        int mul;
        const char* mu;
        double qrb; // km from JO89AA to the sub-square's centre
        int qtf;
        const char* nDx;
    };
    const Case cases[] = {
        {"OH2A", "KP20LE", false, 518, 1, "KP20", 517.72, 72, "*"},
        // The own square counts in the NAC; 4.6 km rounds up.
        {"SM5B", "JO89AB", false, 5, 1, "JO89", 4.63, 0, "*"},
        {"SM5C", "JO99BB", false, 120, 1, "JO99", 119.25, 87, ""},
        {"SM5D", "JO99AA", false, 115, 0, "", 114.47, 89, ""},
        {"OH2A", "KP20LE", true, 0, 0, "", 517.72, 72, "D"},
        // An unsure locator: no points, and the distance of the previous QSO goes.
        {"DL1E", "?", false, 0, 0, "", 0, 0, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.received);
        // The entry line's part: the call, the duplicate flag, country and distance.
        logg.CurCall = c.call;
        logg.IsDupe = c.dupe;
        TCallParser::ClearCountry(dxc);
        parser.LookupCountry(dxc, c.call);
        if (IsValidLocator(c.received))
            CalcQrbQtf(locator, station.edLocator, c.received);
        const TNacQsoValues v = nac.NewQsoValues(c.received);
        EXPECT_EQ(v.Po, c.po);
        EXPECT_EQ(v.Mul, c.mul);
        EXPECT_EQ(v.Mu, c.mu);
        EXPECT_NEAR(v.Qrb, c.qrb, 0.05);
        EXPECT_EQ(v.Qtf, c.qtf);
        EXPECT_EQ(v.NDx, c.nDx);

        ASSERT_TRUE(PostNacQso(dm.Logg, c.call, logg.Band, v));
        nac.CalcNac();
    }

    // 518 + 5 + 120 + 115 points and three squares of 500.
    EXPECT_EQ(pts.NacQsos, 6);
    EXPECT_EQ(pts.NacPoints, 758);
    EXPECT_EQ(pts.NacSquares, 3);
    EXPECT_EQ(pts.NacDupes, 1);
    EXPECT_EQ(pts.NewDxccs, 3);
    EXPECT_EQ(pts.OdxCall, "OH2A");
    EXPECT_EQ(pts.OdxDist, 518);
    EXPECT_EQ(panel.labels.at(NacLabel::pBonus), "1500");
    EXPECT_EQ(panel.labels.at(NacLabel::tScore), "2258");
    EXPECT_EQ(panel.labels.at(NacLabel::lblODxL), "KP20LE");
    EXPECT_EQ(panel.labels.at(NacLabel::lblODXb), "72");
}

} // namespace
} // namespace tarvo::test
