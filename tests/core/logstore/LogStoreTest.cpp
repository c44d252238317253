/*
 * Tests the hooks the log store puts on dm.Logg, driven through LogStoreFixture. The fixture
 * supplies the data module, the session, the store, recorded dialogs and events, and AddQso. The
 * hooks correct the frequency to the band, check band, date and time before a post, and put back
 * kept values when a check fails. They also derive the grid from the locator in MT and NAC and
 * call the contest's recalculation after a post or a delete. A failed save is shown in an error
 * dialog. The expected old values ("1830", "2026-12-24", "JO89") are the ones a row from
 * AddQso("SM5ABC") holds.
 */
#include "support/LogStoreFixture.h"
#include "support/TestFolder.h"

#include "logstore/LogFile.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

struct LogStoreTest : ::testing::Test, LogStoreFixture {
    // The fixture works in a test folder named "logstore".
    LogStoreTest() : LogStoreFixture(TestFolder("logstore")) {}

    // Edits row 0 through the log as the grid does, and posts it.
    bool EditAndPost(const std::vector<std::pair<const char*, std::string>>& values) {
        dm.Logg.MoveTo(0);
        dm.Logg.Edit();
        for (const auto& [name, value] : values)
            dm.Logg.SetText(name, value);
        return dm.Logg.Post();
    }
    // Collects the text of each dialog shown, in order, so tests can compare every message at
    // once.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& a : dialogs.asked)
            out.push_back(a.text);
        return out;
    }
};

// A frequency inside the band is kept; any other, or an empty one, is replaced with a fixed value
// for that band. For example, band "10" with 14074000 becomes 28000000, and band "40" with no
// frequency becomes 7000000. No dialog is shown for a replacement.
TEST_F(LogStoreTest, KeepsOrReplacesTheFrequencyByBand) {
    const struct {
        const char* band;
        const char* frq;
        const char* stored;
    } cases[] = {
        {"10", "28074000", "28074000"},  {"10", "29600000", "29600000"},
        {"10", "14074000", "28000000"},  {"80", "7010000", "3500000"},
        {"40", "", "7000000"},           {"2", "145500000", "145500000"},
        {"2", "432200000", "144000000"}, {"07", "434000000", "434000000"},
        {"6", "50150000", "50150000"},   {"02", "10368000000", "10368000000"},
        {"20", "21000000", "14000000"},  {"15", "21300000", "21300000"},
    };
    AddQso("SM5ABC");
    for (const auto& c : cases) {
        ASSERT_TRUE(EditAndPost({{"Band", c.band}, {"Frq", c.frq}})) << c.band;
        EXPECT_EQ(dm.Logg.Text("Frq"), c.stored) << c.band << " " << c.frq;
        // RowAltered is set exactly when the stored frequency differs from the one entered.
        EXPECT_EQ(session.Logg.RowAltered, std::string(c.frq) != c.stored) << c.band;
    }
    EXPECT_TRUE(dialogs.asked.empty());
}

// Band "8" and an empty band fail, while " 40 " passes once trimmed. UTC must be four digits with
// hours up to 23 and minutes up to 59, so "2360", the three-digit "959", "12a4" and "-001" all
// fail. An empty date fails.
TEST_F(LogStoreTest, ValidatesBandDateAndTime) {
    const struct {
        const char* field;
        const char* value;
        const char* message; // empty: the row passes
    } cases[] = {
        {"Band", "160", "Ogiltigt Band!"},
        {"Band", "02", ""},
        {"Band", "8", "Ogiltigt Band!"},
        {"Band", "", "Ogiltigt Band!"},
        {"Band", " 40 ", ""},
        {"UTC", "2359", ""},
        {"UTC", "0000", ""},
        {"UTC", "2360", "Ogiltig tid!"},
        {"UTC", "959", "Ogiltig tid!"},
        {"UTC", "12a4", "Ogiltig tid!"},
        {"UTC", "-001", "Ogiltig tid!"},
        {"Date", "", "Ogiltigt Datum!"},
    };
    AddQso("SM5ABC");
    for (const auto& c : cases) {
        dialogs.asked.clear();
        dm.Logg.MoveTo(0);
        dm.Logg.Edit();
        dm.Logg.SetText(c.field, c.value);
        // ValidateChanges returns true only for the cases without a message, and a failure shows
        // exactly one dialog.
        EXPECT_EQ(store.ValidateChanges(), *c.message == '\0') << c.field << " " << c.value;
        EXPECT_EQ(Messages(), *c.message == '\0' ? std::vector<std::string>{}
                                                 : std::vector<std::string>{c.message})
            << c.value;
        // Cancel drops the edit, so each case starts from the stored row.
        dm.Logg.Cancel();
    }
}

// Post still returns true after the check fails, but the kept values are written back over the
// edited ones, so UTC and Call return to their stored values.
TEST_F(LogStoreTest, AFailedCheckPutsTheOldValuesBack) {
    AddQso("SM5ABC");
    ASSERT_TRUE(EditAndPost({{"UTC", "2360"}, {"Call", "SM5XXX"}, {"Mode", "PH"}}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Ogiltig tid!"});
    EXPECT_EQ(dm.Logg.Text("UTC"), "1830");
    EXPECT_EQ(dm.Logg.Text("Call"), "SM5ABC");
    EXPECT_EQ(dm.Logg.Text("Mode"), "PH"); // not among the values kept before an edit
    EXPECT_EQ(store.OldValues().Date, "2026-12-24");
    EXPECT_EQ(store.OldValues().Grid, "JO89");
}

// A new row with band 160 is not added, and the table stays in Insert with the rejected values.
TEST_F(LogStoreTest, ANewRowThatFailsTheCheckIsNotStored) {
    AddQso("SM5ABC");
    AddQso("SM5XYZ", "160");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Ogiltigt Band!"});
    EXPECT_EQ(dm.Logg.RecordCount(), 1);
    EXPECT_EQ(dm.Logg.State(), TDataSetState::Insert); // the caller may correct or cancel
}

// In MT and NAC the grid is the first four characters of MsgRe, so "------" gives "----".
// RowAltered is set only when the grid changes from "JO89". SAC, NRAU and Jultest leave the grid
// alone.
TEST_F(LogStoreTest, TheGridOfMtAndNacFollowsTheLocator) {
    const struct {
        ContestKindCode kind;
        const char* msgRe;
        const char* grid;
        bool altered;
    } cases[] = {
        {ckMT, "JO89WK", "JO89", false},     {ckMT, "KP20LE", "KP20", true},
        {ckNAC, "------", "----", true},     {ckNAC, "JO99", "JO99", true},
        {ckSAC, "KP20LE", "JO89", false},    {ckNRAU, "AB", "JO89", false},
        {ckJultest, "QRXYZ", "JO89", false},
    };
    for (const auto& c : cases) {
        // A new fixture per case, so each kind starts from one freshly added row.
        LogStoreFixture f(TestFolder("grid"));
        f.session.ContestKind = c.kind;
        f.AddQso("SM5ABC");
        f.dm.Logg.MoveTo(0);
        f.dm.Logg.Edit();
        f.dm.Logg.SetText("MsgRe", c.msgRe);
        ASSERT_TRUE(f.dm.Logg.Post());
        EXPECT_EQ(f.dm.Logg.Text("Grid"), c.grid) << int(c.kind) << c.msgRe;
        EXPECT_EQ(f.session.Logg.RowAltered, c.altered) << int(c.kind) << c.msgRe;
    }
}

// After a post, MT, NAC and NRAU score the last QSO. After a post the store has altered, MT
// recalculates the whole log instead. SAC, Jultest and Portabel call nothing on a post. A delete
// recalculates and refreshes for the scored kinds, but only rebuilds worked stations for Jultest
// and Portabel.
TEST_F(LogStoreTest, AfterPostAndDeleteCallTheContestsRecalculation) {
    const struct {
        ContestKindCode kind;
        std::vector<std::string> afterPost;
        std::vector<std::string> afterAlteredPost;
        std::vector<std::string> afterDelete;
    } cases[] = {
        {ckMT,
         {"ScoreLastQso"},
         {"RecalculateLog"},
         {"RecalculateLog", "RefreshMultiplierWindow", "RebuildWorkedStations"}},
        {ckNAC,
         {"ScoreLastQso"},
         {"ScoreLastQso"},
         {"RecalculateLog", "RefreshMultiplierWindow", "RebuildWorkedStations"}},
        {ckNRAU,
         {"ScoreLastQso"},
         {"ScoreLastQso"},
         {"RecalculateLog", "RefreshMultiplierWindow", "RebuildWorkedStations"}},
        {ckSAC, {}, {}, {"RecalculateLog", "RefreshMultiplierWindow", "RebuildWorkedStations"}},
        {ckJultest, {}, {}, {"RebuildWorkedStations"}},
        {ckPortabel, {}, {}, {"RebuildWorkedStations"}},
    };
    for (const auto& c : cases) {
        LogStoreFixture f(TestFolder("events"));
        f.session.ContestKind = c.kind;
        f.AddQso("SM5ABC");
        EXPECT_EQ(f.events.calls, c.afterPost) << int(c.kind);
        // The second QSO is on band "80", so the later frequency is outside its band.
        f.AddQso("SM5XYZ", "80", "1831", "KP20LE");
        f.events.calls.clear();
        f.dm.Logg.MoveTo(1);
        f.dm.Logg.Edit();
        f.dm.Logg.SetText("Frq", "14000000"); // the band's frequency is put back: altered
        f.dm.Logg.Post();
        EXPECT_EQ(f.events.calls, c.afterAlteredPost) << int(c.kind);
        f.events.calls.clear();
        f.dm.tblShadow.MoveTo(0); // the shadow cursor deletes with the same hook
        ASSERT_TRUE(f.dm.tblShadow.Delete());
        EXPECT_EQ(f.events.calls, c.afterDelete) << int(c.kind);
        TMemTable saved;
        // The file is read back from disk to show that the delete was saved there; an empty error
        // string means the read worked.
        ASSERT_EQ(ReadLogFile(saved, f.session.Logg.LogFileName), "");
        EXPECT_EQ(saved.RecordCount(), 1) << "the deletion is saved at once";
    }
}

// Closing the log clears the rate chart and also closes dm.DU.
TEST_F(LogStoreTest, ClosingTheLogClearsTheRateChart) {
    dm.Logg.Close();
    EXPECT_EQ(events.calls, std::vector<std::string>{"ClearRateChart"});
    EXPECT_FALSE(dm.DU.Active());
}

// A save to a folder that does not exist returns false and keeps LogModified set. It shows one
// Error dialog whose text starts with the given prefix, and rfind(prefix, 0) == 0 tests that
// start.
TEST_F(LogStoreTest, ASaveThatFailsIsToldAndLeavesTheLogUnsaved) {
    AddQso("SM5ABC");
    ASSERT_TRUE(store.SaveLogFile());
    EXPECT_FALSE(session.Logg.LogModified);
    session.Logg.LogFileName = "/nonexistent-folder/x.bin";
    AddQso("SM5XYZ");
    EXPECT_FALSE(store.SaveLogFile());
    EXPECT_TRUE(session.Logg.LogModified);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text.rfind("Loggen kunde inte sparas: ", 0), 0u);
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Error);
}

} // namespace
} // namespace tarvo::test
