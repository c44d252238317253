/*
 * Tests the NAC scoring rule through a fixture that wires a session, an in-memory log database,
 * recording panel and map views and scripted dialogs into a TMtScoring and a TNacScoring. Log
 * copies the steps of entering a QSO: it sets the call and dupe flag, looks up the country,
 * computes distance and bearing, takes the values from NewQsoValues, posts the row and recounts
 * with CalcNac. Tests then compare the stored rows, the NacPts counters, the panel labels and the
 * map dots. They also check that ReCalcAllNAC, and a whole count from a fresh TNacScoring,
 * reproduce what logging one QSO at a time produced.
 */
#include "scoring/NacScoring.h"

#include "scoring/WorkedStations.h"
#include "session/TSession.h"
#include "support/NacViews.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include <cmath>
#include <map>
#include <optional>

namespace tarvo::test {
namespace {

// TMtScoring needs a score panel, but these tests read only the NAC panel, so this one drops every
// text and reports every label as empty.
struct MtPanel : ScorePanelView {
    void setScoreText(ScoreLabel, std::string_view) override {}
    std::string scoreText(ScoreLabel) const override { return {}; }
};

// The scoring fields of a log row.
struct Row {
    std::string MsgRe;
    std::string Grid;
    std::string Mu;
    int Mul;
    int Po;
    // Compared after rounding to two decimals in ValuesOfNewQsos, because the tables hold values
    // such as 4.63 rather than the full-precision distance.
    double Qrb;
    int Qtf;
    // In the cases below, 284 goes with the SM calls, 224 with OH, 230 with DL and 999 with the
    // unknown prefix XX9XX.
    int DxNr;
    std::string NDx;
    // The defaulted equality compares all nine fields, so a single EXPECT_EQ on a Row, or on a
    // vector of them, checks whole rows.
    bool operator==(const Row&) const = default;
};

// Prints a Row in the same brace form as the case tables, so a failing comparison shows a value
// that can be pasted into a case.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{\"" << r.MsgRe << "\", \"" << r.Grid << "\", \"" << r.Mu << "\", " << r.Mul
              << ", " << r.Po << ", " << r.Qrb << ", " << r.Qtf << ", " << r.DxNr << ", \"" << r.NDx
              << "\"}";
}

class NacScoringTest : public ::testing::Test {
protected:
    NacScoringTest() {
        // The own locator is stored with a leading and a trailing space; the expected squares and
        // distances below are still those of JO89AA.
        session.Station.edLocator = " JO89AA ";
        session.ContestKind = ckNAC;
        session.Logg.IsNac = true;
        session.Logg.Band = "2";
        // Gives LookupCountry in Log the prefixes it fills session.Dxc from; the DxNr and
        // new-country counts depend on it.
        session.CallParser.LoadList(NacPrefixes);
        // The log table has to exist before any Log or Rows call, since both reach dm.Logg's
        // fields by name.
        dm.CreateLogTable();
    }

    // Logs a QSO as the entry line and the logging routine do: the country of the call,
    // the distance of a valid locator (or the one given), the values of a new QSO, the
    // row, the recount.
    Row Log(const std::string& call, const std::string& received, bool dupe = false,
            std::optional<double> qrb = std::nullopt, bool prevZero = false) {
        TLogg& L = session.Logg;
        L.CurCall = call;
        L.IsDupe = dupe;
        L.PrevQsoZeroPoints = prevZero;
        TCallParser::ClearCountry(session.Dxc);
        session.CallParser.LookupCountry(session.Dxc, call);
        // A given distance bypasses the locator, and the bearing is fixed at 45.5, which the tests
        // expect to be stored as 46. Without one, only a valid locator recomputes Locator; an
        // invalid one leaves the previous values for NewQsoValues to deal with.
        if (qrb) {
            session.Locator.Qrb = *qrb;
            session.Locator.Qtf = 45.5;
        } else if (IsValidLocator(received)) {
            CalcQrbQtf(session.Locator, "JO89AA", received);
        }
        const TNacQsoValues v = nac.NewQsoValues(received);
        // The row is posted before CalcNac so the recount sees it, in the same order as the
        // logging routine.
        EXPECT_TRUE(PostNacQso(dm.Logg, call, L.Band, v));
        nac.CalcNac();
        // Returns the values NewQsoValues computed; Rows reads back what was actually stored.
        return {v.MsgRe, v.Grid, v.Mu, v.Mul, v.Po, v.Qrb, v.Qtf, v.DxNr, v.NDx};
    }

    // A field that holds another type, or nothing, reads as "" for text and -1 for numbers and
    // QRB, so a mistyped stored value fails the comparison instead of passing silently.
    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        const TMemTable& log = dm.Logg;
        for (int r = 0; r < log.RecordCount(); ++r) {
            const auto& v = log.RowAt(r)->Values;
            const auto at = [&](std::string_view f) -> const TValue& {
                return v[log.FieldIndex(f)];
            };
            const auto text = [&](std::string_view f) {
                const auto* s = std::get_if<std::string>(&at(f));
                return s ? *s : "";
            };
            const auto number = [&](std::string_view f) {
                const auto* n = std::get_if<std::int32_t>(&at(f));
                return n ? *n : -1;
            };
            const auto* qrb = std::get_if<double>(&at("QRB"));
            rows.push_back({text("MsgRe"), text("Grid"), text("Mu"), number("Mul"), number("Po"),
                            qrb ? *qrb : -1, number("QTF"), number("DxNr"), text("NDx")});
        }
        return rows;
    }

    std::string Label(NacLabel l) const {
        return panel.labels.contains(l) ? panel.labels.at(l) : "<none>";
    }

    TSession session;
    TDM1 dm;
    RecordingNacPanel panel;
    RecordingNacMap map;
    MtPanel mtPanel;
    ScriptedDialogs dialogs;
    // Declared after the session, dm and the views, because both scorers keep references to them
    // and members are built in declaration order.
    TMtScoring mt{dm, {session.Logg, session.ContestKind, session.Station, session.Score}, mtPanel};
    TNacScoring nac{dm,
                    {session.Logg, session.ContestKind, session.Station, session.NacPts,
                     session.Locator, session.CallParser, session.Dxc},
                    mt,
                    panel,
                    map,
                    dialogs};
};

TEST_F(NacScoringTest, ValuesOfNewQsos) {
    session.Locator.Qrb = 77; // left from an earlier entry; a "?" clears it
    session.Locator.Qtf = 12;
    struct Case {
        const char* call;
        const char* received;
        bool dupe;
        Row expected;
    };
    // Traced: the own locator gives distance 0 and 1 point; a "?" and the unsure "JO62?A" store
    // "------" and zero the distance; 4.63 km rounds up to 5 points; JO89 is no longer new by the
    // third row, so its Mu is empty.
    const Case cases[] = {
        // the own locator: distance 0 still gives a point, and the own square counts
        {"SM5A", "JO89AA", false, {"JO89AA", "JO89", "JO89", 1, 1, 0, 0, 284, "*"}},
        {"OH2B", "?", false, {"------", "", "", 0, 0, 0, 0, 224, "*"}},
        {"SM5C", "JO89AB", false, {"JO89AB", "JO89", "", 0, 5, 4.63, 0, 284, ""}},
        {"SM5A", "JO89AB", true, {"JO89AB", "JO89", "", 0, 0, 4.63, 0, 284, "D"}},
        {"DL1D", "JO62?A", false, {"------", "", "", 0, 0, 0, 0, 230, "*"}},
        {"XX9XX", "JO99AA", false, {"JO99AA", "JO99", "JO99", 1, 115, 114.47, 89, 999, "?"}},
        // a dupe in a square not worked before scores nothing, not even the square
        {"SM5C", "JO79AA", true, {"JO79AA", "JO79", "", 0, 0, 114.47, 271, 284, "D"}},
    };
    // Both sides are rounded the same way so only the first two decimals of the distance are
    // compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.received);
        Row got = Log(c.call, c.received, c.dupe);
        got.Qrb = std::round(got.Qrb * 100) / 100;
        Row want = c.expected;
        want.Qrb = std::round(want.Qrb * 100) / 100;
        EXPECT_EQ(got, want);
    }
    // The two duplicates are the SM5A and SM5C rows; the three new countries are Sweden, Finland
    // and Germany, while the unknown 999 is not counted.
    EXPECT_EQ(session.NacPts.NacDupes, 2);
    EXPECT_EQ(session.NacPts.NewDxccs, 3);
    // The dot is drawn even for a duplicate, so the last dot is the last row's locator.
    EXPECT_EQ(map.dots.back(), "JO79AA");
}

// Points are the distance rounded up, with at least 1 point: 0 and 0.4 give 1, 123 gives 123,
// 123.01 gives 124. The stored distance keeps three decimals (123.4564 becomes 123.456), and a
// duplicate scores 0 but still stores its distance.
TEST_F(NacScoringTest, DistancePointsRoundUp) {
    struct Case {
        double qrb;
        bool dupe;
        int po;
        double stored;
    };
    const Case cases[] = {
        {0, false, 1, 0},
        {0.4, false, 1, 0.4},
        {123.01, false, 124, 123.01},
        {123, false, 123, 123},
        {123.4564, false, 124, 123.456},
        {249.2, true, 0, 249.2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qrb);
        // Each QSO gets its own call, SM5X0 to SM5X5, so only the dupe flag of the case decides
        // whether it is a duplicate.
        const Row got = Log("SM5X" + std::to_string(n++), "JO89AB", c.dupe, c.qrb);
        EXPECT_EQ(got.Po, c.po);
        EXPECT_DOUBLE_EQ(got.Qrb, c.stored);
        EXPECT_EQ(got.Qtf, 46); // 45.5 rounds to even
    }
}

// The first QSO scores nothing, so a repeat of the call marked both as a duplicate and as
// following a zero-point QSO scores the normal 5 points for JO89AB, and the rule clears IsDupe.
TEST_F(NacScoringTest, RepeatOfAZeroPointQsoIsNoDuplicate) {
    Log("SM5A", "?");
    EXPECT_EQ(Log("SM5A", "JO89AB", true, std::nullopt, true).Po, 5);
    EXPECT_FALSE(session.Logg.IsDupe);
}

TEST_F(NacScoringTest, OdxIsTheEarliestOfTheLongest) {
    // Both round up to 250 points: the first stays the ODX.
    Log("SM5A", "JO89AB", false, 249.5);
    Log("SM5B", "JO89AC", false, 250);
    Log("SM5C", "JO89AD", false, 249.1);
    EXPECT_EQ(session.NacPts.OdxCall, "SM5A");
    EXPECT_EQ(session.NacPts.OdxLoc, "JO89AB");
    EXPECT_EQ(Label(NacLabel::lblODXd), "250");
    EXPECT_EQ(Label(NacLabel::lblODXC), "SM5A");
    EXPECT_EQ(Label(NacLabel::lblODxL), "JO89AB");
    EXPECT_EQ(Label(NacLabel::lblODXb), "46");
    Log("SM5D", "JO89AE", false, 250.5);
    EXPECT_EQ(Label(NacLabel::lblODXC), "SM5D");
    EXPECT_EQ(Label(NacLabel::lblODXd), "251");
}

// Ten QSOs of 149.2 km give 150 points each, 1500 in all; the squares JO89, JO79, JO99 and JO88
// give 4 times 500, which is 2000; the total is 3500. nQso counts the duplicate too, making 11.
TEST_F(NacScoringTest, PanelAddsTheSquareBonus) {
    // 10 QSOs of 150 points in 4 squares, then a duplicate that the panel does not show.
    const char* locators[] = {"JO89AB", "JO89BB", "JO79AA", "JO79BB", "JO99AA",
                              "JO99CC", "JO88AA", "JO88BB", "JO88CC", "JO89CC"};
    int n = 0;
    for (const char* loc : locators)
        Log("SM5X" + std::to_string(n++), loc, false, 149.2);
    Log("SM5X0", "JO89AB", true, 149.2);
    const std::map<NacLabel, std::string> expected{
        {NacLabel::nQso, "11"},     {NacLabel::Sq, "4"},           {NacLabel::qPts, "1500"},
        {NacLabel::pBonus, "2000"}, {NacLabel::tScore, "3500"},    {NacLabel::lblCDXCs, "1"},
        {NacLabel::lblODXd, "150"}, {NacLabel::lblODxL, "JO89AB"}, {NacLabel::lblODXC, "SM5X0"},
        {NacLabel::lblODXb, "46"}};
    EXPECT_EQ(panel.labels, expected);
    EXPECT_EQ(session.NacPts.NacDupes, 1);
    // Every recount sets the dot of every row.
    map.dots.clear();
    nac.CalcNac();
    std::vector<std::string> messages;
    for (const Row& row : Rows())
        messages.push_back(row.MsgRe);
    // The dots are the received locators of all rows in log order, the duplicate's included.
    EXPECT_EQ(map.dots, messages);

    // The section is set before clearing to show that ClrNacPts keeps it, while it zeroes the
    // counts and resets the ODX labels to "--".
    session.NacPts.NacSect = "C";
    nac.ClrNacPts();
    EXPECT_EQ(Label(NacLabel::tScore), "0");
    EXPECT_EQ(Label(NacLabel::lblODXC), "--");
    EXPECT_EQ(Label(NacLabel::lblODxL), "--");
    EXPECT_EQ(session.NacPts.NacQsos, 0);
    EXPECT_EQ(session.NacPts.NacSect, "C");
}

TEST_F(NacScoringTest, SquaresNewToTheLog) {
    // A square is new until a row in it has been logged; an empty square and one containing '?'
    // are never new.
    EXPECT_TRUE(nac.IsNewGrid("JO89"));
    Log("SM5A", "JO89AB");
    EXPECT_FALSE(nac.IsNewGrid("JO89"));
    EXPECT_TRUE(nac.IsNewGrid("JO79"));
    EXPECT_FALSE(nac.IsNewGrid(""));
    EXPECT_FALSE(nac.IsNewGrid("JO7?"));
}

// IsNewDxcc registers each country once per band in tblWkdDxcc. Sweden on band 2 is new once; the
// same country on band 07 is new again but marks its existing row, so only Sweden, Finland and
// Germany get rows. Unknown (999) and empty countries are never new. Under ckSAC the registered
// Finland is not new on band 20, while the unregistered Germany is.
TEST(NacDxcc, RegistersEachCountryOncePerBand) {
    TDM1 dm;
    TDxc sweden;
    sweden.DxccNr = "284";
    sweden.DxName = "Sweden";
    sweden.DxPrefix = "SM";
    sweden.DxContinent = "EU";
    TDxc finland = sweden;
    finland.DxccNr = "224";
    finland.DxName = "Finland";
    TDxc unknown;
    unknown.DxccNr = "999";
    TDxc none;
    TDxc germany = sweden;
    germany.DxccNr = "230";

    EXPECT_TRUE(IsNewDxcc(dm.tblWkdDxcc, ckNAC, sweden, "2"));
    EXPECT_FALSE(IsNewDxcc(dm.tblWkdDxcc, ckNAC, sweden, "2"));
    EXPECT_TRUE(IsNewDxcc(dm.tblWkdDxcc, ckNAC, finland, "2"));
    // The cursor is put on row 0 before a call that marks a row, to check that the call leaves the
    // cursor where it was.
    dm.tblWkdDxcc.MoveTo(0);
    EXPECT_TRUE(IsNewDxcc(dm.tblWkdDxcc, ckNAC, sweden, "07"));
    EXPECT_EQ(dm.tblWkdDxcc.RecNo(), 0); // the cursor stays
    EXPECT_FALSE(IsNewDxcc(dm.tblWkdDxcc, ckNAC, unknown, "2"));
    EXPECT_FALSE(IsNewDxcc(dm.tblWkdDxcc, ckNAC, none, "2"));
    EXPECT_FALSE(IsNewDxcc(dm.tblWkdDxcc, ckSAC, finland, "20"));
    EXPECT_TRUE(IsNewDxcc(dm.tblWkdDxcc, ckSAC, germany, "20"));
    ASSERT_EQ(dm.tblWkdDxcc.RecordCount(), 3);

    const TMemTable& t = dm.tblWkdDxcc;
    const TRow* swedenRow = t.RowAt(0);
    // DxccNr is text in TDxc but is stored as an integer; a worked band holds "X", and a band
    // never worked stays empty.
    EXPECT_EQ(swedenRow->Values[t.FieldIndex("AdifNr")], TValue{std::int32_t{284}});
    EXPECT_EQ(swedenRow->Values[t.FieldIndex("Country")], TValue{std::string("Sweden")});
    EXPECT_EQ(swedenRow->Values[t.FieldIndex("Prefix")], TValue{std::string("SM")});
    EXPECT_EQ(swedenRow->Values[t.FieldIndex("Continent")], TValue{std::string("EU")});
    EXPECT_EQ(swedenRow->Values[t.FieldIndex("2")], TValue{std::string("X")});
    EXPECT_EQ(swedenRow->Values[t.FieldIndex("07")], TValue{std::string("X")});
    EXPECT_EQ(swedenRow->Values[t.FieldIndex("80")], TValue{});
}

TEST_F(NacScoringTest, RecalculationReproducesTheNewQsoValues) {
    Log("SM5A", "JO89AA");
    Log("OH2B", "?");
    Log("SM5C", "JO89AB");
    Log("SM5A", "JO89AB", true);                     // a duplicate
    Log("OH2B", "KP20LE", true, std::nullopt, true); // after a "?" QSO: no duplicate
    Log("DL1D", "JO62QM");
    Log("SM5C", "?", true); // a "?" after a QSO that scored is still marked
    Log("XX9XX", "JO99AA");
    Log("SM6E", "JO67AA");
    Log("SM6F", "JO67AA"); // equal distance: the earlier one stays the ODX
    const std::vector<Row> logged = Rows();
    const auto labels = panel.labels;
    const TNacPts pts = session.NacPts;
    // The five squares are JO89, KP20, JO62, JO99 and JO67; KP20 counts because the OH2B repeat
    // after a "?" QSO is no duplicate.
    ASSERT_EQ(pts.NacSquares, 5);

    nac.ReCalcAllNAC();

    EXPECT_EQ(Rows(), logged);
    EXPECT_EQ(panel.labels, labels);
    EXPECT_EQ(session.NacPts.OdxCall, pts.OdxCall);
    // The duplicates are the SM5A repeat and the "?" SM5C row, which stays marked because the QSO
    // before it scored.
    EXPECT_EQ(session.NacPts.NacDupes, 2);
    EXPECT_EQ(session.NacPts.NewDxccs, pts.NewDxccs);
    // Only Sweden, Finland and Germany get rows; XX9XX, with country 999, adds none.
    EXPECT_EQ(dm.tblWkdDxcc.RecordCount(), 3);
    EXPECT_EQ(dm.MU.RecordCount(), 5);
    // The recount rebuilds the worked-stations table per band: OH2B is worked on band 2, and SM5A
    // was never logged on 07.
    EXPECT_TRUE(IsQsoB4(dm.tblWS, "OH2B", "2"));
    EXPECT_FALSE(IsQsoB4(dm.tblWS, "SM5A", "07"));
    // The two "?" rows are told once, together.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // Rows are numbered from 1 in the text: OH2B is the second logged row and SM5C the seventh.
    EXPECT_EQ(dialogs.asked[0].title, "Ogiltig Lokator!");
    EXPECT_EQ(dialogs.asked[0].text, "Dessa QSO saknar giltig lokator och ger 0 poäng:\r\n"
                                     "\r\nRad 2: OH2B ------"
                                     "\r\nRad 7: SM5C ------");
}

// A duplicate whose square is new claims nothing: the next station in that square brings
// the multiplier, at entry and in the recalculation alike.
TEST_F(NacScoringTest, ADuplicateInANewSquareLeavesTheSquareNew) {
    Log("SM5ABC", "JO99AA");
    const Row dupe = Log("SM5ABC", "KP05AA", true);
    EXPECT_EQ(dupe.Mul, 0);
    EXPECT_EQ(dupe.Mu, "");
    EXPECT_EQ(dupe.Po, 0);
    EXPECT_EQ(dupe.NDx, "D");
    // The duplicate in KP05 left the square unclaimed, so this station gets the multiplier, and
    // the squares are JO99 and KP05.
    const Row next = Log("SM2XYZ", "KP05BB");
    EXPECT_EQ(next.Mul, 1);
    EXPECT_EQ(next.Mu, "KP05");
    const std::vector<Row> logged = Rows();
    EXPECT_EQ(session.NacPts.NacSquares, 2);

    nac.ReCalcAllNAC();
    EXPECT_EQ(Rows(), logged);
    EXPECT_EQ(session.NacPts.NacSquares, 2);
}

TEST_F(NacScoringTest, RecalculationAfterEditsTellsRowsWithoutLocatorOnce) {
    Log("SM5A", "JO89AB");
    Log("SM5B", "JO79AA");
    Log("SM5C", "JO99AA");
    Log("SM5D", "JO79BB");
    // The first locator is typed wrong in the grid, the second changes square, and a call
    // is written in lower case.
    TMemTable& log = dm.Logg;
    log.MoveTo(0);
    log.Edit();
    // "JO8" is not a valid locator, so after the recount the row scores nothing and keeps no
    // square.
    log.SetText("MsgRe", "JO8");
    log.Post();
    log.MoveTo(1);
    log.Edit();
    log.SetText("MsgRe", "jo68aa");
    log.SetText("Call", "sm5b");
    log.Post();
    log.MoveTo(3);
    log.Edit();
    // XX00AA is stored as typed but scores nothing; JO79, the square of the second row before the
    // edit, is no longer in the log.
    log.SetText("MsgRe", "XX00AA");
    log.Post();

    nac.ReCalcAllNAC();

    const std::vector<Row> rows = Rows();
    EXPECT_EQ(rows[0].Po, 0);
    EXPECT_EQ(rows[0].Grid, "");
    EXPECT_EQ(rows[0].Mul, 0);
    // Both the locator and the call are stored in upper case after the recount, and the moved row
    // claims the new square JO68.
    EXPECT_EQ(rows[1].MsgRe, "JO68AA");
    EXPECT_EQ(rows[1].Mu, "JO68");
    EXPECT_EQ(rows[1].Mul, 1);
    // The expected points are derived from the locators, rounded up, instead of written as a
    // literal.
    EXPECT_EQ(rows[1].Po, static_cast<int>(std::ceil(LocDistance("JO89AA", "JO68AA"))));
    EXPECT_EQ(log.RowAt(1)->Values[log.FieldIndex("Call")], TValue{std::string("SM5B")});
    EXPECT_EQ(rows[2].Mul, 1);
    EXPECT_EQ(rows[3], (Row{"XX00AA", "", "", 0, 0, 0, 0, 284, ""}));
    // The two squares are JO68 and JO99; JO89 went with the invalid first row.
    EXPECT_EQ(session.NacPts.NacSquares, 2);
    // One warning lists both rows without a valid locator, rows 1 and 4; the valid row 2 is not
    // named.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Warning);
    EXPECT_NE(dialogs.asked[0].text.find("Rad 1: SM5A JO8"), std::string::npos);
    EXPECT_NE(dialogs.asked[0].text.find("Rad 4: SM5D XX00AA"), std::string::npos);
    EXPECT_EQ(dialogs.asked[0].text.find("Rad 2"), std::string::npos);
}

// A QSO appended since the last count is added to it; any other change of the log, or
// counts changed meanwhile, gives a whole count. Either way the counts are a whole count's.
TEST_F(NacScoringTest, CountsAfterEveryChangeOfTheLogAreAWholeCountsOwn) {
    // The steps run in order and each builds on the log left by the ones before it.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"a QSO", [this] { Log("SM5A", "JO89WK"); }},
        {"a longer one", [this] { Log("OH2B", "KP20LE"); }},
        {"an equally long one", [this] { Log("OH2C", "KP20LE"); }},
        {"a duplicate", [this] { Log("SM5A", "JO89WK", true); }},
        {"an edited row",
         [this] {
             ASSERT_TRUE(dm.Logg.MoveTo(0) && dm.Logg.Edit());
             // Points written straight into the first row make the stored counts stale, so the
             // next CalcNac has to count again from the rows.
             dm.Logg.SetValue("Po", std::int32_t{900});
             ASSERT_TRUE(dm.Logg.Post());
             nac.CalcNac();
         }},
        {"counts cleared elsewhere, then a QSO",
         [this] {
             // A count that no longer matches the log; the check after this step still expects the
             // counts of a whole count.
             session.NacPts.NacQsos = 0;
             Log("LA1D", "JO59AA");
         }},
        {"a deleted row",
         [this] {
             ASSERT_TRUE(dm.Logg.MoveTo(0) && dm.Logg.Delete());
             nac.CalcNac();
         }},
        {"a recalculation", [this] { nac.ReCalcAllNAC(); }},
        {"an unsure locator", [this] { Log("SM6E", "JO67?A"); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        // Copied first, because the fresh scorer writes its whole count into the same
        // session.NacPts.
        const TNacPts followed = session.NacPts;
        RecordingNacPanel wholePanel;
        RecordingNacMap wholeMap;
        TNacScoring whole{dm,
                          {session.Logg, session.ContestKind, session.Station, session.NacPts,
                           session.Locator, session.CallParser, session.Dxc},
                          mt,
                          wholePanel,
                          wholeMap,
                          dialogs};
        // The fresh scorer shares the log and session but has its own panel and map, so its labels
        // and dots come only from this whole count.
        whole.CalcNac();
        EXPECT_TRUE(followed == session.NacPts);
        EXPECT_EQ(panel.labels, wholePanel.labels);
        // The main map gathers dots over every step, so each dot of the whole count need only have
        // been drawn there at some point.
        for (const std::string& dot : wholeMap.dots)
            EXPECT_NE(std::find(map.dots.begin(), map.dots.end(), dot), map.dots.end()) << dot;
    }
}

} // namespace
} // namespace tarvo::test
