/*
 * Tests TMasterData, the station register kept as a dBase file mtmaster.dbf in the app folder, and
 * TMasterEditor, its editing window. The fixture builds on SessionFixture: a TDM1 log table to
 * which Log appends rows, and the session's register, opened in the session's app folder. OnDisk
 * and FileInode read the file itself through TDbfTable and stat, so the checks see what was
 * written rather than the in-memory tblMTMaster. The tests cover adding stations one by one and
 * log by log per contest kind, the locator questions asked when a log closes, failing writes and
 * damaged files. Dialog answers are queued in dialogs.answers, and what is asked is recorded in
 * dialogs.asked.
 */
#include "SessionFixture.h"

#include "callsigns/MasterEditor.h"
#include "logstore/TDM1.h"
#include "support/FileBytes.h"
#include "text/Text.h"

#include <cmath>
#include <map>
#include <regex>
#include <sys/stat.h>

namespace tarvo::test {
namespace {

class MasterDataTest : public SessionFixture {
protected:
    // Creates the log table that Log and AddLogToMaster use, and marks the session's log as open.
    MasterDataTest() {
        dm.CreateLogTable();
        session.Logg.LogOpen = true;
    }

    // The register that the session fixture opened.
    TMasterData& M() { return session.Master; }
    // The register's file in the fixture's app folder, which OnDisk, FileInode and the
    // damaged-file tests read or overwrite.
    std::filesystem::path File() const { return TestFolder("app") / "mtmaster.dbf"; }

    // One posted log row; MsgRe holds the received message, a locator in most tests.
    void Log(const std::string& call, const std::string& msgRe) {
        dm.Logg.Append();
        dm.Logg.SetText("Call", call);
        dm.Logg.SetText("MsgRe", msgRe);
        dm.Logg.Post();
    }

    // The register as it is on disk: call to locator, QRB and bearing.
    std::map<std::string, std::vector<std::string>> OnDisk() const {
        // Opened anew on each call, so it shows only what reached the file. Columns 11 to 13 are
        // locator, QRB and bearing; deleted records are skipped, and for a repeated call the later
        // record wins.
        const TDbfTable t = TDbfTable::Open(File());
        std::map<std::string, std::vector<std::string>> rows;
        for (std::size_t r = 0; r < t.RecordCount(); ++r)
            if (!t.IsDeleted(r))
                rows[t.Value(r, 0)] = {t.Value(r, 11), t.Value(r, 12), t.Value(r, 13)};
        return rows;
    }

    // 0 when the file cannot be stat'ed. A changed inode shows that the file was replaced rather
    // than written in place.
    ino_t FileInode() const {
        struct stat st {};
        return stat(File().c_str(), &st) == 0 ? st.st_ino : 0;
    }

    TDM1 dm;
};

// A fresh start creates the register with fifteen fields (a memo last) and opens it under the
// CA_IDX index.
TEST_F(MasterDataTest, StartCreatesTheEmptyRegisterWithItsFifteenFields) {
    const TDbfTable t = TDbfTable::Open(File());
    ASSERT_EQ(t.Fields().size(), 15u);
    EXPECT_EQ(t.RecordCount(), 0u);
    EXPECT_EQ(t.Fields()[10].Name, "e-mail");
    EXPECT_EQ(t.Fields()[14].Type, TDbfFieldType::Memo);
    EXPECT_TRUE(M().IsOpen());
    EXPECT_EQ(M().tblMTMaster.IndexName(), "CA_IDX");
}

TEST_F(MasterDataTest, NewMtStationIsStoredWithLocatorDistanceAndBearingOnce) {
    // In MT the locator is stored, and IsInMaster finds the call regardless of case.
    M().AddToMaster(ckMT, "SM5ABC", "JO89AB", session.Locator, session.Station.edLocator);
    EXPECT_TRUE(M().IsInMaster("sm5abc"));

    const auto rows = OnDisk();
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows.at("SM5ABC");
    EXPECT_EQ(row[0], "JO89AB");
    // Distance from the station's own locator JO89WK, stored with three decimals and a comma, e.g.
    // "123,456".
    EXPECT_EQ(row[1], FormatDecimal(LocDistance("JO89WK", "JO89AB"), 3));
    EXPECT_TRUE(std::regex_match(row[1], std::regex("[0-9]+,[0-9]{3}"))) << row[1];
    EXPECT_TRUE(std::regex_match(row[2], std::regex("[0-9]+"))) << row[2];

    // Logging the station again, as the whole log is added, adds nothing.
    Log("SM5ABC", "JO89AB");
    // The same call in lowercase with another locator: neither log row adds a record.
    Log("sm5abc", "JO89AC");
    M().AddLogToMaster(dm.Logg, ckMT, session.Locator, session.Station.edLocator);
    EXPECT_EQ(OnDisk().size(), 1u);
    EXPECT_EQ(M().tblMTMaster.RecordCount(), 1);
}

// Each start reads the register anew; what is added after it must land whole, after the
// rows it read, start after start.
TEST_F(MasterDataTest, StationsAddedAfterARestartKeepTheirCallAndLocator) {
    // Three evenings, each with a fresh TMasterData over the same folder, as after a restart.
    const std::vector<std::pair<std::string, std::string>> evenings[] = {
        {{"SM5ABC", "JO89AB"}, {"SM6XYZ", "JO67AA"}},
        {{"SM7QQQ", "JO65PP"}, {"OH2AAA", "KP20LE"}, {"SM0AAA", "JO99BM"}},
        {{"SM2BBB", "KP15CR"}},
    };
    std::map<std::string, std::string> logged;
    for (const auto& evening : evenings) {
        TMasterData master;
        master.Prepare(TestFolder("app"));
        master.OpenMasterTable(dialogs);
        for (const auto& [call, locator] : evening) {
            master.AddToMaster(ckMT, call, locator, session.Locator, session.Station.edLocator);
            logged[call] = locator;
        }
        // After each evening the count covers every call so far, so the rows read at start stay
        // and the new ones follow them.
        EXPECT_EQ(master.tblMTMaster.RecordCount(), static_cast<int>(logged.size()));
    }
    const TDbfTable t = TDbfTable::Open(File());
    ASSERT_EQ(t.RecordCount(), logged.size());
    std::map<std::string, std::string> stored;
    for (std::size_t r = 0; r < t.RecordCount(); ++r)
        stored[t.Value(r, 0)] = t.Value(r, 11);
    EXPECT_EQ(stored, logged);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(MasterDataTest, WhatIsStoredDependsOnTheContest) {
    struct Case {
        ContestKindCode kind;
        bool added;
        bool withLocator;
    };
    // Per contest kind: whether the station is stored at all and whether the message is kept as
    // its locator. SAC and NRAU store nothing; Jultest and Portabel store the call only.
    const Case cases[] = {{ckMT, true, true},       {ckNAC, true, true},   {ckSLTest, true, true},
                          {ckJultest, true, false}, {ckSAC, false, false}, {ckNRAU, false, false},
                          {ckPortabel, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // The kind's number makes the call, so each case gets its own row, e.g. "SM0AAA" for kind
        // 0.
        const std::string call = "SM" + std::to_string(c.kind) + "AAA";
        M().AddToMaster(c.kind, call, "JO89AB", session.Locator, session.Station.edLocator);
        const auto rows = OnDisk();
        ASSERT_EQ(rows.count(call), c.added ? 1u : 0u);
        if (c.added) {
            EXPECT_EQ(rows.at(call)[0].empty(), !c.withLocator);
        }
    }
    // A message that is no locator is not kept even in MT.
    M().AddToMaster(ckMT, "SM7ZZZ", "599", session.Locator, session.Station.edLocator);
    // "599" is no locator, so locator, QRB and bearing all stay empty although the station is
    // stored.
    EXPECT_EQ(OnDisk().at("SM7ZZZ"), (std::vector<std::string>{"", "", ""}));
}

TEST_F(MasterDataTest, WholeLogIsAddedInItsNaturalOrderAndItsIndexRestored) {
    // The trailing space is trimmed: the row is found under "SM6XYZ".
    Log("SM6XYZ ", "JO67AA");
    Log("SM5ABC", "JO89AB");
    // A second SM5ABC row: the locator of the first one in the log's natural order, JO89AB, is
    // stored.
    Log("SM5ABC", "JO89AC");
    // The log is indexed by Call before the add; the check below shows that this index is set back
    // afterwards.
    dm.Logg.SetIndexFieldNames("Call");

    M().AddLogToMaster(dm.Logg, ckNAC, session.Locator, session.Station.edLocator);
    const auto rows = OnDisk();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at("SM5ABC")[0], "JO89AB");
    EXPECT_EQ(rows.at("SM6XYZ")[0], "JO67AA");
    EXPECT_EQ(dm.Logg.IndexFieldNames(), "Call");

    // In other contests the message is not taken.
    Log("OH2AAA", "JO89AB");
    M().AddLogToMaster(dm.Logg, ckJultest, session.Locator, session.Station.edLocator);
    EXPECT_EQ(OnDisk().at("OH2AAA")[0], "");
}

TEST_F(MasterDataTest, ClosingLogOffersDifferingLocatorsWithTomForAnEmptyOne) {
    // SM5ABC is stored without a locator, so the question shows "  TOM  " in its place.
    M().AddToMaster(ckJultest, "SM5ABC", "", session.Locator, session.Station.edLocator);
    M().AddToMaster(ckMT, "SM6XYZ", "JO67AA", session.Locator, session.Station.edLocator);
    M().AddToMaster(ckMT, "SM7QQQ", "JO65AA", session.Locator, session.Station.edLocator);
    Log("SM5ABC", "JO89AB");
    Log("SM6XYZ", "JO67AA"); // the same: not asked
    Log("SM7QQQ", "JO65BB");
    Log("OH2AAA", "KP20AA"); // not in the register
    // Two questions are expected: SM5ABC answered Yes (taken), SM7QQQ answered No (kept). SM6XYZ
    // matches and OH2AAA is unknown, so neither is asked.
    dialogs.answers = {DlgResult::Yes, DlgResult::No};

    M().CheckMasterLocators(dm.Logg, dialogs);

    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].text, "SM5ABC:s Locator JO89AB i din logg avviker från den som \r\n"
                                     "är tidigare lagrad i Master Databas (  TOM  ).\r\n"
                                     "Vill du ändra den till Master Databasen?");
    EXPECT_EQ(dialogs.asked[0].buttons, DlgButtons::YesNoNoToAll);
    EXPECT_EQ(dialogs.asked[0].kind, DlgKind::Information);
    EXPECT_NE(dialogs.asked[1].text.find("( JO65AA )"), std::string::npos);
    const auto rows = OnDisk();
    EXPECT_EQ(rows.at("SM5ABC")[0], "JO89AB");
    EXPECT_EQ(rows.at("SM7QQQ")[0], "JO65AA");
}

// The whole log in one replacement of the file, each new station once; the rows know their
// records, so a later change reaches the right one.
TEST_F(MasterDataTest, TheLogIsAddedWithOneWriteOfTheFile) {
    M().AddToMaster(ckMT, "SM5ABC", "JO89AB", session.Locator, session.Station.edLocator);
    for (const auto& [call, locator] :
         {std::pair{"SM6XYZ", "JO67AA"}, std::pair{"sm5abc", "JO89AA"},
          std::pair{"OH2AAA", "KP20LE"}, std::pair{"SM6XYZ", "JO67AB"}})
        Log(call, locator);
    const ino_t before = FileInode();
    std::vector<std::pair<int, int>> progress;
    M().AddLogToMaster(dm.Logg, ckMT, session.Locator, session.Station.edLocator,
                       [&](int done, int total) { progress.emplace_back(done, total); });

    EXPECT_NE(FileInode(), before) << "the file is replaced, not written in place";
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    const auto rows = OnDisk();
    // sm5abc duplicates SM5ABC and the second SM6XYZ duplicates the first, so only OH2AAA is new.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at("SM6XYZ")[0], "JO67AA");
    EXPECT_EQ(rows.at("OH2AAA")[0], "KP20LE");
    EXPECT_EQ(M().tblMTMaster.RecordCount(), 3);

    // SM5ABC's second locator is refused, SM6XYZ's taken: record 1, not its neighbours.
    dialogs.answers = {DlgResult::No, DlgResult::Yes};
    M().CheckMasterLocators(dm.Logg, dialogs);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(OnDisk().at("SM5ABC")[0], "JO89AB");
    EXPECT_EQ(OnDisk().at("SM6XYZ")[0], "JO67AB");
    EXPECT_EQ(OnDisk().at("OH2AAA")[0], "KP20LE");
}

// A write that fails adds nothing: the table stays what the file holds, and it is told.
TEST_F(MasterDataTest, ALogThatCannotBeWrittenLeavesTheRegisterAsItWas) {
    M().AddToMaster(ckMT, "SM5ABC", "JO89AB", session.Locator, session.Station.edLocator);
    Log("SM6XYZ", "JO67AA");
    // With the folder gone, writing the replacement file fails.
    std::filesystem::remove_all(File().parent_path());

    M().AddLogToMaster(dm.Logg, ckMT, session.Locator, session.Station.edLocator);

    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text.rfind("Master Data kunde inte sparas:\r\n", 0), 0u);
    // The new station is dropped from memory too, the earlier one stays, and the index is
    // restored.
    EXPECT_FALSE(M().IsInMaster("SM6XYZ"));
    EXPECT_TRUE(M().IsInMaster("SM5ABC"));
    EXPECT_EQ(M().tblMTMaster.RecordCount(), 1);
    EXPECT_EQ(M().tblMTMaster.IndexName(), "CA_IDX");
}

TEST_F(MasterDataTest, NoToAllStopsTheQuestions) {
    for (const char* call : {"SM5ABC", "SM6XYZ", "SM7QQQ"}) {
        M().AddToMaster(ckMT, call, "JO89AB", session.Locator, session.Station.edLocator);
        Log(call, "JO65AA");
    }
    // NoToAll on the second question means the third station is never asked about.
    dialogs.answers = {DlgResult::No, DlgResult::NoToAll};

    M().CheckMasterLocators(dm.Logg, dialogs);

    EXPECT_EQ(dialogs.asked.size(), 2u);
    for (const auto& [call, row] : OnDisk())
        EXPECT_EQ(row[0], "JO89AB") << call;
}

TEST_F(MasterDataTest, DamagedRegisterIsRetriedOnOkAndPassedOnByCancel) {
    // The valid bytes are kept for Mending to write back; the table is closed before the file is
    // overwritten.
    const std::string good = FileBytes(File());
    M().CloseMasterTable();
    WriteFileDurably(File(), "not a table");

    dialogs.answers = {DlgResult::Cancel};
    // Cancel on the retry question ends with TDbfError thrown to the caller, after exactly one
    // question.
    EXPECT_THROW(M().OpenMasterTable(dialogs), TDbfError);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Kan inte öppna MasterData  - Försök igen?");
    EXPECT_EQ(dialogs.asked[0].title,
              "Fel vid filöppningen. Om problemet kvarstår starta om programmet!");
    EXPECT_EQ(dialogs.asked[0].buttons, DlgButtons::OkCancel);
    EXPECT_FALSE(M().IsOpen());
    EXPECT_FALSE(M().IsInMaster("SM5ABC"));

    // The operator mends the file and answers OK: the second try opens it.
    struct Mending : Dialogs {
        std::filesystem::path file;
        std::string bytes;
        int asked = 0;
        DlgResult message(std::string_view, DlgKind, DlgButtons, std::string_view) override {
            ++asked;
            WriteFileDurably(file, bytes);
            return DlgResult::Ok;
        }
        std::optional<std::string> openFileName(const std::filesystem::path&, std::string_view,
                                                std::string_view, int) override {
            return {};
        }
        std::optional<std::string> chooseDate(std::string_view, std::string_view, std::string_view,
                                              std::string_view, std::string_view) override {
            return {};
        }
        std::optional<std::string> saveFileName(const std::filesystem::path&, std::string_view,
                                                std::string_view, std::string_view,
                                                std::string_view) override {
            return {};
        }
    } mending;
    mending.file = File();
    mending.bytes = good;
    M().OpenMasterTable(mending);
    EXPECT_EQ(mending.asked, 1);
    EXPECT_TRUE(M().IsOpen());
}

TEST_F(MasterDataTest, PostThatTheFileRefusesIsToldAndNotTaken) {
    std::filesystem::remove(File());
    // A directory where the file was: posting the station must fail.
    std::filesystem::create_directory(File()); // nothing can be written there now
    M().AddToMaster(ckMT, "SM5ABC", "JO89AB", session.Locator, session.Station.edLocator);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text.rfind("Master Data kunde inte sparas:\r\n", 0), 0u);
    EXPECT_FALSE(M().IsInMaster("SM5ABC"));
    // The failed post is cancelled, and the table is back in Browse rather than left in insert.
    EXPECT_EQ(M().tblMTMaster.State(), TDataSetState::Browse);
}

TEST_F(MasterDataTest, StartWithAnUnreadableRegisterTellsAndGoesOn) {
    session.Master.CloseMasterTable();
    WriteFileDurably(File(), "not a table");
    dialogs.answers = {DlgResult::Cancel};
    // Cancel answers the first question; a second question, of kind Error, follows and start goes
    // on with the register closed.
    life.FormCreate(TestFolder("app"));
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].kind, DlgKind::Error);
    EXPECT_FALSE(M().IsOpen());
    // Adding to the closed register stores nothing and throws nothing.
    M().AddToMaster(ckMT, "SM5ABC", "JO89AB", session.Locator, session.Station.edLocator);
    EXPECT_FALSE(M().IsInMaster("SM5ABC"));
}

// Records each view call so the tests can check what the editor showed.
class RecordingEditorView : public MasterEditorView {
public:
    void showWindow() override { shown = true; }
    void closeWindow() override { shown = false; }
    void setColumnTitle(int column, std::string_view title, bool bold) override {
        titles[column] = {std::string(title), bold};
    }
    void setSearchCaption(std::string_view caption) override { searchCaption = caption; }
    void setRecordCount(int count) override { records = count; }
    void setSearchText(std::string_view text) override { search = text; }
    void focusSearch() override { searchFocused = true; }
    void showCurrentRow() override { ++rowShown; }

    bool shown = false;
    std::map<int, std::pair<std::string, bool>> titles;
    std::string searchCaption;
    // Values that no setter gives, so a test can tell whether the setter was called.
    int records = -1;
    std::string search = "?";
    bool searchFocused = false;
    int rowShown = 0;
};

class MasterEditorTest : public MasterDataTest {
protected:
    MasterEditorTest() {
        // One lowercase call, to show that the sort by call ignores case.
        for (const char* call : {"SM5ABC", "SM6XYZ", "SM5ZZZ", "OH2AAA", "sm5bbb"})
            M().AddToMaster(ckMT, call, "", session.Locator, session.Station.edLocator);
        editor.Open();
        editor.FormActivate();
    }

    // The in-memory table's calls in its current order and range.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        const TMemTable& t = session.Master.tblMTMaster;
        for (int r = 0; r < t.RecordCount(); ++r)
            calls.push_back(ValueText(t.RowAt(r)->Values[0], TFieldType::String));
        return calls;
    }

    RecordingEditorView editorView;
    TMasterEditor editor{{session.Logg, session.Master, session.Locator, session.Station.edLocator},
                         view,
                         life,
                         dialogs,
                         editorView};
};

// Open and FormActivate show the window with ">" and bold on the sort column, and turn off the
// main window's entry panel and status timer.
TEST_F(MasterEditorTest, OpensSortedByCallWithTheMainWindowsActionsOff) {
    EXPECT_TRUE(editorView.shown);
    EXPECT_EQ(editorView.records, 5);
    EXPECT_EQ(editorView.titles[0], (std::pair<std::string, bool>{">Call", true}));
    EXPECT_EQ(editorView.titles[13], (std::pair<std::string, bool>{"QTF", false}));
    EXPECT_EQ(editorView.searchCaption, "Call");
    EXPECT_TRUE(editorView.searchFocused);
    EXPECT_FALSE(view.isPanelEnabled(Panel::pnlEntry));
    EXPECT_FALSE(view.timerRunning(Timer::Status));
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"OH2AAA", "SM5ABC", "sm5bbb", "SM5ZZZ", "SM6XYZ"}));
}

TEST_F(MasterEditorTest, SameTitleTwiceSortsDescendingAndAnotherStartsAscending) {
    // The first click on a new column sorts ascending and unbolds the old column; a second click
    // on the same one sorts descending with "<".
    editor.TitleClick(3);
    EXPECT_EQ(editorView.titles[3].first, ">Operatör");
    EXPECT_EQ(editorView.titles[0], (std::pair<std::string, bool>{"Call", false}));
    editor.TitleClick(3);
    EXPECT_EQ(editorView.titles[3], (std::pair<std::string, bool>{"<Operatör", true}));
    EXPECT_TRUE(editor.Descending());
    EXPECT_EQ(editorView.searchCaption, "Operatör");

    editor.TitleClick(0);
    EXPECT_FALSE(editor.Descending());
    editor.TitleClick(0);
    EXPECT_EQ(editorView.titles[0].first, "<Call");
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"SM6XYZ", "SM5ZZZ", "sm5bbb", "SM5ABC", "OH2AAA"}));
}

TEST_F(MasterEditorTest, SearchMovesToTheFirstMatchOrLimitsToTheRange) {
    // Without a range, typing moves the current row to the first match and leaves all five rows.
    editor.RangeClicked(false);
    editor.SearchChanged("sm5b");
    EXPECT_EQ(Calls().size(), 5u);
    EXPECT_EQ(ValueText(session.Master.tblMTMaster.Value(0), TFieldType::String), "sm5bbb");
    EXPECT_EQ(editorView.rowShown, 1);

    // With a range, only calls that begin with the search text remain, regardless of case.
    editor.RangeClicked(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"sm5bbb"}));
    editor.SearchChanged("SM5");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SM5ABC", "sm5bbb", "SM5ZZZ"}));
    editor.TitleClick(0); // descending keeps the same range
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SM5ZZZ", "sm5bbb", "SM5ABC"}));

    editor.RangeClicked(false);
    EXPECT_EQ(Calls().size(), 5u);
}

TEST_F(MasterEditorTest, LocatorRuleFillsWholeNumbersOrEmptiesThem) {
    TMemTable& t = session.Master.tblMTMaster;
    t.MoveTo(1);
    t.Edit();
    t.SetText("Locator", "JO89AB");
    // A valid six-character locator fills QRB and Baring with the distance and bearing rounded to
    // whole numbers; "JO89" empties both.
    editor.LocatorExit("JO89AB");
    CalcQrbQtf(session.Locator, "JO89WK", "JO89AB");
    EXPECT_EQ(t.Text("QRB"), std::to_string(std::lround(session.Locator.Qrb)));
    EXPECT_EQ(t.Text("Baring"), std::to_string(std::lround(session.Locator.Qtf)));

    editor.LocatorExit("JO89");
    EXPECT_EQ(t.Text("QRB"), "");
    EXPECT_EQ(t.Text("Baring"), "");
    // An invalid locator of six characters is kept as typed, without distance.
    editor.LocatorExit("ZZ99ZZ");
    EXPECT_EQ(t.Text("QRB"), "");
}

TEST_F(MasterEditorTest, ClosingAsksAboutAnUnpostedChange) {
    struct Case {
        DlgResult answer;
        std::string stored;
    };
    // Cancel drops the unposted name and Yes stores it. The row edited is OH2AAA, the first in
    // call order, and the editor is reopened for the next case.
    for (const Case& c : {Case{DlgResult::Cancel, ""}, Case{DlgResult::Yes, "Kalle"}}) {
        SCOPED_TRACE(c.stored);
        TMemTable& t = session.Master.tblMTMaster;
        t.MoveTo(0);
        t.Edit();
        t.SetText("Name", "Kalle");
        dialogs.asked.clear();
        dialogs.answers = {c.answer};
        editor.CloseClick();
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].text, "Spara ändringar?");
        EXPECT_FALSE(editorView.shown);
        // FormClose clears the search, turns the entry panel back on and sets the CA_IDX index
        // again.
        editor.FormClose();
        const TDbfTable disk = TDbfTable::Open(File());
        std::string name;
        for (std::size_t r = 0; r < disk.RecordCount(); ++r)
            if (disk.Value(r, 0) == "OH2AAA")
                name = disk.Value(r, 1);
        EXPECT_EQ(name, c.stored);
        EXPECT_EQ(editorView.search, "");
        EXPECT_TRUE(view.isPanelEnabled(Panel::pnlEntry));
        EXPECT_EQ(session.Master.tblMTMaster.IndexName(), "CA_IDX");
        editor.Open();
        editor.FormActivate();
    }
}

} // namespace
} // namespace tarvo::test
