/*
 * Checks Jultest points as logged and as recalculated. The fixture's Log builds a worked-stations
 * column from the date's period and the band, and IsQsoB4 both checks and marks that column for
 * the dupe flag. Points come from TJultestScoring::NewQsoValues, and after each post
 * TMtScoring::CalcPoints recounts into the recording panel. ReCalcJT recomputes every row from its
 * date and band and restores the cursor. It returns false for other contest kinds.
 */
#include "scoring/JultestScoring.h"
#include "scoring/MtScoring.h"
#include "scoring/WorkedStations.h"
#include "session/TSession.h"
#include "support/RecordingScorePanel.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvo::test {
namespace {

class JultestScoringTest : public ::testing::Test {
protected:
    JultestScoringTest() {
        session.ContestKind = ckJultest;
        dm.CreateLogTable();
    }

    // Logs a QSO as the logging routine does; the duplicate flag is the entry line's,
    // which looks at the period's column of the worked stations.
    int Log(const std::string& date, const std::string& call, const std::string& band,
            const std::string& group, const std::string& number = "001") {
        // A date ending in "25" gives period 1: "2026-12-25" on 80 gives "P1_80". Any other date,
        // including the 24th and 27th, gives "P2_".
        const std::string column = (date.ends_with("25") ? "P1_" : "P2_") + band;
        session.Logg.IsDupe = IsQsoB4(dm.tblWS, call, column);
        const TJultestQsoValues v = jt.NewQsoValues(group, number, call);
        TMemTable& log = dm.Logg;
        log.Append();
        for (const auto& [field, value] : {std::pair{"Date", date},
                                           {"UTC", std::string("0830")},
                                           {"Call", call},
                                           {"Band", band},
                                           {"NumRe", number},
                                           {"MsgRe", v.MsgRe}})
            log.SetText(field, value);
        log.SetValue("Po", std::int32_t{v.Po});
        EXPECT_TRUE(log.Post());
        mt.CalcPoints();
        return v.Po;
    }

    // Reads the Po value of every row in record order.
    std::vector<int> Points() const {
        std::vector<int> points;
        for (int r = 0; r < dm.Logg.RecordCount(); ++r)
            points.push_back(std::get<std::int32_t>(
                dm.Logg.RowAt(r)->Values[static_cast<std::size_t>(dm.Logg.FieldIndex("Po"))]));
        return points;
    }

    TSession session;
    TDM1 dm;
    RecordingPanel panel;
    // Members are built in declaration order, so session and dm exist before both scorers take
    // references to them.
    TMtScoring mt{dm, {session.Logg, session.ContestKind, session.Station, session.Score}, panel};
    TJultestScoring jt{dm, session.Logg, session.ContestKind};
};

// A call earns 2 points once per band in each period. A complete exchange needs a five-letter
// group, a non-empty number and a call, none holding "?". Anything else scores 0.
TEST_F(JultestScoringTest, OncePerBandInEachPeriodAndOnlyCompleteExchanges) {
    struct Case {
        const char* date;
        const char* call;
        const char* band;
        const char* group;
        const char* number;
        int points;
    };
    const Case cases[] = {
        {"2026-12-25", "SM5ABC", "80", "QWERT", "001", 2},
        {"2026-12-25", "SM5ABC", "80", "ASDFG", "002", 0}, // same day, same band
        {"2026-12-25", "SM5ABC", "40", "ASDFG", "003", 2},
        {"2026-12-26", "SM5ABC", "80", "ZXCVB", "004", 2}, // the second period
        {"2026-12-26", "SM6XYZ", "80", "ABCD", "005", 0},  // four letters
        {"2026-12-26", "SM7XYZ", "80", "AB?DE", "006", 0},
        {"2026-12-26", "SM7QQQ", "80", "ABCDE", "", 0},
        {"2026-12-26", "SM7RR?", "80", "ABCDE", "007", 0},
        {"2026-12-26", "SM7SSS", "80", "ABCDE", "0?8", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.call + " " + c.band + " " + c.group);
        EXPECT_EQ(Log(c.date, c.call, c.band, c.group, c.number), c.points);
    }
}

// Five QSOs at 2 points each: 80 shows 3×2=6 and 40 shows 2×2=4. Score shows the sum, 10, with no
// multipliers.
TEST_F(JultestScoringTest, PanelShowsPointsAsTheScore) {
    for (const char* call : {"SM5A", "SM5B", "SM5C"})
        Log("2026-12-25", call, "80", "ABCDE");
    for (const char* call : {"SM6A", "SM6B"})
        Log("2026-12-25", call, "40", "ABCDE");
    EXPECT_EQ(panel.labels[ScoreLabel::qTot], "5");
    EXPECT_EQ(panel.labels[ScoreLabel::lbl80p], "6");
    EXPECT_EQ(panel.labels[ScoreLabel::lbl40p], "4");
    EXPECT_EQ(panel.labels[ScoreLabel::Score], "10");
}

// Worked example: the 24th's SM5A is in P2_80 (2), and the 25th's SM5A and SM5B are in P1_80 (2,
// 2). The 26th's SM5A repeats P2_80 (0), the 27th's SM5B is new in P2_80 (2), and the four-letter
// group scores 0.
TEST_F(JultestScoringTest, RecalculationByPeriodOfTheRowDates) {
    Log("2026-12-24", "SM5A", "80", "ABCDE"); // before the test: taken as period 2
    Log("2026-12-25", "SM5A", "80", "ABCDE");
    Log("2026-12-25", "SM5B", "80", "ABCDE");
    Log("2026-12-26", "SM5A", "80", "ABCDE");
    Log("2026-12-27", "SM5B", "80", "ABCDE"); // keeps period 2
    Log("2026-12-27", "SM5C", "40", "ABCD");
    // The cursor is set to row 2 so the check after ReCalcJT shows that its position is restored.
    dm.Logg.MoveTo(2);

    ASSERT_TRUE(jt.ReCalcJT());

    EXPECT_EQ(Points(), (std::vector<int>{2, 2, 2, 0, 2, 0}));
    EXPECT_EQ(dm.Logg.RecNo(), 2);
    EXPECT_TRUE(IsQsoB4(dm.tblWS, "sm5a", "P1_80"));
    // The rebuilt worked stations leave out rows with incomplete exchanges, although Log had
    // marked this column at entry.
    EXPECT_FALSE(IsQsoB4(dm.tblWS, "SM5C", "P2_40"));

    session.ContestKind = ckMT;
    EXPECT_FALSE(jt.ReCalcJT());
}

TEST_F(JultestScoringTest, RecalculationReproducesTheNewQsoValues) {
    Log("2026-12-25", "SM5A", "80", "ABCDE");
    Log("2026-12-25", "SM5A", "80", "ABCDF");
    Log("2026-12-25", "SM5A", "40", "ABCDF");
    Log("2026-12-26", "SM5A", "80", "QQQQQ");
    Log("2026-12-26", "SM5B", "80", "QQQ");
    const std::vector<int> logged = Points();
    jt.ReCalcJT();
    EXPECT_EQ(Points(), logged);
}

} // namespace
} // namespace tarvo::test
