#include "scoring/MtScoring.h"
#include "scoring/MtSquares.h"
#include "scoring/WorkedStations.h"
#include "session/TSession.h"
#include "support/RecordingScorePanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tarvo::test {
namespace {

struct Row {
    int Po;
    int Mul;
    std::string Mu;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{" << r.Po << ", " << r.Mul << ", \"" << r.Mu << "\"}";
}

class MtScoringTest : public ::testing::Test {
protected:
    MtScoringTest() {
        session.Station.edLocator = " JO99BM ";
        dm.CreateLogTable();
    }

    // Logs a QSO as the logging routine does: the values of a new QSO, the row, the recount.
    Row Log(const std::string& call, const std::string& band, const std::string& received,
            bool dupe = false) {
        session.Logg.CurCall = call;
        session.Logg.Band = band;
        session.Logg.IsDupe = dupe;
        const TMtQsoValues v = mt.NewQsoValues(received);
        TMemTable& log = dm.Logg;
        log.Append();
        log.SetText("Date", "2026-12-12");
        log.SetText("UTC", "1830");
        log.SetText("Call", call);
        log.SetText("Band", band);
        log.SetText("MsgRe", v.MsgRe);
        log.SetText("Grid", v.MsgRe.substr(0, 4));
        log.SetValue("Po", std::int32_t{v.Po});
        log.SetValue("Mul", std::int32_t{v.Mul});
        log.SetText("Mu", v.Mu);
        EXPECT_TRUE(log.Post());
        mt.CalcPoints();
        return {v.Po, v.Mul, v.Mu};
    }

    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        const TMemTable& log = dm.Logg;
        for (int r = 0; r < log.RecordCount(); ++r) {
            const auto& v = log.RowAt(r)->Values;
            const auto number = [&](std::string_view f) {
                const auto* n = std::get_if<std::int32_t>(&v[log.FieldIndex(f)]);
                return n ? *n : -1;
            };
            const auto* mu = std::get_if<std::string>(&v[log.FieldIndex("Mu")]);
            rows.push_back({number("Po"), number("Mul"), mu ? *mu : ""});
        }
        return rows;
    }

    std::string Label(ScoreLabel l) const { return panel.scoreText(l); }

    TSession session;
    TDM1 dm;
    RecordingPanel panel;
    TMtScoring mt{dm, {session.Logg, session.ContestKind, session.Station, session.Score}, panel};
};

// A square's text is in the list when it begins one of the squares, letters without case.
TEST(MtSquares, TextsThatBeginASquare) {
    const std::pair<const char*, bool> cases[] = {
        {"JO89", true}, {"jo89", true},    {"Kp0", true},   {"JO8", true},   {"", true},
        {"JO1", false}, {"JO89WK", false}, {"JO90", false}, {"JP99", false},
    };
    for (const auto& [text, in] : cases)
        EXPECT_EQ(IsInMtSquares(text), in) << text;
}

TEST_F(MtScoringTest, PointsAndMultipliersOfNewQsos) {
    struct Case {
        const char* call;
        const char* band;
        const char* received;
        bool dupe;
        Row expected;
    };
    const Case cases[] = {
        {"SM5ABC", "80", "JO89AB", false, {2, 1, "80JO89"}},
        {"SM5XYZ", "80", "JO89WK", false, {2, 0, ""}},       // square already worked on 80
        {"SM5ABC", "40", "JO89AB", false, {2, 1, "40JO89"}}, // the same square on 40
        {"SM7AAA", "80", "JO99AA", false, {2, 0, ""}},       // the own square
        {"SM5ABC", "80", "JO89AB", true, {0, 0, ""}},        // duplicate
        {"SM6QQ", "80", "?", false, {0, 0, ""}},             // locator not copied
        {"SM6QQ", "40", "JO67?A", false, {0, 0, ""}},
        {"OH2AA", "80", "KP20AA", false, {2, 1, "80KP20"}}, // no MT square, still a square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.band + " " + c.received);
        EXPECT_EQ(Log(c.call, c.band, c.received, c.dupe), c.expected);
    }
    EXPECT_EQ(session.Logg.CurGrid, "KP20");
}

TEST_F(MtScoringTest, RepeatOfAZeroPointQsoIsNoDuplicate) {
    session.Logg.PrevQsoZeroPoints = true;
    EXPECT_EQ(Log("SM5ABC", "80", "JO89AB", true), (Row{2, 1, "80JO89"}));
    EXPECT_FALSE(session.Logg.IsDupe);
}

TEST_F(MtScoringTest, PanelShowsCountsPointsAndScore) {
    Log("SM5A", "80", "JO89AA");
    Log("SM5B", "80", "JO89BB");
    Log("SM6C", "80", "JO67CC");
    Log("SM5A", "40", "JO89AA");
    Log("SM5B", "40", "JO89BB");
    const std::map<ScoreLabel, std::string> expected{
        {ScoreLabel::q80, "3"},    {ScoreLabel::q40, "2"},    {ScoreLabel::qTot, "5"},
        {ScoreLabel::m80, "2"},    {ScoreLabel::m40, "1"},    {ScoreLabel::mTot, "3"},
        {ScoreLabel::lbl80p, "6"}, {ScoreLabel::lbl40p, "4"}, {ScoreLabel::Pts, "10"},
        {ScoreLabel::Score, "30"}};
    EXPECT_EQ(panel.labels, expected);
    EXPECT_EQ(session.Score.MtScore, 30);

    // The refresh after a post takes the score from the labels; Jultest shows points only.
    panel.labels[ScoreLabel::Pts] = "12";
    mt.UpdatePoints();
    EXPECT_EQ(Label(ScoreLabel::Score), "30");
    session.ContestKind = ckJultest;
    mt.DrawPoints();
    EXPECT_EQ(Label(ScoreLabel::Score), "10");

    mt.ClrPts();
    for (const auto& [label, text] : panel.labels)
        EXPECT_EQ(text, "0");
}

TEST_F(MtScoringTest, RecalculationReproducesTheNewQsoValues) {
    Log("SM5A", "80", "JO89AA");
    Log("SM5B", "80", "JO89BB");
    Log("SM5A", "80", "JO89AA", true);
    Log("SM6C", "40", "JO67CC");
    Log("SM7D", "40", "JO99XX");
    Log("SM7E", "80", "?");
    const std::vector<Row> logged = Rows();
    const auto labels = panel.labels;

    mt.ReCalculateAll();

    EXPECT_EQ(Rows(), logged);
    EXPECT_EQ(panel.labels, labels);
    EXPECT_TRUE(IsQsoB4(dm.tblWS, "sm5a", "80"));
    EXPECT_FALSE(IsQsoB4(dm.tblWS, "SM5A", "40"));
    EXPECT_FALSE(IsQsoB4(dm.tblWS, "SM7E", "80")); // a "?" row registers nothing
}

// A duplicate whose square is new on the band claims nothing: the next station in that
// square brings the multiplier, at entry and in the recalculation alike.
TEST_F(MtScoringTest, ADuplicateInANewSquareLeavesTheSquareNew) {
    Log("SM2KAL", "80", "KP05UR");
    EXPECT_EQ(Log("SM2KAL", "80", "KP06AA", true), (Row{0, 0, ""}));
    EXPECT_EQ(Log("SM2XYZ", "80", "KP06BB"), (Row{2, 1, "80KP06"}));
    const std::vector<Row> logged = Rows();
    EXPECT_EQ(Label(ScoreLabel::mTot), "2");
    EXPECT_EQ(Label(ScoreLabel::Score), "8");

    mt.ReCalculateAll();
    EXPECT_EQ(Rows(), logged);
    EXPECT_EQ(Label(ScoreLabel::Score), "8");
}

TEST_F(MtScoringTest, RecalculationAfterAnEditedMessage) {
    Log("SM5A", "80", "JO89AA");
    Log("SM5B", "80", "JO67BB");
    Log("SM5C", "80", "JO67CC");
    Log("SM5D", "80", "JO57DD");
    // The third row's locator is changed to "?": it loses its points, and the fourth
    // square is recounted.
    dm.Logg.MoveTo(2);
    dm.Logg.Edit();
    dm.Logg.SetText("MsgRe", "?");
    dm.Logg.Post();
    dm.Logg.MoveTo(1);
    dm.Logg.Edit();
    dm.Logg.SetText("MsgRe", "JO68AA");
    dm.Logg.Post();

    mt.ReCalculateAll();

    EXPECT_EQ(Rows(),
              (std::vector<Row>{{2, 1, "80JO89"}, {2, 1, "80JO68"}, {0, 0, ""}, {2, 1, "80JO57"}}));
    EXPECT_EQ(Label(ScoreLabel::Score), std::to_string(3 * 6));
    EXPECT_EQ(dm.Logg.Text("Grid"), "JO68");
}

TEST_F(MtScoringTest, DeletingTheOnlyQsoOfASquareRemovesItsMultiplier) {
    Log("SM5A", "80", "JO89AA");
    Log("SM6B", "80", "JO67BB");
    EXPECT_EQ(Label(ScoreLabel::Score), "8");
    dm.Logg.MoveTo(1);
    dm.Logg.Delete();

    mt.ReCalculateAll();

    EXPECT_EQ(dm.MU.RecordCount(), 1);
    EXPECT_EQ(Label(ScoreLabel::Score), "2");
}

TEST_F(MtScoringTest, SquaresTheMtAccepts) {
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{"JO89", true},
                          {"jp60", true},
                          {"KP09", true},
                          {"JO", true},
                          {"JO10", false},
                          {"KP20", false},
                          {"JO90", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mt.IsMTSquare(c.text), c.accepted);
    }
    EXPECT_EQ(mt.CheckLocGrid("JO89AB"), "JO89");
    EXPECT_EQ(session.Logg.CurGrid, "JO89AB");
    EXPECT_EQ(mt.CheckLocGrid("KP20LE"), "");

    // In NAC and SAC every square is taken.
    session.Logg.IsNac = true;
    EXPECT_TRUE(mt.IsMTSquare("KP20"));
    session.Logg.IsNac = false;
    session.ContestKind = ckSAC;
    EXPECT_TRUE(mt.IsMTSquare("KP20"));
}

TEST_F(MtScoringTest, NacOwnSquareCountsAndRecalculationTakesTheDistance) {
    session.Logg.IsNac = true;
    EXPECT_TRUE(mt.IsNewMult("JO99", "2", "SM5A"));
    EXPECT_FALSE(mt.IsNewMult("JO99", "2", "SM5B"));
    EXPECT_TRUE(mt.IsNewMult("JO99", "07", "SM5A"));
    EXPECT_FALSE(mt.IsNewMult("", "2", "SM5A"));
}

// A QSO appended since the last count is added to it; any other change of the log, or
// counts changed meanwhile, gives a whole count. Either way the counts are a whole count's.
TEST_F(MtScoringTest, CountsAfterEveryChangeOfTheLogAreAWholeCountsOwn) {
    const auto edit = [this](int recNo, const char* band, int points) {
        ASSERT_TRUE(dm.Logg.MoveTo(recNo) && dm.Logg.Edit());
        dm.Logg.SetText("Band", band);
        dm.Logg.SetValue("Po", std::int32_t{points});
        ASSERT_TRUE(dm.Logg.Post());
    };
    const auto append = [this](const char* call, const char* band) {
        ASSERT_TRUE(dm.Logg.Append());
        dm.Logg.SetText("Call", call);
        dm.Logg.SetText("Band", band);
        dm.Logg.SetValue("Po", std::int32_t{2});
        ASSERT_TRUE(dm.Logg.Post());
    };
    // Every step ends with the count the program makes after it.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"a QSO", [this] { Log("SM5A", "80", "JO89AA"); }},
        {"another band", [this] { Log("SM5A", "40", "JO89AA"); }},
        {"an edited row",
         [&] {
             edit(0, "40", 5);
             mt.CalcPoints();
         }},
        {"a QSO after the edit", [this] { Log("SM6B", "80", "JO67BB"); }},
        {"counts cleared elsewhere, then a QSO",
         [this] {
             session.Score = {};
             Log("SM7C", "80", "JO65CC");
         }},
        {"a deleted row",
         [this] {
             ASSERT_TRUE(dm.Logg.MoveTo(1) && dm.Logg.Delete());
             mt.CalcPoints();
         }},
        {"a recalculation", [this] { mt.ReCalculateAll(); }},
        {"two QSOs before a count",
         [&] {
             append("SM0D", "80");
             append("SM0E", "40");
             mt.CalcPoints();
         }},
        {"a QSO on no counted band", [this] { Log("SM0F", "20", "JO99FF"); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        const TScoreCounters followed = session.Score;
        RecordingPanel wholePanel;
        TMtScoring whole{
            dm, {session.Logg, session.ContestKind, session.Station, session.Score}, wholePanel};
        whole.CalcPoints();
        EXPECT_EQ(followed, session.Score);
        EXPECT_EQ(panel.labels, wholePanel.labels);
    }
}

TEST(WorkedStations, MarksEachColumnOnce) {
    TDM1 dm;
    EXPECT_FALSE(IsQsoB4(dm.tblWS, "SM5ABC", "80"));
    EXPECT_TRUE(IsQsoB4(dm.tblWS, "sm5abc", "80"));
    EXPECT_FALSE(IsQsoB4(dm.tblWS, "SM5ABC", "P1_40"));
    EXPECT_TRUE(IsQsoB4(dm.tblWS, "SM5ABC", " "));
    EXPECT_EQ(dm.tblWS.RecordCount(), 1);
}

// The recalculations' list marks as IsQsoB4 marks the table, and stores each callsign as
// first written, with its columns.
TEST(WorkedStations, TheListMarksAsTheTableDoes) {
    TWorkedList list;
    EXPECT_FALSE(list.IsQsoB4("SM5B", "80"));
    EXPECT_TRUE(list.IsQsoB4("sm5b", "80"));
    EXPECT_FALSE(list.IsQsoB4("SM5A", "40"));
    EXPECT_FALSE(list.IsQsoB4("sm5b", "40"));
    EXPECT_TRUE(list.IsQsoB4("SM5C", ""));
    EXPECT_TRUE(list.IsWorked("SM5B", "40"));
    EXPECT_FALSE(list.IsWorked("SM5A", "80"));
    EXPECT_FALSE(list.IsWorked("SM5C", ""));

    TDM1 dm;
    list.StoreIn(dm.tblWS);
    const int call = dm.tblWS.FieldIndex("Call");
    std::vector<std::string> calls;
    for (const TRow* row : dm.tblWS.RowsInOrder())
        calls.push_back(std::get<std::string>(row->Values[static_cast<std::size_t>(call)]));
    EXPECT_EQ(calls, (std::vector<std::string>{"SM5A", "SM5B"})); // by the table's index
    EXPECT_TRUE(IsQsoB4(dm.tblWS, "SM5B", "80"));
    EXPECT_TRUE(IsQsoB4(dm.tblWS, "SM5B", "40"));
    EXPECT_TRUE(IsQsoB4(dm.tblWS, "SM5A", "40"));
    EXPECT_FALSE(IsQsoB4(dm.tblWS, "SM5A", "80"));
}

// A damaged log may hold any number of band texts: a column met after many others is
// marked once, as the first ones are.
TEST(WorkedStations, TheListMarksColumnsPastTheUsualFew) {
    TWorkedList list;
    for (int band = 0; band < 70; ++band)
        EXPECT_FALSE(list.IsQsoB4("SM5A", "B" + std::to_string(band))) << band;
    for (const int band : {0, 63, 64, 69}) {
        EXPECT_TRUE(list.IsQsoB4("sm5a", "B" + std::to_string(band))) << band;
        EXPECT_TRUE(list.IsWorked("SM5A", "B" + std::to_string(band))) << band;
        EXPECT_FALSE(list.IsWorked("SM5B", "B" + std::to_string(band))) << band;
    }
    EXPECT_FALSE(list.IsQsoB4("SM5B", "B69"));
    EXPECT_FALSE(list.IsWorked("SM5A", "B70"));
}

// A multiplier row is found by its key without regard to case, at its place in the cursor's
// order; a row without a key is no row of the empty key.
TEST(WorkedStations, MultiplierRowsAreFoundWithoutRegardToCase) {
    TDM1 dm;
    TMemTable& MU = dm.MU;
    EXPECT_TRUE(RegisterMultiplier(MU, "KP20", "80", "OH1A"));
    EXPECT_TRUE(RegisterMultiplier(MU, "JO89", "80", "SM5A"));
    EXPECT_FALSE(RegisterMultiplier(MU, "jo89", "80", "SM5B"));
    EXPECT_TRUE(RegisterMultiplier(MU, "Jo89", "40", "SM5B"));
    MU.Append();
    MU.SetText("80", "SM7X");
    ASSERT_TRUE(MU.Post());
    ASSERT_EQ(MU.RecordCount(), 3);

    // In the cursor's order by square, the row without one comes first.
    const std::pair<const char*, int> cases[] = {{"jo89", 1}, {"JO89", 1},  {"kP20", 2},
                                                 {"JO8", -1}, {"XX00", -1}, {"", -1}};
    for (const auto& [key, row] : cases)
        EXPECT_EQ(FindMultiplierRow(MU, key), row) << key;
    MU.MoveTo(1);
    EXPECT_EQ(MU.Text("Grid"), "JO89");
    EXPECT_EQ(MU.Text("80"), "SM5A");
    EXPECT_EQ(MU.Text("40"), "SM5B");
}

} // namespace
} // namespace tarvo::test
