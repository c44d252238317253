/*
 * Tests TMemTable and the TMemView cursors over it. Views share the table's rows but keep their
 * own cursor, index, filter and range, and follow each change without selecting again. The table
 * also checks field types and sizes, keeps row change states, posts a pending edit before an
 * append, and runs hooks around edit, post, delete and close. Observers are notified of changes,
 * and nested batches notify them once. The fixture makes a three-field table with one two-field
 * index, opens it and one view, and adds four rows. Field and index names are matched without
 * regard to case.
 */
#include "logstore/MemTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarvo::test {
namespace {

// The field order sets the value slots: Values[0] is Call, Values[1] is Band, Values[2] is Po.
// Call holds 6 characters and Band 4.
std::vector<TFieldDef> Fields() {
    TFieldDef call;
    call.Name = "Call";
    call.Size = 6;
    TFieldDef band;
    band.Name = "Band";
    band.Size = 4;
    TFieldDef po;
    po.Name = "Po";
    po.Type = TFieldType::Integer;
    return {call, band, po};
}

struct MemTableTest : ::testing::Test {
    MemTableTest() {
        TIndexDef byCall;
        byCall.Name = "ixCall";
        byCall.Fields = "CALL;BAND";
        // The table is created and opened before the view, because the view reads its rows.
        table.CreateTable(Fields(), {byCall});
        table.Open();
        view.Open();
        for (const auto& [call, band] : {std::pair{"SM5ABC", "80"}, std::pair{"OH2XX", "40"},
                                         std::pair{"SM5ABC", "40"}, std::pair{"ES1Q", "80"}})
            Add(call, band);
    }
    // ASSERT in this void helper ends only the helper on failure, not the calling test.
    void Add(const char* call, const char* band) {
        ASSERT_TRUE(table.Append());
        table.SetText("CALL", call);
        table.SetText("band", band);
        ASSERT_TRUE(table.Post());
    }
    // Reads the first two value slots of each row as strings, giving for example "SM5ABC/80", in
    // the order the data set shows them.
    std::vector<std::string> Calls(const TDataSet& ds) const {
        std::vector<std::string> out;
        for (int i = 0; i < ds.RecordCount(); ++i)
            out.push_back(std::get<std::string>(ds.RowAt(i)->Values[0]) + "/" +
                          std::get<std::string>(ds.RowAt(i)->Values[1]));
        return out;
    }

    TMemTable table;
    TMemView view{table};
};

// The filter value "sm5abc" matches "SM5ABC" whatever the case. A row added later joins the view,
// and a row edited away from the value leaves it.
TEST_F(MemTableTest, ViewsShareRowsAndSeeEveryChange) {
    EXPECT_EQ(view.RecordCount(), 4);
    EXPECT_EQ(view.RowAt(2), table.RowAt(2)); // the same row, not a copy
    view.SetFilter({{"call", "sm5abc"}});
    EXPECT_EQ(Calls(view), (std::vector<std::string>{"SM5ABC/80", "SM5ABC/40"}));
    Add("SM5ABC", "20");
    EXPECT_EQ(view.RecordCount(), 3);
    ASSERT_TRUE(table.MoveTo(0));
    ASSERT_TRUE(table.Edit());
    table.SetText("Call", "SM5XYZ");
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(Calls(view), (std::vector<std::string>{"SM5ABC/40", "SM5ABC/20"}));
    EXPECT_EQ(table.RecordCount(), 5); // the table's own rows are not filtered
}

// "IXCALL" finds ixCall whatever the case. That index orders by call, then by band text. Moving
// the view does not move the table's cursor.
TEST_F(MemTableTest, ViewsKeepTheirOwnCursorAndIndex) {
    view.SetIndexName("IXCALL");
    EXPECT_EQ(Calls(view),
              (std::vector<std::string>{"ES1Q/80", "OH2XX/40", "SM5ABC/40", "SM5ABC/80"}));
    EXPECT_EQ(Calls(table)[0], "SM5ABC/80"); // the table keeps insertion order
    table.Last();
    view.First();
    EXPECT_EQ(table.Text("Call"), "ES1Q");
    EXPECT_EQ(view.Text("Call"), "ES1Q");
    view.Next();
    EXPECT_EQ(view.Text("CALL"), "OH2XX");
    EXPECT_EQ(table.RecNo(), 3);
    // Under Band;Call the order is OH2XX/40, SM5ABC/40, ES1Q/80, SM5ABC/80, so position 3 is
    // SM5ABC/80. AA1A/10 sorts before it, and the cursor follows its row.
    view.SetIndexFieldNames("Band;Call");
    EXPECT_EQ(Calls(view)[0], "OH2XX/40");
    // The cursor stays on its row when rows come before it.
    ASSERT_TRUE(view.MoveTo(3));
    Add("AA1A", "10");
    EXPECT_EQ(view.Text("Call"), "SM5ABC");
    EXPECT_EQ(view.Text("Band"), "80");
}

// The fixture's view plus three more makes four; a fifth view throws std::length_error.
TEST_F(MemTableTest, TakesAtMostFourViews) {
    TMemView v2{table}, v3{table}, v4{table};
    EXPECT_THROW(TMemView{table}, std::length_error);
}

// "SM7ÅÖKX" has 7 characters and is cut to 6. An empty text is stored as null. An integer field
// rejects "abc" but takes " 42 " once trimmed. An unknown field reads as null rather than failing.
TEST_F(MemTableTest, TextIsCutToTheFieldSizeAndEmptyIsNull) {
    ASSERT_TRUE(table.Append());
    table.SetText("Call", "SM7ÅÖKX");
    table.SetText("Band", "");
    EXPECT_FALSE(table.SetText("Po", "abc"));
    EXPECT_TRUE(table.SetText("Po", " 42 "));
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(table.Text("Call"), "SM7ÅÖK");
    EXPECT_TRUE(IsNull(table.Value("Band")));
    EXPECT_EQ(std::get<std::int32_t>(table.Value("po")), 42);
    EXPECT_TRUE(IsNull(table.Value("NoSuchField")));
    // The size counts characters: seven bytes of five characters fit in six.
    ASSERT_TRUE(table.Append());
    table.SetText("Call", "SM7ÅÖ");
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(table.Text("Call"), "SM7ÅÖ");
}

// Rows appended at one stroke come after the others, reach every view and the key
// index, run no row hook, and the views are told once.
TEST_F(MemTableTest, RowsAppendedAtOnceReachViewsAndIndexesWithoutHooks) {
    // On index 0 the key "SM5" gives the two SM5ABC rows now and four after the append.
    EXPECT_EQ(table.KeyRange(0, "SM5", true).size(), 2u);
    int hooked = 0;
    // The hooks count their calls, so a count of 0 shows that AppendRows ran neither of them.
    table.Hooks.BeforePost = [&](TDataSet&) { return ++hooked > 0; };
    table.Hooks.AfterPost = [&](TDataSet&) { ++hooked; };
    int told = 0;
    const int id = view.Subscribe([&] { ++told; });
    const std::uint64_t before = view.Generation();
    std::vector<std::vector<TValue>> rows;
    // Each row is a full value vector in field order, with the integer Po as std::int32_t.
    for (const char* call : {"SM5XY", "OZ1AA", "SM5AB"})
        rows.push_back({std::string(call), std::string("20"), std::int32_t{2}});
    table.AppendRows(std::move(rows));
    view.Unsubscribe(id);
    EXPECT_EQ(hooked, 0);
    EXPECT_EQ(told, 1);
    EXPECT_NE(view.Generation(), before);
    EXPECT_EQ(Calls(table),
              (std::vector<std::string>{"SM5ABC/80", "OH2XX/40", "SM5ABC/40", "ES1Q/80", "SM5XY/20",
                                        "OZ1AA/20", "SM5AB/20"}));
    EXPECT_EQ(Calls(view).size(), 7u);
    EXPECT_EQ(table.KeyRange(0, "SM5", true).size(), 4u);
}

// SetValue accepts only a value of the field's own type, or null. Text in the integer field, an
// integer in the text field and 1.5 in the integer field are all refused. FitValue converts an int
// to Float and a double to Date, and gives nullopt for a bool into Float.
TEST_F(MemTableTest, AFieldTakesOnlyValuesItCanHold) {
    ASSERT_TRUE(table.Append());
    EXPECT_FALSE(table.SetValue("Po", std::string("12")));
    EXPECT_FALSE(table.SetValue("Call", std::int32_t{12}));
    EXPECT_FALSE(table.SetValue("Po", 1.5));
    EXPECT_TRUE(table.SetValue("Po", std::int32_t{12}));
    EXPECT_TRUE(table.SetValue("Call", TValue{}));
    EXPECT_EQ(FitValue(std::int32_t{3}, TFieldType::Float), TValue{3.0});
    EXPECT_EQ(FitValue(46380.5, TFieldType::Date), TValue{TDateTime{46380.5}});
    EXPECT_EQ(FitValue(true, TFieldType::Float), std::nullopt);
}

// Appending while row 1 is being edited posts that edit first. Deleting row 0 keeps the edit and
// moves the edited row to index 1. Deleting the edited row itself drops its edit.
TEST_F(MemTableTest, APendingEditIsPostedBeforeAnAppendOrADelete) {
    ASSERT_TRUE(table.MoveTo(1));
    ASSERT_TRUE(table.Edit());
    table.SetText("Call", "OH2YY");
    Add("SM0NEW", "20");
    EXPECT_EQ(table.RowAt(1)->Values[0], TValue{std::string("OH2YY")});
    EXPECT_EQ(table.RecordCount(), 5);

    ASSERT_TRUE(table.MoveTo(2));
    ASSERT_TRUE(table.Edit());
    table.SetText("Call", "SM5EDT");
    ASSERT_TRUE(table.MoveTo(0));
    ASSERT_TRUE(table.Delete()); // another row: the edit is kept
    EXPECT_EQ(table.RowAt(1)->Values[0], TValue{std::string("SM5EDT")});
    ASSERT_TRUE(table.MoveTo(1));
    ASSERT_TRUE(table.Edit());
    table.SetText("Call", "GONE");
    ASSERT_TRUE(table.Delete()); // the row itself: its edit goes with it
    EXPECT_EQ(Calls(table), (std::vector<std::string>{"OH2YY/40", "ES1Q/80", "SM0NEW/20"}));
}

// Load takes rows with their states as given. An edit and post makes an Unchanged row Modified,
// but an Inserted row stays Inserted, and an appended row is Inserted.
TEST_F(MemTableTest, RowsCarryTheirChangeState) {
    std::vector<std::unique_ptr<TRow>> rows;
    rows.push_back(
        std::make_unique<TRow>(TRow{{std::string("SM5A"), {}, {}}, TChangeState::Unchanged}));
    rows.push_back(
        std::make_unique<TRow>(TRow{{std::string("SM5B"), {}, {}}, TChangeState::Inserted}));
    table.Load(Fields(), {}, std::move(rows));
    for (int i : {0, 1}) {
        ASSERT_TRUE(table.MoveTo(i));
        ASSERT_TRUE(table.Edit());
        ASSERT_TRUE(table.Post());
    }
    EXPECT_EQ(table.RowAt(0)->State, TChangeState::Modified);
    EXPECT_EQ(table.RowAt(1)->State, TChangeState::Inserted);
    Add("SM5C", "80");
    EXPECT_EQ(table.RowAt(2)->State, TChangeState::Inserted);
}

// BeforeEdit sees the old call. BeforePost can change the row and refuses the post by returning
// false, which leaves the table in Insert until Cancel. The view sees the new values only after
// the post. Closing the table deactivates the view and empties it.
TEST_F(MemTableTest, HooksRunAroundEditPostDeleteAndClose) {
    std::vector<std::string> seen;
    table.Hooks.BeforeEdit = [&](TDataSet& ds) { seen.push_back("edit " + ds.Text("Call")); };
    table.Hooks.BeforePost = [&](TDataSet& ds) {
        seen.push_back("before post " + ds.Text("Call"));
        ds.SetText("Band", "20"); // the hook may change the row
        return ds.Text("Call") != "REFUSE";
    };
    table.Hooks.AfterPost = [&](TDataSet& ds) { seen.push_back("after post " + ds.Text("Band")); };
    table.Hooks.AfterDelete = [&](TDataSet&) { seen.push_back("deleted"); };
    table.Hooks.AfterClose = [&](TDataSet&) { seen.push_back("closed"); };

    ASSERT_TRUE(table.MoveTo(1));
    ASSERT_TRUE(table.Edit());
    table.SetText("Call", "OH2YY");
    EXPECT_EQ(view.RowAt(1)->Values[0], TValue{std::string("OH2XX")}); // not posted yet
    ASSERT_TRUE(table.Post());
    EXPECT_EQ(view.RowAt(1)->Values[1], TValue{std::string("20")});
    ASSERT_TRUE(table.Append());
    table.SetText("Call", "REFUSE");
    EXPECT_FALSE(table.Post());
    EXPECT_EQ(table.State(), TDataSetState::Insert);
    table.Cancel();
    EXPECT_EQ(table.RecordCount(), 4);
    ASSERT_TRUE(view.MoveTo(0));
    ASSERT_TRUE(view.Delete()); // a view's delete runs its own hook, not the table's
    ASSERT_TRUE(table.MoveTo(0));
    ASSERT_TRUE(table.Delete());
    // The view's delete and the table's delete each removed a row, leaving 2, yet "deleted" is
    // recorded once.
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(view.RecordCount(), 2);
    table.Close();
    EXPECT_FALSE(view.Active());
    EXPECT_EQ(view.RecordCount(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"edit OH2XX", "before post OH2YY", "after post 20",
                                              "before post REFUSE", "deleted", "closed"}));
}

// Row 1 is being edited on the table when the view deletes it. Post then returns false and returns
// the table to Browse, and the row is not put back.
TEST_F(MemTableTest, AnEditOfARowDeletedMeanwhileIsNotPosted) {
    ASSERT_TRUE(table.MoveTo(1));
    ASSERT_TRUE(table.Edit());
    table.SetText("Call", "GHOST");
    view.SetFilter({{"Call", "OH2XX"}});
    ASSERT_TRUE(view.Delete());
    EXPECT_FALSE(table.Post());
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.State(), TDataSetState::Browse);
}

// After Unsubscribe the callback is not run again, so the count stays the same.
TEST_F(MemTableTest, ObserversAreToldOfChanges) {
    int told = 0;
    const int id = view.Subscribe([&] { ++told; });
    Add("SM0X", "10");
    EXPECT_GT(told, 0);
    view.Unsubscribe(id);
    const int before = told;
    Add("SM0Y", "10");
    EXPECT_EQ(told, before);
}

// Changes made in nested batches are told once, when the outer batch ends, to the table's
// observers and its views'; a batch with no change tells nothing. Reading inside a batch
// sees every change at once.
TEST_F(MemTableTest, ChangesInABatchAreToldOnceAtItsEnd) {
    int toldTable = 0;
    int toldView = 0;
    const int tableId = table.Subscribe([&] { ++toldTable; });
    const int viewId = view.Subscribe([&] { ++toldView; });
    {
        const TBatchedChanges outer(table);
        {
            const TBatchedChanges inner(table);
            Add("SM0X", "10");
        }
        Add("SM0Y", "10");
        // Inside the batch the view already counts all 6 rows, though no observer has been
        // notified.
        EXPECT_EQ(view.RecordCount(), 6);
        EXPECT_EQ(toldTable + toldView, 0);
    }
    EXPECT_EQ(toldTable, 1);
    EXPECT_EQ(toldView, 1);
    { const TBatchedChanges quiet(table); }
    EXPECT_EQ(toldTable, 1);
    Add("SM0Z", "10");
    EXPECT_GT(toldView, 1);
    table.Unsubscribe(tableId);
    view.Unsubscribe(viewId);
}

// A view follows one added, edited or deleted row without selecting anew; after every
// change it must show what a new selection shows, cursor included, in every kind of order.
TEST_F(MemTableTest, ViewsFollowSingleRowChangesAsAFreshSelectionShowsThem) {
    TIndexDef descending;
    descending.Name = "ixDesc";
    descending.Fields = "BAND;CALL";
    descending.Descending = true;
    TIndexDef caseless;
    caseless.Name = "ixCi";
    caseless.Fields = "CALL";
    caseless.CaseInsensitive = true;
    table.SetIndexDefs({table.IndexDefs().front(), descending, caseless});
    const std::vector<std::pair<const char*, std::function<void(TDataSet&)>>> orders{
        {"insertion order", [](TDataSet&) {}},
        {"case-sensitive index", [](TDataSet& v) { v.SetIndexName("ixCall"); }},
        {"descending index", [](TDataSet& v) { v.SetIndexName("ixDesc"); }},
        {"points, with a range",
         [](TDataSet& v) {
             v.SetIndexFieldNames("Po");
             v.SetRange("1", "5");
         }},
        {"key index order, filtered",
         [](TDataSet& v) {
             v.SetIndexName("ixCi");
             v.SetFilter({{"Call", "s", true}});
         }},
        {"filtered on the band",
         [](TDataSet& v) {
             v.SetFilter({{"Band", "80"}});
         }},
    };
    const auto edit = [this](int recNo, const char* call, int points) {
        // Finds the row by its position in the table, edits it and posts it, changing Call and Po
        // together so the row can move in any order.
        ASSERT_TRUE(table.MoveTo(recNo) && table.Edit());
        table.SetText("Call", call);
        table.SetValue("Po", std::int32_t{points});
        ASSERT_TRUE(table.Post());
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"added", [this] { Add("SM5AAA", "80"); }},
        {"added in lower case", [this] { Add("sm5abc", "40"); }},
        {"an equal key added", [this] { Add("OH2XX", "40"); }},
        {"edited to the front", [&] { edit(2, "AA1A", 3); }},
        {"edited to the back", [&] { edit(0, "ZZ9Z", 4); }},
        {"edited in place", [&] { edit(1, "OH2XX", 2); }},
        {"deleted", [this] { ASSERT_TRUE(table.MoveTo(3) && table.Delete()); }},
        {"added after a delete", [this] { Add("ES1Q", "20"); }},
        {"the last deleted",
         [this] { ASSERT_TRUE(table.MoveTo(table.RecordCount() - 1) && table.Delete()); }},
    };
    // Compares row pointers, so both which rows are shown and their order must match.
    const auto shown = [](const TDataSet& v) {
        return std::vector<const TRow*>(v.Rows().begin(), v.Rows().end());
    };
    for (const auto& [order, set] : orders) {
        SCOPED_TRACE(order);
        view.SetFilter({});
        view.CancelRange();
        view.SetIndexFieldNames("");
        set(view);
        // MoveTo(1) may fail only when fewer than two rows pass the view's order, filter or range.
        ASSERT_TRUE(view.MoveTo(1) || view.RecordCount() < 2);
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(what);
            change();
            // The rows and cursor as the view kept them after the change, before anything selects
            // them again.
            const auto followed = shown(view);
            const int recNo = view.RecNo();
            // The same order set again selects anew.
            if (!view.IndexName().empty())
                view.SetIndexName(view.IndexName());
            else
                view.SetIndexFieldNames(view.IndexFieldNames());
            EXPECT_EQ(followed, shown(view));
            EXPECT_EQ(recNo, view.RecNo());
        }
    }
}

} // namespace
} // namespace tarvo::test
