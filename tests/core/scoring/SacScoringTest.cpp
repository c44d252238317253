/*
 * Tests TSacScoring, which works out the points, multiplier marks, country and grid of each new
 * SAC QSO, keeps per-band counters in session.Sac, draws the score panel, and recounts or
 * recalculates a whole log. The fixture links a TSession loaded with a small prefix list, a TDM1
 * log table, one RecordingViews object that stands in for every view, and scripted dialogs. Log
 * follows the logging order: duplicate check, new QSO values, row, then counters. Rows and
 * Countries read back the log and the worked-countries table for comparison. The SacRules tests
 * check the number, band and Scandinavian helpers by themselves.
 */
#include "scoring/SacScoring.h"
#include "scoring/WorkedStations.h"
#include "session/TSession.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tarvo::test {
namespace {

// Positions chosen so that the country squares come out exactly: lon and lat × 180.
constexpr std::string_view Prefixes =
    "header 1\n"
    "header 2\n"
    "header 3\n"
    "0100|2700|10350|Sweden|SM|||EU||284||x|y|SM#,SA#\n"
    "0100|4500|10800|Finland|OH|||EU||224||x|y|OH#\n"
    "0100|1800|10800|Norway|LA|||EU||266||x|y|LA#\n"
    "0100|1800|9900|Fed. Rep. of Germany|DL|||EU||230||x|y|D[A-R]#\n"
    "0100|-16200|6300|United States|K|||NA||291||x|y|K#,W#,N#\n";

// A single object implements all five view interfaces, so the fixture can pass `views` for each of
// them and check everything in one place. Status panel text is ignored.
struct RecordingViews : SacPanelView, SacWorkedView, StatusBarView, WorkedListsView, ProgressView {
    void setSacText(SacLabel label, std::string_view text) override {
        panel[label] = std::string(text);
    }
    void setWorkedText(SacWorkedField field, std::string_view text) override {
        worked[field] = std::string(text);
    }
    void setButtonText(Button b, std::string_view text) override { buttons[b] = text; }
    void setStatusPanel(int, std::string_view) override {}
    void showAllContinents() override { ++allContinents; }
    void refreshWorkedLists() override { ++listRefreshes; }
    // Opening and closing are recorded as text in one vector, so a test can check both their order
    // and the step count. Only the last progress step is kept.
    void openProgress(std::string_view text, int steps) override {
        progress.push_back("open " + std::string(text) + " " + std::to_string(steps));
    }
    void setProgress(int done) override { lastStep = done; }
    void closeProgress() override { progress.push_back("close"); }

    std::map<SacLabel, std::string> panel;
    std::map<SacWorkedField, std::string> worked;
    std::map<Button, std::string> buttons;
    int allContinents = 0;
    int listRefreshes = 0;
    std::vector<std::string> progress;
    int lastStep = 0;
};

// The scoring fields of a log row.
struct Row {
    int Po;
    int Mul;
    std::string Mu;
    std::string NDx;
    std::string Grid;
    int DxNr;
    // The defaulted comparison lets EXPECT_EQ compare all six fields at once, and the operator
    // below prints both rows when they differ.
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{" << r.Po << ", " << r.Mul << ", \"" << r.Mu << "\", \"" << r.NDx << "\", \""
              << r.Grid << "\", " << r.DxNr << "}";
}

class SacScoringTest : public ::testing::Test {
protected:
    // The prefix list must be loaded before any QSO is logged, because every country, grid and
    // number lookup goes through CallParser.
    SacScoringTest() {
        session.ContestKind = ckSAC;
        session.Station.edLocator = " JO99BM ";
        session.CallParser.LoadList(Prefixes);
        dm.CreateLogTable();
    }

    // Logs a QSO as the logging routine does: the duplicate test, the values of a new QSO,
    // the row, the counters.
    Row Log(const std::string& call, const std::string& band, const std::string& number) {
        session.Logg.CurCall = call;
        session.Logg.Band = band;
        // IsQsoB4 also registers the call on the band: the second DL1ABC on 20 comes back as a
        // duplicate. It must run before NewQsoValues, which reads IsDupe.
        session.Logg.IsDupe = IsQsoB4(dm.tblWS, call, band);
        const TSacQsoValues v = sac.NewQsoValues(number);
        TMemTable& log = dm.Logg;
        log.Append();
        log.SetText("Date", "2026-09-19");
        log.SetText("UTC", "1200");
        log.SetText("Call", call);
        log.SetText("Band", band);
        log.SetText("NumRe", number);
        log.SetValue("Po", std::int32_t{v.Po});
        log.SetValue("Mul", std::int32_t{v.Mul});
        log.SetText("Mu", v.Mu);
        log.SetText("NDx", v.NDx);
        log.SetText("Grid", v.Grid);
        log.SetValue("DxNr", std::int32_t{v.DxNr});
        // QRB and QTF come from session.Locator, which NewQsoValues has just set for this call.
        log.SetValue("QRB", StoredQrb(session.Locator.Qrb));
        log.SetValue("QTF", static_cast<std::int32_t>(std::lround(session.Locator.Qtf)));
        EXPECT_TRUE(log.Post());
        // The counters are updated only after the row has been posted, as in logging.
        sac.CountNewQso(band, v.Po, v.Mul);
        return {v.Po, v.Mul, v.Mu, v.NDx, v.Grid, v.DxNr};
    }

    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        const TMemTable& log = dm.Logg;
        for (int r = 0; r < log.RecordCount(); ++r) {
            const auto& v = log.RowAt(r)->Values;
            // A field that holds no int32 reads as -1, and one that holds no string reads as "",
            // so a Grid cleared to an empty TValue reads as "".
            const auto number = [&](std::string_view f) {
                const auto* n = std::get_if<std::int32_t>(&v[log.FieldIndex(f)]);
                return n ? *n : -1;
            };
            const auto text = [&](std::string_view f) {
                const auto* s = std::get_if<std::string>(&v[log.FieldIndex(f)]);
                return s ? *s : "";
            };
            rows.push_back({number("Po"), number("Mul"), text("Mu"), text("NDx"), text("Grid"),
                            number("DxNr")});
        }
        return rows;
    }

    // The worked-countries table as "prefix:bands".
    std::vector<std::string> Countries() const {
        std::vector<std::string> list;
        const TMemTable& t = dm.tblWkdDxcc;
        for (int r = 0; r < t.RecordCount(); ++r) {
            const auto& v = t.RowAt(r)->Values;
            std::string entry = std::get<std::string>(v[t.FieldIndex("Prefix")]) + ":";
            // A band counts as worked whenever its column holds a string, whatever the text.
            for (const char* band : {"80", "40", "20", "15", "10"})
                if (std::holds_alternative<std::string>(v[t.FieldIndex(band)]))
                    entry += std::string(" ") + band;
            list.push_back(entry);
        }
        return list;
    }

    std::string Label(SacLabel l) const {
        // "(unset)" tells a label that was never drawn apart from one drawn empty.
        return views.panel.contains(l) ? views.panel.at(l) : "(unset)";
    }

    TSession session;
    TDM1 dm;
    RecordingViews views;
    ScriptedDialogs dialogs;
    // Declared after the members it refers to, so they are built first, since members are
    // initialised in declaration order.
    TSacScoring sac{dm,
                    {session.Logg, session.ContestKind, session.Station, session.Sac,
                     session.Locator, session.CallParser, session.Dxc},
                    {views, views, views, views, views, dialogs}};
};

struct LoggedQso {
    const char* call;
    const char* band;
    const char* number;
    // Expected values are written as {Po, Mul, Mu, NDx, Grid, DxNr}.
    Row expected;
};

// A small contest covering every rule of a new QSO, in the order it is logged.
const LoggedQso Contest[] = {
    {"DL1ABC", "20", "5", {2, 1, "20DL", "*", "JO55", 230}},
    {"DL2XYZ", "20", "7", {2, 0, "", "", "JO55", 230}},       // country already worked on 20
    {"DL1ABC", "40", "12", {2, 1, "40DL", "*", "JO55", 230}}, // again a multiplier on 40
    {"W1AW", "20", "3", {3, 1, "20K", "*", "EM55", 291}},
    {"W2XX", "20", "004", {3, 0, "", "", "EM55", 291}},
    {"OH2AA", "20", "5", {0, 0, "", "", "KP20", 224}}, // Scandinavian: nothing
    {"SM5AA", "20", "5", {0, 0, "", "", "JO77", 284}},
    {"LA1A", "40", "1 2", {0, 0, "", "", "JP50", 266}},
    {"DL1ABC", "20", "8", {0, 0, "", "", "JO55", 230}}, // duplicate
    {"XX9ZZ", "20", "5", {0, 0, "", "?", "????", 999}}, // unknown country
    {"DL3Q", "15", "0", {0, 0, "", "*", "JO55", 230}},  // no number: registered all the same
    {"DL4Q", "15", "9", {2, 0, "", "", "JO55", 230}},   // so this one is no multiplier
    {"DL5Q", "10", "", {0, 0, "", "*", "JO55", 230}},
    {"DL6Q", "80", "1?", {0, 0, "", "*", "JO55", 230}},
    {"W3LPL", "80", " 1 5 ", {3, 1, "80K", "*", "EM55", 291}}, // digits and spaces count
};

// Each QSO is checked against its expected row as it is logged. A known country also gives a QRB
// over 100, the current grid and the QRB button text. The unknown one (999) leaves QRB and QTF at
// 0. DL is registered on all five bands, because QSOs with a number that is not valid still
// register their country, while the Scandinavian and unknown countries are never registered.
TEST_F(SacScoringTest, PointsMultipliersAndCountryOfNewQsos) {
    for (const LoggedQso& q : Contest) {
        SCOPED_TRACE(std::string(q.call) + " " + q.band + " \"" + q.number + "\"");
        EXPECT_EQ(Log(q.call, q.band, q.number), q.expected);
        if (q.expected.DxNr == 999) {
            EXPECT_EQ(session.Locator.Qrb, 0);
            EXPECT_EQ(session.Locator.Qtf, 0);
        } else {
            EXPECT_GT(session.Locator.Qrb, 100);
            EXPECT_EQ(session.Logg.CurGrid, q.expected.Grid);
            EXPECT_EQ(views.buttons[Button::btnQRB], QrbButtonText(session.Locator.Qrb));
        }
    }
    EXPECT_EQ(Countries(), (std::vector<std::string>{"DL: 80 40 20 15 10", "K: 80 20"}));
}

TEST_F(SacScoringTest, PointsTextFollowsDuplicateAndCountry) {
    session.Logg.CurCall = "DL1ABC";
    // SacQsoPoints works from the country found by the last NewQsoValues call, so each call is set
    // before its points are asked for.
    sac.NewQsoValues("5");
    EXPECT_EQ(sac.SacQsoPoints("5"), "2");
    // "0" is not a valid number, so it gives no points even for a country worth 2.
    EXPECT_EQ(sac.SacQsoPoints("0"), "0");
    session.Logg.IsDupe = true;
    EXPECT_EQ(sac.SacQsoPoints("5"), "0");
    session.Logg.IsDupe = false;
    session.Logg.CurCall = "K1ZZ";
    sac.NewQsoValues("5");
    EXPECT_EQ(sac.SacQsoPoints("5"), "3");
}

TEST(SacRules, ScandinavianCountries) {
    for (int number : ScandinavianDxcc)
        EXPECT_TRUE(IsScandinavian(std::to_string(number))) << number;
    // These cover an empty text, other countries' numbers, text that only begins like a
    // Scandinavian number or goes on past it, and letters.
    for (const char* number : {"", "230", "291", "999", "28", "2840", "abc"})
        EXPECT_FALSE(IsScandinavian(number)) << number;
}

TEST(SacRules, ValidNumbersByContest) {
    struct Case {
        ContestKindCode kind;
        const char* text;
        bool valid;
    };
    // In SAC a number is valid when it holds digits and spaces only and at least one digit is not
    // 0, so "007" passes and "0 0" does not. For ckMT and ckNAC the text is not checked. For the
    // other contests shown every text is invalid.
    const Case cases[] = {
        {ckSAC, "5", true},    {ckSAC, " 123 ", true},  {ckSAC, "1 2", true},
        {ckSAC, "00", false},  {ckSAC, "0", false},     {ckSAC, " 0 ", false},
        {ckSAC, "000", false}, {ckSAC, "0 0", false},   {ckSAC, "007", true},
        {ckSAC, "", false},    {ckSAC, "  ", false},    {ckSAC, "1?", false},
        {ckSAC, "12a", false}, {ckMT, "", true},        {ckNAC, "x", true},
        {ckNRAU, "5", false},  {ckJultest, "5", false}, {ckPortabel, "5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidSacNumber(c.kind, c.text), c.valid)
            << int{c.kind} << " \"" << c.text << "\"";
}

TEST(SacRules, BandsReadAsNumbers) {
    // The index follows the order 80, 40, 20, 15, 10, and a leading space is allowed. Other bands
    // give nullopt, including "07".
    EXPECT_EQ(SacBandIndex("80"), 0u);
    EXPECT_EQ(SacBandIndex(" 10"), 4u);
    EXPECT_EQ(SacBandIndex("15"), 3u);
    for (const char* band : {"160", "6", "2", "07", "", "x"})
        EXPECT_EQ(SacBandIndex(band), std::nullopt) << band;
}

TEST_F(SacScoringTest, PanelWithTenMultipliersAndTwoHundredPoints) {
    // The arrays run 80, 40, 20, 15, 10.
    session.Sac.SacMul = {4, 3, 2, 1, 0};
    session.Sac.SacPts = {80, 60, 40, 20, 0};
    session.Sac.SacQso = {40, 30, 20, 10, 0};
    session.Sac.SacZero = {1, 0, 2, 0, 0};
    // Totals are 100 QSOs, 10 multipliers and 200 points, so the score is 200 × 10 = 2000.
    // Zero-point QSOs add up to 3. One more EU QSO is worth 2 × 10 = 20 and one more DX QSO 3 × 10
    // = 30. A new multiplier from EU is worth 202 × 11 − 2000 = 222, and from DX 203 × 11 − 2000 =
    // 233. For the comparison figure, a = Round(25), b = Round(227.5) = 228 by rounding half to
    // even, and 228 / 25 shows as 9. QSOs per multiplier print with a comma and two decimals.
    sac.DrawSacPts();
    const std::map<SacLabel, std::string> expected{{SacLabel::sQ80, "40"},
                                                   {SacLabel::sQ40, "30"},
                                                   {SacLabel::sQ20, "20"},
                                                   {SacLabel::sQ15, "10"},
                                                   {SacLabel::sQ10, "0"},
                                                   {SacLabel::sM80, "4"},
                                                   {SacLabel::sM40, "3"},
                                                   {SacLabel::sM20, "2"},
                                                   {SacLabel::sM15, "1"},
                                                   {SacLabel::sM10, "0"},
                                                   {SacLabel::sP80, "80"},
                                                   {SacLabel::sP40, "60"},
                                                   {SacLabel::sP20, "40"},
                                                   {SacLabel::sP15, "20"},
                                                   {SacLabel::sP10, "0"},
                                                   {SacLabel::lbl80d, "1"},
                                                   {SacLabel::lbl40d, "0"},
                                                   {SacLabel::lbl20d, "2"},
                                                   {SacLabel::lbl15d, "0"},
                                                   {SacLabel::lbl10d, "0"},
                                                   {SacLabel::sQTot, "100"},
                                                   {SacLabel::sMTot, "10"},
                                                   {SacLabel::sPTot, "200"},
                                                   {SacLabel::lblDtot, "3"},
                                                   {SacLabel::sScore, "2000"},
                                                   {SacLabel::lblEuQSOPts, "20"},
                                                   {SacLabel::lblDxQsoPts, "30"},
                                                   {SacLabel::lblNewMultPts, "222"},
                                                   {SacLabel::NewDxMultPts, "233"},
                                                   {SacLabel::lblEuQvsMul, "9"},
                                                   {SacLabel::lblQsoPerMult, "10,00"}};
    EXPECT_EQ(views.panel, expected);
}

TEST_F(SacScoringTest, WhatIfFiguresRoundHalfToEven) {
    // One multiplier: a = Round(2.5) = 2, b = Round(25.5 + 0.5) = 26, 26 / 2 = 13.
    session.Sac.SacMul = {1, 0, 0, 0, 0};
    session.Sac.SacPts = {21, 0, 0, 0, 0};
    session.Sac.SacQso = {3, 0, 0, 0, 0};
    sac.DrawSacPts();
    EXPECT_EQ(Label(SacLabel::lblEuQvsMul), "13");
    EXPECT_EQ(Label(SacLabel::lblQsoPerMult), "3,00");
}

TEST_F(SacScoringTest, NoMultipliersYetKeepsTheQsoPerMultiplierText) {
    // A value set in advance shows whether DrawSacPts writes the QSO-per-multiplier label when
    // there are no multipliers.
    views.panel[SacLabel::lblQsoPerMult] = "2,50";
    session.Sac.SacPts = {0, 0, 6, 0, 0};
    session.Sac.SacQso = {0, 0, 3, 0, 0};
    sac.DrawSacPts();
    // a = 2.5: b = Round((8 + 9) / 2) = 8, 8 / 2.5 = 3.2.
    EXPECT_EQ(Label(SacLabel::lblEuQvsMul), "3");
    EXPECT_EQ(Label(SacLabel::sScore), "0");
    EXPECT_EQ(Label(SacLabel::lblNewMultPts), "8");
    EXPECT_EQ(Label(SacLabel::NewDxMultPts), "9");
    EXPECT_EQ(Label(SacLabel::lblQsoPerMult), "2,50");

    // NollaSacPts zeroes both the panel labels and the counters.
    sac.NollaSacPts();
    EXPECT_EQ(Label(SacLabel::sQ20), "0");
    EXPECT_EQ(Label(SacLabel::sPTot), "0");
    EXPECT_EQ(session.Sac.SacQso[2], 0);
}

void ExpectSameCounters(const TSacCounters& a, const TSacCounters& b) {
    EXPECT_EQ(a.SacQso, b.SacQso);
    EXPECT_EQ(a.SacMul, b.SacMul);
    EXPECT_EQ(a.SacPts, b.SacPts);
    EXPECT_EQ(a.SacZero, b.SacZero);
    EXPECT_EQ(a.SacPtsTotal, b.SacPtsTotal);
}

TEST_F(SacScoringTest, RecountMatchesTheCountersOfTheLoggedQsos) {
    for (const LoggedQso& q : Contest)
        Log(q.call, q.band, q.number);
    const TSacCounters logged = session.Sac;
    const auto labels = views.panel;
    // Every logged QSO counts on its band, including duplicates, unknown countries and
    // Scandinavians, and the zero-point ones are also counted in SacZero. The multipliers are DL
    // on 40 and 20 and K on 20 and 80. The points are 17, so the score is 4 × 17.
    EXPECT_EQ(logged.SacQso, (std::array<int, 5>{2, 2, 8, 2, 1}));
    EXPECT_EQ(logged.SacMul, (std::array<int, 5>{1, 1, 2, 0, 0}));
    EXPECT_EQ(logged.SacZero, (std::array<int, 5>{1, 1, 4, 1, 1}));
    EXPECT_EQ(logged.SacPtsTotal, 2 + 2 + 2 + 3 + 3 + 2 + 3);
    EXPECT_EQ(Label(SacLabel::sScore), std::to_string(4 * 17));

    // After clearing the counters, ReCalcSac must rebuild them and redraw identical labels from
    // the stored rows alone.
    session.Sac = {};
    sac.ReCalcSac();
    ExpectSameCounters(session.Sac, logged);
    EXPECT_EQ(views.panel, labels);
}

TEST_F(SacScoringTest, RecountOfAnEmptyLogLeavesTheCounters) {
    // A log with no rows leaves a counter that is already set untouched and draws nothing.
    session.Sac.SacQso[1] = 7;
    sac.ReCalcSac();
    EXPECT_EQ(session.Sac.SacQso[1], 7);
    EXPECT_TRUE(views.panel.empty());
}

TEST_F(SacScoringTest, RecalculationReproducesTheNewQsoValues) {
    for (const LoggedQso& q : Contest)
        Log(q.call, q.band, q.number);
    const std::vector<Row> logged = Rows();
    const TSacCounters counters = session.Sac;
    const auto labels = views.panel;
    // Spoil every derived field, the worked tables and the counters.
    dm.Logg.UpdateRows([&](TRow& row) {
        row.Values[dm.Logg.FieldIndex("Po")] = std::int32_t{9};
        row.Values[dm.Logg.FieldIndex("Mul")] = std::int32_t{1};
        row.Values[dm.Logg.FieldIndex("Mu")] = std::string("X");
        row.Values[dm.Logg.FieldIndex("NDx")] = std::string("D");
        row.Values[dm.Logg.FieldIndex("Grid")] = TValue{};
        row.Values[dm.Logg.FieldIndex("DxNr")] = std::int32_t{0};
    });
    // Registers a station that is not in the log, which the recalculation has to drop.
    IsQsoB4(dm.tblWS, "SM5ZZZ", "80");
    session.Sac = {};
    // A band and a continent filter set here must not survive the recalculation: Band is put back
    // and the filter is cleared.
    session.Logg.Band = "15";
    dm.tblWkdDxcc.SetFilter({{"Continent", "EU"}});

    // Recomputes every row from Call, Band and NumRe in log order, rebuilding the worked tables
    // and the counters. It shows one progress step per row, 15 here.
    sac.ReCalculateSac();

    EXPECT_EQ(Rows(), logged);
    // The worked countries are rebuilt from the multiplier rows: a country worked only
    // without a valid number is no longer registered on that band.
    EXPECT_EQ(Countries(), (std::vector<std::string>{"DL: 40 20", "K: 80 20"}));
    ExpectSameCounters(session.Sac, counters);
    EXPECT_EQ(views.panel, labels);
    EXPECT_EQ(session.Logg.Band, "15");
    EXPECT_TRUE(dm.tblWkdDxcc.Filter().empty());
    EXPECT_EQ(views.progress,
              (std::vector<std::string>{"open Omräkning av loggen... 15", "close"}));
    EXPECT_EQ(views.lastStep, 15);
    EXPECT_EQ(views.listRefreshes, 1);
    EXPECT_GE(views.allContinents, 1);
    // The worked stations are those of the log again.
    EXPECT_FALSE(IsQsoB4(dm.tblWS, "SM5ZZZ", "80"));
    EXPECT_TRUE(IsQsoB4(dm.tblWS, "DL1ABC", "40"));
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(SacScoringTest, RecalculationOfAnEmptyLogOnlyTellsSo) {
    sac.ReCalculateSac();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Loggfil är tom!");
    EXPECT_TRUE(views.progress.empty());
    EXPECT_TRUE(views.panel.empty());
}

TEST_F(SacScoringTest, DeletingAMultiplierRowUnmarksItsBand) {
    Log("DL1ABC", "20", "5");
    // Only the first row is DL on 20 with a valid number, so deleting it must drop 20 from DL when
    // the worked countries are recounted.
    Log("DL1ABC", "40", "6");
    Log("OH2AA", "40", "7");
    dm.Logg.MoveTo(0);
    dm.Logg.Delete();

    sac.ReCalcSac();

    EXPECT_EQ(Countries(), (std::vector<std::string>{"DL: 40"}));
    // One multiplier is left (DL on 40), two QSOs, and one zero-point QSO from the Scandinavian
    // OH2AA.
    EXPECT_EQ(Label(SacLabel::sMTot), "1");
    EXPECT_EQ(Label(SacLabel::sQTot), "2");
    EXPECT_EQ(Label(SacLabel::lblDtot), "1");
}

TEST_F(SacScoringTest, WorkedBeforeShowsTheCallsAndTheCountrysBands) {
    Log("DL1ABC", "20", "5");
    Log("DL1ABC", "40", "6");
    Log("DL2XYZ", "10", "7");
    Log("OH2AA", "15", "8");
    using F = SacWorkedField;

    // The b_ fields show the bands of the call itself and the w fields show the bands of its
    // country. DL is marked on 10 through DL2XYZ, though DL1ABC never worked 10. Each lookup also
    // calls showAllContinents once, which makes 3 after three lookups.
    sac.ShowSacWorked("DL1ABC");
    EXPECT_EQ(views.worked, (std::map<F, std::string>{{F::b_Call, "DL1ABC"},
                                                      {F::b_80, ""},
                                                      {F::b_40, "X"},
                                                      {F::b_20, "X"},
                                                      {F::b_15, ""},
                                                      {F::b_10, ""},
                                                      {F::wCountry, "Fed. Rep. of Germany"},
                                                      {F::w80, ""},
                                                      {F::w40, "X"},
                                                      {F::w20, "X"},
                                                      {F::w15, ""},
                                                      {F::w10, "X"}}));

    // A Scandinavian country is never in the worked-countries table.
    sac.ShowSacWorked("OH2AA");
    EXPECT_EQ(views.worked[F::b_Call], "OH2AA");
    EXPECT_EQ(views.worked[F::b_15], "X");
    EXPECT_EQ(views.worked[F::wCountry], "Finland");
    EXPECT_EQ(views.worked[F::w10], "");

    // A new call of a worked country: its own bands are emptied.
    sac.ShowSacWorked("DL9NEW");
    EXPECT_EQ(views.worked[F::b_20], "");
    EXPECT_EQ(views.worked[F::b_15], "");
    EXPECT_EQ(views.worked[F::w20], "X");
    EXPECT_EQ(views.allContinents, 3);
}

} // namespace
} // namespace tarvo::test
