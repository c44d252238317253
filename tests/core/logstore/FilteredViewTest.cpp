// The duplicate views follow the callsign typed key by key from the rows they already
// show and from the table's call index; after every step they must show exactly what a
// scan of the whole log shows, in the same order.
#include "logstore/TDM1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <strings.h>
#include <vector>

namespace tarvo::test {
namespace {

std::size_t LogField(std::string_view name) {
    const auto defs = LogFieldDefs();
    return static_cast<std::size_t>(
        std::find_if(defs.begin(), defs.end(), [&](const TFieldDef& f) { return f.Name == name; }) -
        defs.begin());
}

const std::size_t CallField = LogField("Call");
const std::size_t BandField = LogField("Band");

const char* CallOf(const TRow& row) {
    const auto* text = std::get_if<std::string>(&row.Values[CallField]);
    return text != nullptr ? text->c_str() : "";
}

struct FilteredViewTest : ::testing::Test {

    FilteredViewTest() {
        dm.CreateLogTable();
        TIndexDef byCall;
        byCall.Name = "ixCallCi";
        byCall.Fields = "CALL";
        byCall.CaseInsensitive = true;
        auto indexes = LogIndexDefs();
        indexes.push_back(byCall);
        dm.Logg.SetIndexDefs(indexes);
        ordered.Open();
        ordered.SetIndexName("ixCallCi");
        for (const char* call : {"SM5ABC", "SA5A", "sm5abd", "OH2XX", "SM5ABC", "SM5AB", "", "SM6Q",
                                 "SM5ABCD", "ES1Q"})
            Log(call, "80");
        Log("SM5ABC", "40");
        Log("OH2XX", "40");
    }

    void Log(const std::string& call, const std::string& band) {
        ASSERT_TRUE(dm.Logg.Append());
        dm.Logg.SetText("Call", call);
        dm.Logg.SetText("Band", band);
        ASSERT_TRUE(dm.Logg.Post());
    }
    // As the entry line sets them: the call's beginning, and on DU2 also the band.
    void Filter() {
        std::vector<TFilterTerm> terms;
        if (!call.empty())
            terms.push_back({"Call", call, true});
        dm.DU.SetFilter(terms);
        ordered.SetFilter(terms);
        terms.push_back({"Band", band, false});
        dm.DU2.SetFilter(terms);
    }
    void Type(std::string text) {
        call = std::move(text);
        Filter();
    }
    bool MoveLogTo(const std::string& wanted) {
        for (int r = 0; r < dm.Logg.RecordCount(); ++r)
            if (CallOf(*dm.Logg.RowAt(r)) == wanted)
                return dm.Logg.MoveTo(r);
        return false;
    }

    // The rows a scan of the log in insertion order finds.
    std::vector<const TRow*> Scanned(bool byBand, bool byCallIndex) const {
        std::vector<const TRow*> rows;
        for (const TRow* row : dm.Logg.RowsInOrder()) {
            const auto* rowBand = std::get_if<std::string>(&row->Values[BandField]);
            if (strncasecmp(CallOf(*row), call.c_str(), call.size()) == 0 &&
                (!byBand || (rowBand != nullptr && *rowBand == band)))
                rows.push_back(row);
        }
        if (byCallIndex)
            std::stable_sort(rows.begin(), rows.end(), [](const TRow* a, const TRow* b) {
                return strcasecmp(CallOf(*a), CallOf(*b)) < 0;
            });
        return rows;
    }
    static std::vector<const TRow*> Shown(const TDataSet& view) {
        return {view.Rows().begin(), view.Rows().end()};
    }

    TDM1 dm;
    TMemView ordered{dm.Logg}; // the register's view: ordered by its call index
    std::string call;
    std::string band = "80";
};

TEST_F(FilteredViewTest, EveryStepShowsWhatAScanOfTheLogShows) {
    const std::vector<std::pair<const char*, std::function<void(FilteredViewTest&)>>> steps{
        {"S", [](auto& t) { t.Type("S"); }},
        {"SM", [](auto& t) { t.Type("SM"); }},
        {"SM5", [](auto& t) { t.Type("SM5"); }},
        {"SM5A typed in lower case", [](auto& t) { t.Type("sm5a"); }},
        {"SM5AB", [](auto& t) { t.Type("SM5AB"); }},
        {"SM5ABC", [](auto& t) { t.Type("SM5ABC"); }},
        {"backspace", [](auto& t) { t.Type("SM5AB"); }},
        {"a QSO logged while the filter is set", [](auto& t) { t.Log("SM5ABE", "80"); }},
        {"a QSO on another band", [](auto& t) { t.Log("sm5abf", "40"); }},
        {"typing on after the QSOs", [](auto& t) { t.Type("SM5ABE"); }},
        {"two keys back", [](auto& t) { t.Type("SM5A"); }},
        {"a shown row deleted",
         [](auto& t) { ASSERT_TRUE(t.MoveLogTo("SM5ABC") && t.dm.Logg.Delete()); }},
        {"a row's call edited into the filter",
         [](auto& t) {
             ASSERT_TRUE(t.MoveLogTo("OH2XX") && t.dm.Logg.Edit());
             t.dm.Logg.SetText("Call", "SM5AAA");
             ASSERT_TRUE(t.dm.Logg.Post());
         }},
        {"a row's call edited out of it",
         [](auto& t) {
             ASSERT_TRUE(t.MoveLogTo("SM5AB") && t.dm.Logg.Edit());
             t.dm.Logg.SetText("Call", "LA1A");
             ASSERT_TRUE(t.dm.Logg.Post());
         }},
        {"band change",
         [](auto& t) {
             t.band = "40";
             t.Filter();
         }},
        {"a recalculation rewriting calls",
         [](auto& t) {
             t.dm.Logg.UpdateRows([](TRow& row) {
                 if (std::string_view(CallOf(row)) == "SA5A")
                     row.Values[CallField] = std::string("SM5AAB");
             });
         }},
        {"cleared", [](auto& t) { t.Type(""); }},
        {"typed again from nothing", [](auto& t) { t.Type("O"); }},
        {"a call that nothing begins with", [](auto& t) { t.Type("OZ"); }},
        {"cleared again", [](auto& t) { t.Type(""); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step(*this);
        EXPECT_EQ(Shown(dm.DU), Scanned(false, false));
        EXPECT_EQ(Shown(dm.DU2), Scanned(true, false));
        EXPECT_EQ(Shown(ordered), Scanned(false, true));
        for (const TDataSet* view :
             std::initializer_list<const TDataSet*>{&dm.DU, &dm.DU2, &ordered})
            EXPECT_EQ(view->RecordCount(), static_cast<int>(view->Rows().size()));
    }
}

// A filter that narrows the one before puts the cursor on the first row, as any filter does.
TEST_F(FilteredViewTest, TypingPutsTheCursorOnTheFirstRow) {
    Type("SM");
    ASSERT_TRUE(dm.DU.MoveTo(3));
    const std::uint64_t before = dm.DU.Generation();
    Type("SM5");
    EXPECT_NE(dm.DU.Generation(), before);
    EXPECT_EQ(dm.DU.RecNo(), 0);
    EXPECT_EQ(std::string(CallOf(*dm.DU.RowAt(0))), "SM5ABC");
    Type("SM5ABCX");
    EXPECT_EQ(dm.DU.RecordCount(), 0);
    EXPECT_EQ(dm.DU.RecNo(), -1);
}

} // namespace
} // namespace tarvo::test
