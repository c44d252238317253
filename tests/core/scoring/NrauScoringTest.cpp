/*
 * Tests the NRAU district scoring through a fixture that wires a TMtScoring and a TNrauScoring to
 * recording views of the district grid, the rate labels and the country list. Log mirrors the
 * logging routine: it takes the values from NewQsoValues, appends a row with a fixed date and
 * time, copies MsgRe into Grid, then calls QsoPosted and CalcPoints in that order. The tests check
 * the values of each QSO, the cell colours per band, the score labels and the MU table. They also
 * check recalculation, the refresh of the multiplier window, the panel that predicts the gain of
 * the next QSO, and the country buttons.
 */
#include "scoring/NrauScoring.h"
#include "scoring/WorkedStations.h"
#include "session/TSession.h"
#include "support/RecordingScorePanel.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvo::test {
namespace {

using Cell = std::pair<int, int>; // column, row

struct RecordingGrid : NrauGridView {
    // Clears cell texts and colours but not the row colours, so a redraw can be checked to forget
    // worked colours.
    void resetGrid(int c, int r) override {
        columns = c;
        rows = r;
        texts.clear();
        colors.clear();
    }
    void setCellText(int column, int row, std::string_view text) override {
        texts[{column, row}] = std::string(text);
    }
    void setRowColor(int row, std::uint32_t rgb) override { rowColors[row] = rgb; }
    // nullopt means the cell was never coloured, which the colour cases use as the starting state
    // of a district not yet worked.
    std::optional<std::uint32_t> cellColor(int column, int row) const override {
        const auto at = colors.find({column, row});
        return at != colors.end() ? std::optional(at->second) : std::nullopt;
    }
    void setCellColor(int column, int row, std::uint32_t rgb) override {
        colors[{column, row}] = rgb;
    }
    int columns = 0;
    int rows = 0;
    std::map<Cell, std::string> texts;
    std::map<Cell, std::uint32_t> colors;
    std::map<int, std::uint32_t> rowColors;
};

struct RecordingRate : NrauRateView {
    void setRateText(NrauRateLabel label, std::string_view text) override {
        labels[label] = std::string(text);
    }
    std::map<NrauRateLabel, std::string> labels;
};

struct RecordingCountries : NrauCountryListView {
    void clearList() override { items.clear(); }
    void addListItem(std::string_view text) override { items.emplace_back(text); }
    void setListVisible(bool v) override { visible = v; }
    // Counts the calls so a test can tell how many clicks returned focus to the call field.
    void focusCall() override { ++focused; }
    std::vector<std::string> items;
    bool visible = false;
    int focused = 0;
};

struct Row {
    std::string MsgRe;
    int Po;
    int Mul;
    std::string Mu;
    bool operator==(const Row&) const = default;
};

// Prints a Row in the form of the case tables so a failing comparison can be pasted into a case.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{\"" << r.MsgRe << "\", " << r.Po << ", " << r.Mul << ", \"" << r.Mu << "\"}";
}

constexpr Cell UP{15, 5}; // Uppsala: position 15 of the SM row

class NrauScoringTest : public ::testing::Test {
protected:
    // Own district SL, and an open log, which RefreshMultWindow needs; the grid is drawn before
    // any QSO so a logged district has a cell to colour.
    NrauScoringTest() {
        session.ContestKind = ckNRAU;
        session.Station.edLaen = "SL";
        session.Logg.LogOpen = true;
        dm.CreateLogTable();
        nrau.DrawNRAUMultList();
    }

    // Logs a QSO as the logging routine does: the values, the row, the after-post steps.
    Row Log(const std::string& call, const std::string& band, const std::string& received,
            bool dupe = false, int dxcc = 284) {
        session.Logg.CurCall = call;
        session.Logg.Band = band;
        session.Logg.IsDupe = dupe;
        const TNrauQsoValues v = nrau.NewQsoValues(received);
        TMemTable& log = dm.Logg;
        log.Append();
        // Fixed date and time: the tests depend only on call, band and district.
        log.SetText("Date", "2026-12-12");
        log.SetText("UTC", "0630");
        log.SetText("Call", call);
        log.SetText("Band", band);
        log.SetText("MsgRe", v.MsgRe);
        // Grid gets the same text as MsgRe; Rows checks that the two still match, also after
        // recalculation.
        log.SetText("Grid", v.MsgRe);
        log.SetValue("Po", std::int32_t{v.Po});
        log.SetValue("Mul", std::int32_t{v.Mul});
        log.SetText("Mu", v.Mu);
        // 284 unless a test passes another country; the country buttons list QSOs by this number.
        log.SetValue("DxNr", std::int32_t{dxcc});
        EXPECT_TRUE(log.Post());
        // QsoPosted runs after Post and before CalcPoints, as in the logging routine.
        nrau.QsoPosted(v.MsgRe);
        nrau.CalcPoints();
        return {v.MsgRe, v.Po, v.Mul, v.Mu};
    }

    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        const TMemTable& log = dm.Logg;
        for (int r = 0; r < log.RecordCount(); ++r) {
            const auto& v = log.RowAt(r)->Values;
            const auto text = [&](std::string_view f) {
                const auto* s = std::get_if<std::string>(&v[log.FieldIndex(f)]);
                return s ? *s : "";
            };
            const auto number = [&](std::string_view f) {
                const auto* n = std::get_if<std::int32_t>(&v[log.FieldIndex(f)]);
                return n ? *n : -1;
            };
            EXPECT_EQ(text("Grid"), text("MsgRe"));
            rows.push_back({text("MsgRe"), number("Po"), number("Mul"), text("Mu")});
        }
        return rows;
    }

    void EditMsgRe(int row, const std::string& text) {
        dm.Logg.MoveTo(row);
        dm.Logg.Edit();
        dm.Logg.SetText("MsgRe", text);
        dm.Logg.Post();
    }

    std::string Score(ScoreLabel l) const { return panel.scoreText(l); }

    TSession session;
    TDM1 dm;
    RecordingPanel panel;
    RecordingGrid grid;
    RecordingRate rate;
    RecordingCountries countries;
    TMtScoring mt{dm, {session.Logg, session.ContestKind, session.Station, session.Score}, panel};
    TNrauScoring nrau{dm,       {session.Logg, session.ContestKind, session.Score}, mt, grid, rate,
                      countries};
};

TEST_F(NrauScoringTest, DistrictOnFortyThenEighty) {
    // A district scores 2 points and is a multiplier once per band: UP on 40 gives "40UP" and
    // colours yellow, another station on 40 adds none, and UP on 80 gives "80UP" and turns the
    // cell lime. Three QSOs give 6 points, times 2 multipliers makes 12.
    EXPECT_EQ(Log("SM5AAA", "40", "UP"), (Row{"UP", 2, 1, "40UP"}));
    EXPECT_TRUE(session.Logg.NewMult);
    EXPECT_EQ(grid.cellColor(UP.first, UP.second), NrauYellow);

    EXPECT_EQ(Log("SM5BBB", "40", "UP"), (Row{"UP", 2, 0, ""}));
    EXPECT_FALSE(session.Logg.NewMult);
    EXPECT_EQ(grid.cellColor(UP.first, UP.second), NrauYellow);

    EXPECT_EQ(Log("SM5AAA", "80", "UP"), (Row{"UP", 2, 1, "80UP"}));
    EXPECT_EQ(grid.cellColor(UP.first, UP.second), NrauLime);
    EXPECT_EQ(grid.colors.size(), 1u); // no other cell touched

    EXPECT_EQ(Score(ScoreLabel::mTot), "2");
    EXPECT_EQ(Score(ScoreLabel::Pts), "6");
    EXPECT_EQ(Score(ScoreLabel::Score), "12");
    EXPECT_EQ(dm.MU.RecordCount(), 1);
    // MU keeps a single row for UP, and each band column holds the first call that worked it
    // there.
    EXPECT_EQ(dm.MU.Text("40"), "SM5AAA");
    EXPECT_EQ(dm.MU.Text("80"), "SM5AAA");
}

TEST_F(NrauScoringTest, InvalidDuplicateAndOwnDistrict) {
    struct Case {
        const char* call;
        const char* band;
        const char* received;
        bool dupe;
        Row expected;
        bool newMult;
    };
    const Case cases[] = {
        {"SM0AAA", "80", "SL", false, {"SL", 2, 1, "80SL"}, true}, // the own district counts
        {"OH2AA", "80", "XX", false, {"XX?", 0, 0, ""}, false},    // not in the table
        {"OH2BB", "80", "", false, {"?", 0, 0, ""}, false},
        {"OH2CC", "80", "U?", false, {"U??", 0, 0, ""}, false},
        {"OH2DD", "40", "UUU", false, {"UUU?", 0, 0, ""}, false},
        {"SM0AAA", "80", "SL", true, {"SL", 0, 0, ""}, false},
        // A new district on a duplicate scores nothing and claims nothing.
        {"OZ1AA", "40", "FY", true, {"FY", 0, 0, ""}, false},
        {"OZ1BB", "40", "FY", false, {"FY", 2, 1, "40FY"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.band + " " + c.received);
        EXPECT_EQ(Log(c.call, c.band, c.received, c.dupe), c.expected);
        EXPECT_EQ(session.Logg.NewMult, c.newMult);
    }
    // XX and UUU are registered all the same and counted; FY by the station after the
    // duplicate.
    EXPECT_EQ(dm.MU.RecordCount(), 4);
    EXPECT_EQ(UnikaText(dm.MU.RecordCount()), "Unika : 4 st");
    EXPECT_EQ(Score(ScoreLabel::Score), "8");
    // FY was claimed on 40 by the station after the duplicate, so its cell is yellow.
    EXPECT_EQ(grid.cellColor(4, 4), NrauYellow); // FY
}

TEST_F(NrauScoringTest, RepeatOfAZeroPointQsoIsNoDuplicate) {
    Log("SM5AAA", "40", "?");
    // Set by hand, unlike the NAC fixture, before the repeat of the call that scored nothing.
    session.Logg.PrevQsoZeroPoints = true;
    EXPECT_EQ(Log("SM5AAA", "40", "UP", true), (Row{"UP", 2, 1, "40UP"}));
    EXPECT_FALSE(session.Logg.IsDupe);
}

TEST_F(NrauScoringTest, CellColourFromEveryStateAndBand) {
    struct Case {
        std::optional<std::uint32_t> before;
        const char* band;
        bool changed;
        std::uint32_t after;
    };
    // Worked on 40 only gives yellow, on 80 only gives aqua, and on both gives lime. Logging a
    // band the cell already shows, or any band on lime, changes nothing and returns false.
    const Case cases[] = {
        {std::nullopt, "40", true, NrauYellow}, {std::nullopt, "80", true, NrauAqua},
        {NrauYellow, "40", false, NrauYellow},  {NrauYellow, "80", true, NrauLime},
        {NrauAqua, "40", true, NrauLime},       {NrauAqua, "80", false, NrauAqua},
        {NrauLime, "40", false, NrauLime},      {NrauLime, "80", false, NrauLime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.band) + " from " +
                     (c.before ? std::to_string(*c.before) : std::string("none")));
        grid.colors.clear();
        if (c.before)
            grid.colors[UP] = *c.before;
        EXPECT_EQ(nrau.SokNrauMultis("UP", c.band), c.changed);
        EXPECT_EQ(grid.cellColor(UP.first, UP.second), c.after);
    }
    // An unknown or empty district returns false and colours nothing, so only the UP cell was ever
    // coloured.
    EXPECT_FALSE(nrau.SokNrauMultis("XX", "40"));
    EXPECT_FALSE(nrau.SokNrauMultis("", "40"));
    EXPECT_EQ(grid.colors.size(), 1u);
}

TEST_F(NrauScoringTest, GridHoldsTheTableInCountryRows) {
    // 136 districts fill an 8 by 26 grid, one country per row; every district has a text, and each
    // row has its own background colour.
    EXPECT_EQ(NrauDistricts().size(), 136u);
    EXPECT_EQ(grid.columns, 26);
    EXPECT_EQ(grid.rows, 8);
    EXPECT_EQ(grid.texts.size(), 136u);
    const std::map<Cell, std::string> samples{{{0, 0}, "HM"},  {{10, 0}, "SR"}, {{15, 0}, "VP"},
                                              {{20, 1}, "VG"}, {{0, 3}, "AL"},  {UP, "UP"},
                                              {{0, 6}, "IS"},  {{25, 7}, "VR"}};
    for (const auto& [cell, code] : samples)
        EXPECT_EQ(grid.texts[cell], code) << cell.first << "," << cell.second;
    const std::map<int, std::uint32_t> rowColors{{0, 0xCFFCCA}, {1, 0xFFFFCA}, {2, 0xE1F0FF},
                                                 {3, 0xE8FFF3}, {4, 0xE8FFC3}, {5, 0xEFF0AA},
                                                 {6, 0xFFD5EA}, {7, 0xBBDDFF}};
    EXPECT_EQ(grid.rowColors, rowColors);

    // Drawing again (the log closed) forgets the worked colours.
    Log("SM5AAA", "40", "UP");
    nrau.DrawNRAUMultList();
    EXPECT_TRUE(grid.colors.empty());
}

TEST_F(NrauScoringTest, RecalculationReproducesTheNewQsoValues) {
    Log("SM5AAA", "40", "UP");
    Log("SM5BBB", "40", "UP");
    Log("SM5AAA", "40", "UP", true);
    Log("OH2AA", "80", "XX");
    Log("LA1AA", "80", "?");
    Log("SM0AAA", "80", "SL");
    Log("SM5AAA", "80", "UP");
    Log("ES1AA", "40", "HM");
    Log("ES1AA", "40", "TA", true); // a duplicate in a new district
    Log("ES2BB", "40", "TA");
    const std::vector<Row> logged = Rows();
    const auto labels = panel.labels;
    const auto colors = grid.colors;

    // Logging one QSO at a time counted XX as unique; the recalculation counts only UP, SL, HM and
    // TA.
    EXPECT_EQ(nrau.ReCalcNRAU(), "Unika : 4 st"); // XX is left out now

    EXPECT_EQ(Rows(), logged);
    EXPECT_EQ(panel.labels, labels);
    EXPECT_EQ(grid.colors, colors);
    // The lookup matches the call in lower case too, and the LA1AA row with "?" left no worked
    // entry on 80.
    EXPECT_TRUE(IsQsoB4(dm.tblWS, "sm5aaa", "40"));
    EXPECT_FALSE(IsQsoB4(dm.tblWS, "LA1AA", "80")); // a row without a district registers nothing
}

TEST_F(NrauScoringTest, RecalculationAfterADistrictBecameUnknown) {
    Log("SM5AAA", "40", "UP");
    Log("SM0AAA", "40", "SL");
    Log("SM0BBB", "40", "SL");
    // The district typed in lower case is stored upper case as "SL".
    Log("SM0AAA", "80", "sl");
    EditMsgRe(1, "?");

    // With row 1 made "?", the next SL station on 40 takes its multiplier, leaving 3 QSOs of 2
    // points and 3 multipliers, 18 in all.
    EXPECT_EQ(nrau.ReCalcNRAU(), "Unika : 2 st");

    EXPECT_EQ(
        Rows(),
        (std::vector<Row>{
            {"UP", 2, 1, "40UP"}, {"?", 0, 0, ""}, {"SL", 2, 1, "40SL"}, {"SL", 2, 1, "80SL"}}));
    EXPECT_EQ(Score(ScoreLabel::Score), std::to_string(3 * 6));
    // Outside the NRAU nothing is recomputed.
    EditMsgRe(0, "?");
    // With another contest kind the recalculation returns nothing and the stored row keeps its old
    // values.
    session.ContestKind = ckMT;
    EXPECT_EQ(nrau.ReCalcNRAU(), std::nullopt);
    dm.Logg.MoveTo(0);
    EXPECT_EQ(dm.Logg.Text("Grid"), "UP");
    EXPECT_EQ(dm.Logg.Text("Po"), "2");
}

TEST_F(NrauScoringTest, MultiplierWindowRefreshRebuildsTableAndColours) {
    Log("SM5AAA", "40", "UP");
    Log("SM5AAA", "80", "UP");
    Log("OH2AA", "80", "XX");
    grid.colors.clear();

    // Colours are rebuilt from the log, and the unique count leaves out XX.
    EXPECT_EQ(nrau.RefreshMultWindow(), "Unika : 1 st");
    EXPECT_EQ(grid.cellColor(UP.first, UP.second), NrauLime);
    EXPECT_EQ(dm.MU.Text("Grid"), "UP");

    session.Logg.LogOpen = false;
    // A closed log refreshes nothing.
    EXPECT_EQ(nrau.RefreshMultWindow(), std::nullopt);
}

TEST_F(NrauScoringTest, WhatIfPanel) {
    // The ratios are set in advance to show that they keep their text while there are no
    // multipliers.
    rate.labels[NrauRateLabel::lblNQM] = "3,0";
    rate.labels[NrauRateLabel::lblNNMV] = "2,5";
    Log("OH2AA", "80", "XX");
    Log("OH2BB", "40", "?");
    // M = 0: what a new QSO gives is 0, the ratios keep their texts.
    const std::map<NrauRateLabel, std::string> withoutMults{{NrauRateLabel::lblNNQP, "0"},
                                                            {NrauRateLabel::lblNNMP, "2"},
                                                            {NrauRateLabel::lblNQM, "3,0"},
                                                            {NrauRateLabel::lblNNMV, "2,5"}};
    // With points 0 and no multipliers, a new QSO gains 0, and a new multiplier gains (0 + 2)
    // times 1, which is 2.
    EXPECT_EQ(rate.labels, withoutMults);

    Log("SM5AAA", "40", "UP");
    Log("SM5BBB", "40", "UP");
    Log("SM5AAA", "80", "UP");
    // Q 5, M 2, P 6.
    const std::map<NrauRateLabel, std::string> withMults{{NrauRateLabel::lblNNQP, "4"},
                                                         {NrauRateLabel::lblNNMP, "12"},
                                                         {NrauRateLabel::lblNQM, "2,5"},
                                                         {NrauRateLabel::lblNNMV, "3,0"}};
    // Score 6 times 2 is 12: one more QSO gives 8 times 2, 16, a gain of 4; a new multiplier gives
    // 8 times 3, 24, a gain of 12. The ratios are Q/M = 2,5 and P/M = 3,0, with a decimal comma.
    EXPECT_EQ(rate.labels, withMults);
}

TEST_F(NrauScoringTest, CountryButtonsListAndHide) {
    Log("SM5AAA", "40", "UP", false, 284);
    Log("LA1AA", "40", "OS", false, 266);
    Log("JW5AA", "80", "SV", false, 259);
    Log("OH1AA", "80", "VA", false, 224);
    Log("K1AA", "80", "XX", false, 291);

    nrau.CountryButtonClick(1); // LA
    // Button 1 lists the QSOs with country numbers 266 and 259 as call, district and band; K1AA
    // with 291 appears under no button clicked here.
    EXPECT_EQ(countries.items, (std::vector<std::string>{"LA1AA OS 40", "JW5AA SV 80"}));
    EXPECT_TRUE(countries.visible);

    nrau.CountryButtonClick(5); // SM, while LA is shown
    EXPECT_EQ(countries.items, (std::vector<std::string>{"SM5AAA UP 40"}));

    nrau.CountryButtonClick(1); // a button whose list was shown hides it
    // Clicking the button whose list is shown hides the list and empties it.
    EXPECT_FALSE(countries.visible);
    EXPECT_TRUE(countries.items.empty());

    nrau.CountryButtonClick(5); // every tag was cleared: SM lists again
    EXPECT_EQ(countries.items, (std::vector<std::string>{"SM5AAA UP 40"}));
    nrau.CountryButtonClick(6); // TF: none worked
    EXPECT_TRUE(countries.items.empty());
    EXPECT_TRUE(countries.visible);
    // Focus returned to the call field once for each of the five clicks.
    EXPECT_EQ(countries.focused, 5);
}

} // namespace
} // namespace tarvo::test
