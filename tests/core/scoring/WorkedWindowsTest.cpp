#include "scoring/WorkedWindows.h"
#include "layout/WindowLayout.h"
#include "scoring/MtScoring.h"
#include "scoring/WorkedStations.h"
#include "session/TSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

namespace tarvo::test {
namespace {

struct RecordingPanel : ScorePanelView {
    void setScoreText(ScoreLabel, std::string_view) override {}
    std::string scoreText(ScoreLabel) const override { return {}; }
};

struct Footer : UnikaView {
    void setUnika(std::string_view t) override { text = std::string(t); }
    std::string text = "(unset)";
};

struct Memos : WkdMemoView {
    void clearMemo(WkdMemo m) override { lines[m].clear(); }
    void addMemoLine(WkdMemo m, std::string_view line) override { lines[m].emplace_back(line); }
    std::map<WkdMemo, std::vector<std::string>> lines;
};

class WorkedWindowsTest : public ::testing::Test {
protected:
    WorkedWindowsTest() {
        session.Station.edLocator = "JO99BM";
        session.Logg.LogOpen = true;
        dm.CreateLogTable();
    }

    // A row as the MT logging writes it, with its multiplier.
    void LogMt(const std::string& call, const std::string& band, const std::string& received) {
        session.Logg.Band = band;
        session.Logg.CurCall = call;
        const TMtQsoValues v = mt.NewQsoValues(received);
        Row("2026-03-07", call, band, v.MsgRe, v.Mu, v.Mul);
    }

    void Row(const std::string& date, const std::string& call, const std::string& band,
             const std::string& msgRe, const std::string& mu = "", int mul = 0) {
        TMemTable& log = dm.Logg;
        log.Append();
        for (const auto& [field, value] : {std::pair{"Date", date},
                                           {"UTC", std::string("0830")},
                                           {"Call", call},
                                           {"Band", band},
                                           {"MsgRe", msgRe},
                                           {"Grid", msgRe.substr(0, 4)},
                                           {"Mu", mu}})
            log.SetText(field, value);
        log.SetValue("Mul", std::int32_t{mul});
        ASSERT_TRUE(log.Post());
    }

    // The rows of a table as "field=value" texts of its non-empty cells, in its order.
    static std::vector<std::string> Rows(const TDataSet& table) {
        std::vector<std::string> rows;
        const std::vector<TFieldDef>& fields = table.Table().FieldDefs();
        for (int r = 0; r < table.RecordCount(); ++r) {
            std::string text;
            for (std::size_t f = 0; f < fields.size(); ++f) {
                const std::string value = ValueText(table.RowAt(r)->Values[f], fields[f].Type);
                if (!value.empty() && value != "0")
                    text += (text.empty() ? "" : " ") + fields[f].Name + "=" + value;
            }
            rows.push_back(text);
        }
        return rows;
    }

    TSession session;
    TDM1 dm;
    RecordingPanel panel;
    TMtScoring mt{dm, {session.Logg, session.ContestKind, session.Station, session.Score}, panel};
    Footer multFooter, wsFooter;
    Memos memos;
    TWorkedWindows ww{dm, session.Logg, session.ContestKind, multFooter, wsFooter, memos};
};

TEST_F(WorkedWindowsTest, MultListRebuildKeepsOneRowPerSquareWithEachBandsFirstCall) {
    LogMt("SM5A", "80", "JO89AA");
    LogMt("SM5B", "40", "JO89XX");
    EmptyTable(dm.MU);
    ww.RefreshMultList();
    EXPECT_EQ(Rows(dm.MU), (std::vector<std::string>{"Grid=JO89 80=SM5A 40=SM5B"}));
    EXPECT_EQ(multFooter.text, "Unika : 1 st");

    LogMt("SM5C", "80", "JO89BB"); // not new: stays out
    LogMt("SM5D", "40", "JO67AA");
    LogMt("SM5E", "40", "JO99BM"); // the own square is no multiplier
    // A row whose MU carries a one-digit band code and a leading space.
    Row("2026-03-07", "SM5F", "2", "JO77AA", " 2JO77", 1);
    ww.RefreshMultList();
    EXPECT_EQ(Rows(dm.MU), (std::vector<std::string>{"Grid=JO67 40=SM5D", "Grid=JO77 2=SM5F",
                                                     "Grid=JO89 80=SM5A 40=SM5B"}));
    EXPECT_EQ(multFooter.text, "Unika : 3 st");
}

// The rebuild clears the worked-squares grid and colours each multiplier's square on its
// band again, in log order.
TEST_F(WorkedWindowsTest, MultListRebuildRecoloursTheSquares) {
    struct Squares final : SquareMarks {
        std::vector<std::string> marks;
        void SokMultis(std::string_view grid, std::string_view band) override {
            marks.push_back(std::string(band) + ":" + std::string(grid));
        }
        void ClearSquares() override { marks.emplace_back("cleared"); }
    } squares;
    ww.SetSquares(&squares);
    LogMt("SM5A", "80", "JO89AA");
    LogMt("SM5B", "40", "JO89XX");
    LogMt("SM5C", "80", "JO89BB");
    LogMt("SM5D", "40", "JO67AA");
    ww.RefreshMultList();
    EXPECT_EQ(squares.marks,
              (std::vector<std::string>{"cleared", "80:JO89", "40:JO89", "40:JO67"}));
    for (ContestKindCode kind : {ckJultest, ckSAC, ckNRAU}) {
        session.ContestKind = kind;
        squares.marks.clear();
        ww.RefreshMultList();
        EXPECT_TRUE(squares.marks.empty()) << int(kind);
    }
}

TEST_F(WorkedWindowsTest, MultListRebuildOnlyInItsContestsAndWithALog) {
    LogMt("SM5A", "80", "JO89AA");
    struct Case {
        ContestKindCode kind;
        bool logOpen;
        bool emptyLog;
        bool rebuilt;
    };
    for (const Case c : {Case{ckMT, true, false, true}, Case{ckNAC, true, false, true},
                         Case{ckSAC, true, false, false}, Case{ckJultest, true, false, false},
                         Case{ckNRAU, true, false, false}, Case{ckMT, false, false, false},
                         Case{ckMT, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << c.logOpen << c.emptyLog);
        session.ContestKind = c.kind;
        session.Logg.LogOpen = c.logOpen;
        if (c.emptyLog)
            dm.CreateLogTable();
        EmptyTable(dm.MU);
        multFooter.text = "(unset)";
        ww.RefreshMultList();
        EXPECT_EQ(dm.MU.RecordCount(), c.rebuilt ? 1 : 0);
        EXPECT_EQ(multFooter.text, c.rebuilt ? "Unika : 1 st" : "(unset)");
        if (c.emptyLog)
            LogMt("SM5A", "80", "JO89AA");
    }
}

TEST_F(WorkedWindowsTest, JultestWorkedStationsMarkBandsAndPeriodsAndFillTheMemos) {
    session.ContestKind = ckJultest;
    Row("2026-12-25", "SM5A", "80", "ABCDE");
    Row("2026-12-25", "SM5B", "40", "ABCDE");
    Row("2026-12-26", "SM5A", "80", "QWERT");
    Row("2026-12-26", "SM5C", "20", "QWERT");
    Row("2026-12-26", "SM5D", "", "QWERT"); // an empty band ends the rebuild
    Row("2026-12-26", "SM5E", "80", "QWERT");
    ww.Stns2WS();
    EXPECT_EQ(Rows(dm.tblWS),
              (std::vector<std::string>{"Call=SM5A 80=X P1_80=X P2_80=X", "Call=SM5B 40=X P1_40=X",
                                        "Call=SM5C 20=X"}));
    EXPECT_EQ(wsFooter.text, "Unika : 3 st");

    struct Case {
        bool period1, period2;
        std::vector<std::string> memo40, memo80;
    };
    for (const Case& c : {Case{true, true, {"SM5B  ", ""}, {"SM5A  ", "SM5A  "}},
                          Case{false, true, {""}, {"SM5A  "}},
                          Case{true, false, {"SM5B  "}, {"SM5A  "}}, Case{false, false, {}, {}}}) {
        session.Logg.JtPeriod1 = c.period1;
        session.Logg.JtPeriod2 = c.period2;
        memos.lines[WkdMemo::WkdMemo40] = {"old"};
        ww.UpdateWkdMemo();
        EXPECT_EQ(memos.lines[WkdMemo::WkdMemo40], c.memo40);
        EXPECT_EQ(memos.lines[WkdMemo::WkdMemo80], c.memo80);
    }
}

TEST_F(WorkedWindowsTest, MemosListTheBandsCallsInMtAndNrauOnly) {
    Row("2026-03-07", "SM5B", "40", "JO89AA");
    Row("2026-03-07", "SM5A", "40", "JO89AA");
    Row("2026-03-07", "SM5A", "80", "JO89AA");
    for (ContestKindCode kind : {ckMT, ckNRAU}) {
        session.ContestKind = kind;
        ww.UpdateWkdMemo(); // nothing while the list is empty
        EXPECT_TRUE(memos.lines.empty());
    }
    ww.Stns2WS();
    for (ContestKindCode kind : {ckMT, ckNRAU}) {
        memos.lines.clear();
        session.ContestKind = kind;
        ww.UpdateWkdMemo();
        EXPECT_EQ(memos.lines[WkdMemo::WkdMemo40], std::vector<std::string>{"SM5A  SM5B  "});
        EXPECT_EQ(memos.lines[WkdMemo::WkdMemo80], std::vector<std::string>{"SM5A  "});
    }
    for (ContestKindCode kind : {ckSAC, ckNAC, ckPortabel}) {
        memos.lines.clear();
        session.ContestKind = kind;
        ww.UpdateWkdMemo();
        EXPECT_TRUE(memos.lines.empty());
    }
    ww.ClearWorkedStations();
    EXPECT_EQ(dm.tblWS.RecordCount(), 0);
    EXPECT_EQ(wsFooter.text, "Unika : 0 st");
}

TEST_F(WorkedWindowsTest, ContinentFilterShowsOneContinentOrAll) {
    TMemTable& dx = dm.tblWkdDxcc;
    for (const auto& [prefix, continent] :
         {std::pair{"SM", "EU"}, {"K", "NA"}, {"JA", "AS"}, {"DL", "EU"}, {"VK", "OC"}}) {
        dx.Append();
        dx.SetText("Prefix", prefix);
        dx.SetText("Continent", continent);
        ASSERT_TRUE(dx.Post());
    }
    EXPECT_EQ(ShowContinent(dx, 2), 2);
    EXPECT_EQ(Rows(dx),
              (std::vector<std::string>{"Prefix=SM Continent=EU", "Prefix=DL Continent=EU"}));
    EXPECT_EQ(ShowContinent(dx, 0), 0);
    EXPECT_EQ(ShowContinent(dx, 3), 1);
    EXPECT_EQ(ShowContinent(dx, AllContinents), 5);
    EXPECT_TRUE(dx.Filter().empty());
}

struct ContestState {
    const char* name;
    ContestKindCode kind;
    bool TLogg::*nacBand;
};

void Select(TSession& s, const ContestState& c) {
    s.ContestKind = c.kind;
    s.Logg.IsMT = false;
    if (c.nacBand != nullptr) {
        s.Logg.IsNac = true;
        s.Logg.*c.nacBand = true;
    }
}

TEST(WorkedWindowColumns, EachContestShowsItsBands) {
    using V = std::vector<std::string>;
    struct Case {
        ContestState contest;
        std::optional<TGridColumns> mu, ws, dxcc;
    };
    const TGridColumns closed{true, {}};
    const Case cases[] = {
        {{"MT", ckMT, nullptr},
         TGridColumns{false, V{"Grid", "80", "40"}},
         TGridColumns{false, V{"Call", "80", "40"}},
         TGridColumns{false, V{"Prefix", "Country", "80", "40"}}},
        {{"NRAU", ckNRAU, nullptr},
         TGridColumns{false, V{"Grid", "80", "40"}},
         TGridColumns{false, V{"Call", "80", "40"}},
         TGridColumns{false, V{"Prefix", "Country", "80", "40"}}},
        {{"SAC", ckSAC, nullptr},
         TGridColumns{false, V{"Grid", "80", "40", "20", "15", "10"}},
         TGridColumns{false, V{"Call", "80", "40", "20", "15", "10"}},
         TGridColumns{false, V{"Prefix", "Country", "80", "40", "20", "15", "10"}}},
        {{"JT", ckJultest, nullptr},
         closed,
         TGridColumns{false, V{"Call", "P1_40", "P1_80", "P2_40", "P2_80"}},
         closed},
        {{"NAC28", ckNAC, &TLogg::IsNac28},
         TGridColumns{false, V{"Grid", "10"}},
         TGridColumns{false, V{"Call", "10"}},
         TGridColumns{false, V{"Prefix", "Country", "10"}}},
        {{"NAC50", ckNAC, &TLogg::IsNac50},
         TGridColumns{false, V{"Grid", "6"}},
         TGridColumns{false, V{"Call", "6"}},
         TGridColumns{false, V{"Prefix", "Country", "6"}}},
        {{"NAC144", ckNAC, &TLogg::IsNac144},
         TGridColumns{false, V{"Grid", "2"}},
         TGridColumns{false, V{"Call", "2"}},
         TGridColumns{false, V{"Prefix", "Country", "2"}}},
        {{"NAC432", ckNAC, &TLogg::IsNac432},
         TGridColumns{false, V{"Grid", "07"}},
         TGridColumns{false, V{"Call", "07"}},
         TGridColumns{false, V{"Prefix", "Country", "07"}}},
        {{"NAC1296", ckNAC, &TLogg::IsNac1296},
         TGridColumns{false, V{"Grid", "02"}},
         TGridColumns{false, V{"Call", "02"}},
         TGridColumns{false, V{"Prefix", "Country", "02"}}},
        {{"Portabel", ckPortabel, nullptr}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contest.name);
        TSession s;
        Select(s, c.contest);
        EXPECT_EQ(SetMultGridCols(s.ContestKind, s.Logg), c.mu);
        EXPECT_EQ(SetWsGridCols(s.ContestKind, s.Logg), c.ws);
        EXPECT_EQ(SetDxccGridCols(s.ContestKind, s.Logg), c.dxcc);
    }
}

TEST(WorkedWindowColumns, ActivatedMultListTakesTheNacBandFromTheContestName) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::optional<TGridColumns> mu;
    };
    for (const Case& c : {Case{"NAC28MHz SSB", TGridColumns{false, V{"Grid", "10"}}},
                          Case{"NAC50MHz", TGridColumns{false, V{"Grid", "6"}}},
                          Case{"NAC144MHz", TGridColumns{false, V{"Grid", "2"}}},
                          Case{"NAC432", TGridColumns{false, V{"Grid", "07"}}},
                          Case{"NAC1296MHz", TGridColumns{false, V{"Grid", "02"}}},
                          // The 432 MHz command's own name is not among them.
                          Case{"NAC432MHz", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        // The flags say 144 MHz: only the name counts.
        TSession s;
        Select(s, {"", ckNAC, &TLogg::IsNac144});
        s.Logg.ContestName = c.name;
        EXPECT_EQ(MultGridColsOnActivate(s.ContestKind, s.Logg), c.mu);
    }
    TSession sac;
    Select(sac, {"SAC", ckSAC, nullptr});
    EXPECT_EQ(MultGridColsOnActivate(sac.ContestKind, sac.Logg),
              SetMultGridCols(sac.ContestKind, sac.Logg));
}

TEST(WorkedWindowLayoutTest, DefaultsRoundTripAndAMissingProfileIsLeftAlone) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarvo-layout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path profile = dir / "SM5XYZ.ini";

    const TWindowLayout mult = ReadWindowLayout(TIniFile(profile), MultGridLayout);
    EXPECT_EQ(mult.Place, (TPlacement{30, 500, 175, 400}));
    EXPECT_EQ(mult.GridWidth, 173);
    EXPECT_EQ(mult.Font.Name, "Verdana");
    EXPECT_EQ(mult.Font.Size, 8);
    EXPECT_EQ(mult.Columns, std::vector<TColumnLayout>(10, TColumnLayout{true, 33}));
    const TWindowLayout ws = ReadWindowLayout(TIniFile(profile), WkdGridLayout);
    EXPECT_EQ(ws.Place.Left, 590);
    EXPECT_EQ(ws.GridWidth, 283);
    EXPECT_EQ(ws.Font.Name, "");
    EXPECT_EQ(ws.Columns.size(), 14u);
    EXPECT_TRUE(ReadWindowLayout(TIniFile(profile), DxccMultLayout).Columns.empty());

    EXPECT_FALSE(StoreWindowLayout(profile, MultGridLayout, mult));
    EXPECT_FALSE(std::filesystem::exists(profile));

    std::ofstream(profile) << "[Station]\r\nCall=SM5XYZ\r\n";
    TWindowLayout changed = ws;
    changed.Place.Top = 12;
    changed.Font.Name = "Monaco";
    changed.Font.Color = 0xFF0000;
    changed.Columns[3] = {false, 50};
    ASSERT_TRUE(StoreWindowLayout(profile, WkdGridLayout, changed));
    EXPECT_EQ(ReadWindowLayout(TIniFile(profile), WkdGridLayout), changed);
    const TIniFile ini(profile);
    EXPECT_EQ(ini.ReadString("WkdGrid", "WsFontName", ""), "Monaco");
    EXPECT_EQ(ini.ReadString("WkdGrid", "Col3W", ""), "50");
    EXPECT_EQ(ini.ReadString("Station", "Call", ""), "SM5XYZ");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tarvo::test
