#include "support/FakeMainView.h"
#include "support/LogStoreFixture.h"
#include "support/TestFolder.h"

#include "logstore/LogFile.h"
#include "logstore/LogGrid.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

struct LogGridTest : ::testing::Test, LogStoreFixture {
    LogGridTest() : LogStoreFixture(TestFolder("loggrid")) {
        AddQso("SM5ABC");
        AddQso("OH2XX", "40", "1840", "KP20LE");
        store.SaveLogFile();
        events.calls.clear();
    }
    std::string SavedCell(int row, const char* field) {
        TMemTable saved;
        EXPECT_EQ(ReadLogFile(saved, session.Logg.LogFileName), "");
        saved.MoveTo(row);
        return saved.Text(field);
    }

    FakeMainView view;
    TLogGrid grid{dm, store, session.ContestKind, dialogs, view, events};
};

TEST_F(LogGridTest, ShowsTheColumnsInTheirOrder) {
    EXPECT_EQ(LogGridColumns.front().Title, "Datum");
    EXPECT_EQ(LogGridColumns[GridColumn("QTF")].Title, "Riktn");
    EXPECT_EQ(LogGridColumns.back().Title, "Tx");
    for (const TGridColumn& c : LogGridColumns)
        EXPECT_GE(dm.Logg.FieldIndex(c.Field), 0) << c.Field;
    ASSERT_TRUE(dm.Logg.MoveTo(0));
    ASSERT_TRUE(dm.Logg.Edit());
    dm.Logg.SetText("QRB", "1234.5");
    ASSERT_TRUE(dm.Logg.Post());
    EXPECT_EQ(GridCellText(dm.Logg, 0, GridColumn("QRB")), "1234,50");
    EXPECT_EQ(GridCellText(dm.Logg, 0, GridColumn("DATE")), "2026-12-24");
    EXPECT_EQ(GridCellText(dm.Logg, 1, GridColumn("NUMRE")), "");
}

TEST_F(LogGridTest, EnterPostsRecalculatesAndSaves) {
    ASSERT_TRUE(grid.SetCell(1, GridColumn("CALL"), "OH2YY"));
    EXPECT_EQ(store.OldValues().Call, "OH2XX");
    EXPECT_EQ(GridCellText(dm.Logg, 1, GridColumn("CALL")), "OH2YY"); // the edit shows at once
    EXPECT_EQ(SavedCell(1, "Call"), "OH2XX");
    grid.Confirm();
    EXPECT_EQ(dm.Logg.State(), TDataSetState::Browse);
    EXPECT_EQ(SavedCell(1, "Call"), "OH2YY");
    EXPECT_EQ(events.calls, (std::vector<std::string>{"ScoreLastQso", "RecalculateLog"}));
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(LogGridTest, AnInvalidEditIsToldOnceAndTheOldValuesComeBack) {
    const struct {
        const char* field;
        const char* value;
        const char* message;
        const char* old;
    } cases[] = {{"UTC", "2360", "Ogiltig tid!", "1840"},
                 {"BAND", "160", "Ogiltigt Band!", "40"},
                 {"DATE", "2026-02-30", "Ogiltigt Datum!", "2026-12-24"}};
    for (const auto& c : cases) {
        dialogs.asked.clear();
        ASSERT_TRUE(grid.SetCell(1, GridColumn(c.field), c.value));
        ASSERT_TRUE(grid.SetCell(1, GridColumn("NUMRE"), "042"));
        grid.Confirm();
        ASSERT_EQ(dialogs.asked.size(), 1u) << c.value;
        EXPECT_EQ(dialogs.asked[0].text, c.message);
        EXPECT_EQ(GridCellText(dm.Logg, 1, GridColumn(c.field)), c.old);
        EXPECT_EQ(SavedCell(1, "NumRe"), "042"); // what is not checked stays, and is saved
        EXPECT_EQ(dm.Logg.State(), TDataSetState::Browse);
    }
}

TEST_F(LogGridTest, ARowThatWasAlreadyWrongIsToldOnce) {
    auto rows = std::vector<std::unique_ptr<TRow>>();
    rows.push_back(std::make_unique<TRow>(*dm.Logg.RowAt(0)));
    rows.back()->Values[static_cast<std::size_t>(dm.Logg.FieldIndex("Band"))] = std::string("160");
    dm.Logg.Load(LogFieldDefs(), LogIndexDefs(), std::move(rows));
    ASSERT_TRUE(grid.SetCell(0, GridColumn("UTC"), "2360"));
    grid.Confirm();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Ogiltigt Band!");
    EXPECT_EQ(GridCellText(dm.Logg, 0, GridColumn("UTC")), "1830");
    EXPECT_EQ(dm.Logg.State(), TDataSetState::Browse);
}

TEST_F(LogGridTest, EscDropsTheEditAndGoesBackToTheCallsign) {
    for (bool entryEnabled : {true, false}) {
        view.panelEnabled[Panel::pnlEntry] = entryEnabled;
        ASSERT_TRUE(grid.SetCell(0, GridColumn("CALL"), "XXX"));
        grid.Cancel();
        EXPECT_EQ(GridCellText(dm.Logg, 0, GridColumn("CALL")), "SM5ABC");
        EXPECT_EQ(dm.Logg.State(), TDataSetState::Browse);
        EXPECT_EQ(view.focus == Field::edCall, entryEnabled);
        view.focus.reset();
    }
}

TEST_F(LogGridTest, MovingToAnotherRowConfirmsTheEdit) {
    ASSERT_TRUE(grid.SetCell(0, GridColumn("MSGRE"), "JO99AA"));
    ASSERT_TRUE(grid.SetCell(1, GridColumn("MSGRE"), "KP21AA"));
    EXPECT_EQ(SavedCell(0, "MsgRe"), "JO99AA");
    EXPECT_EQ(SavedCell(0, "Grid"), "JO99"); // the row was posted through its hooks
    EXPECT_EQ(store.OldValues().MsgRe, "KP20LE");
}

TEST_F(LogGridTest, AnOldLogWithoutTheLaterFieldsShowsThemEmpty) {
    auto fields = LogFieldDefs();
    fields.resize(20); // the old layout ends at NDx
    std::vector<std::unique_ptr<TRow>> rows;
    rows.push_back(std::make_unique<TRow>(TRow{std::vector<TValue>(20), TChangeState::Unchanged}));
    dm.Logg.Load(fields, LogIndexDefs(), std::move(rows));
    EXPECT_EQ(GridCellText(dm.Logg, 0, GridColumn("Prop")), "");
    EXPECT_FALSE(grid.SetCell(0, GridColumn("Prop"), "AUR"));
    EXPECT_TRUE(grid.SetCell(0, GridColumn("CALL"), "SM5ABC"));
}

TEST_F(LogGridTest, DeletesARowOnlyWhenConfirmed) {
    dialogs.answers = {DlgResult::Cancel, DlgResult::Ok};
    grid.DeleteRow(0);
    EXPECT_EQ(dm.Logg.RecordCount(), 2);
    EXPECT_TRUE(events.calls.empty());
    grid.DeleteRow(0);
    EXPECT_EQ(dm.Logg.RecordCount(), 1);
    EXPECT_EQ(SavedCell(0, "Call"), "OH2XX");
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].text, "Bekräfta borttagning?");
    EXPECT_EQ(dialogs.asked[1].title, "Borttagning av QSO");
    EXPECT_EQ(dialogs.asked[1].buttons, DlgButtons::OkCancel);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"RecalculateLog", "RefreshMultiplierWindow",
                                                      "RebuildWorkedStations", "ShowNextSerial"}));
}

} // namespace
} // namespace tarvo::test
