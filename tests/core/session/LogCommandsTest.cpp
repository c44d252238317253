#include "support/FileBytes.h"
#include "support/LogCommandsFixture.h"

#include "logstore/LogFile.h"
#include "logstore/LogJournal.h"
#include "platform/DurableFile.h"

#include <gtest/gtest.h>

#include <climits>

namespace tarvo::test {
namespace {

// One QSO typed and logged through the entry line.
void LogQso(LogCommandsFixture& f, const std::string& call) {
    f.entry.FieldEnter(Field::edCall);
    f.Set(Field::edCall, call);
    f.Set(Field::edNumRe, "001");
    f.Set(Field::edMsgRe, "JO99BM");
    f.Enter(Field::edMsgRe);
}

TEST(LogCommands, StationCheckAsksForCallAndLocator) {
    LogCommandsFixture f("logcmd-station");
    f.session.Station.edLocator = " ";
    f.commands.New1Click();
    ASSERT_EQ(f.dialogs.asked.size(), 1u);
    EXPECT_EQ(f.dialogs.asked[0].text,
              "Propertys Error -  Användarinställningarna är inte rätt ifyllda!\r\n"
              "Anropsignal och lokator måste anges!");
    EXPECT_EQ(f.view.settingsOpened.size(), 1u);
    EXPECT_FALSE(f.session.Logg.LogOpen);
}

TEST(LogCommands, NewLogIsNamedWrittenAndOpen) {
    LogCommandsFixture f("logcmd-new");
    f.session.Logg.LogDate = "2006-03-11";
    f.dialogs.files.push_back(f.Log("SM5XYZ-P_MT0603_CW.bin"));
    f.commands.New1Click();

    ASSERT_EQ(f.dialogs.fileProposals.size(), 1u);
    EXPECT_EQ(f.dialogs.fileProposals[0], "SM5XYZ-P_MT0603_CW.bin");
    EXPECT_EQ(f.dialogs.fileTitles[0], "Skapa ny loggfil");
    EXPECT_EQ(f.dialogs.asked[0].text,
              "Programmet är inställt på CW mode \r\n\r\nKlicka OK för att "
              "skapa ny - CW - logg.\r\n\r\nAnnars klicka på Cancel och "
              "välj rätt mode!");
    const TLogg& L = f.session.Logg;
    EXPECT_TRUE(L.LogOpen);
    EXPECT_TRUE(std::filesystem::exists(f.Log("SM5XYZ-P_MT0603_CW.bin")));
    EXPECT_EQ(L.LogFileName, f.Log("SM5XYZ-P_MT0603_CW.bin"));
    EXPECT_EQ(L.ContestName, "MT CW");
    EXPECT_EQ(f.view.statusPanels[1], "MT CW");
    EXPECT_EQ(f.view.text(Field::edNumSe), "001");
    EXPECT_EQ(f.files.recent, std::vector<std::string>{L.LogFileName});
}

TEST(LogCommands, CancelledNewLogLeavesNoLog) {
    for (DlgResult answer : {DlgResult::Cancel, DlgResult::Ok}) {
        LogCommandsFixture f("logcmd-cancel");
        f.dialogs.answers.push_back(answer); // the mode question; no file is chosen after OK
        f.commands.New1Click();
        EXPECT_FALSE(f.session.Logg.LogOpen);
        EXPECT_EQ(f.session.Logg.LogFileName, "");
        EXPECT_EQ(f.dialogs.fileProposals.size(), answer == DlgResult::Ok ? 1u : 0u);
    }
}

// Cancelling a new log while one is open keeps that log open, named and saved.
TEST(LogCommands, CancelledNewLogKeepsTheOpenLog) {
    LogCommandsFixture f("logcmd-cancel-open");
    const std::string file = f.Log("open.bin");
    f.dialogs.files.push_back(file);
    f.commands.New1Click();
    LogQso(f, "SM5ABC");
    f.commands.New1Click(); // OK to the mode question, no file chosen
    EXPECT_TRUE(f.session.Logg.LogOpen);
    EXPECT_EQ(f.session.Logg.LogFileName, file);
    EXPECT_EQ(f.dm.Logg.RecordCount(), 1);
    LogQso(f, "SM6XYZ");
    TMemTable saved;
    ASSERT_EQ(ReadLogFile(saved, file), "");
    EXPECT_EQ(saved.RecordCount(), 2);
}

// A Cabrillo file that cannot be read whole replaces nothing.
TEST(LogCommands, UnreadableCabrilloFileChangesNothing) {
    LogCommandsFixture f("logcmd-cabrillo-bad");
    const std::string cabrillo = f.Log("bad.log");
    WriteFileDurably(cabrillo, "START-OF-LOG: 3.0\r\nCONTEST: SSA-MT-CW\r\nQSO: xx\r\n");
    WriteFileDurably(f.Log("bad.bin"), "older log");
    f.dialogs.files.push_back(cabrillo);
    f.commands.Open1Click();
    EXPECT_TRUE(f.dialogs.asked.back().text.starts_with("Fel i Cabrillofilen"));
    EXPECT_EQ(FileBytes(f.Log("bad.bin")), "older log");
    EXPECT_FALSE(std::filesystem::exists(f.Log("bad.bbu")));
    EXPECT_FALSE(f.session.Logg.LogOpen);
}

TEST(LogCommands, OverwrittenLogIsKeptAsBackup) {
    LogCommandsFixture f("logcmd-backup");
    const std::string file = f.Log("old.bin");
    WriteFileDurably(file, "previous log");
    f.dialogs.files.push_back(file);
    f.commands.New1Click();
    EXPECT_EQ(FileBytes(f.Log("old.bbu")), "previous log");
    ASSERT_EQ(f.dialogs.asked.size(), 2u);
    EXPECT_EQ(f.dialogs.asked[1].title, "Säkerhetskopiering av loggfilen");
    EXPECT_EQ(f.dialogs.asked[1].text,
              "Av den existerande loggfilen som du valt att överskriva,\r\n"
              "säkerhetskopieras och sparas med namnet :\r\n" +
                  f.Log("old.bbu"));
    TMemTable written;
    EXPECT_EQ(ReadLogFile(written, file), "");
    EXPECT_EQ(written.RecordCount(), 0);
}

// A file that cannot be read is never written to, and the open log stays open.
TEST(LogCommands, UnreadableLogLeavesBothFilesAlone) {
    LogCommandsFixture f("logcmd-unreadable");
    const std::string good = f.Log("good.bin");
    f.dialogs.files.push_back(good);
    f.commands.New1Click();
    LogQso(f, "SM5ABC");
    // The log on the disk: its file and the journal beside it.
    const auto onDisk = [&good] { return FileBytes(good) + FileBytes(JournalPath(good)); };
    const std::string goodBytes = onDisk();
    const std::string bad = f.Log("bad.bin");
    WriteFileDurably(bad, "TPF0 not a log");

    f.dialogs.files.push_back(bad);
    f.commands.Open1Click();
    EXPECT_TRUE(f.dialogs.asked.back().text.starts_with("Loggfilen kunde inte läsas"));
    EXPECT_EQ(f.session.Logg.LogFileName, good);
    EXPECT_TRUE(f.session.Logg.LogOpen);
    LogQso(f, "SM5ABD");
    EXPECT_EQ(FileBytes(bad), "TPF0 not a log");
    EXPECT_NE(onDisk(), goodBytes);
    TMemTable reread;
    ASSERT_EQ(ReadLogFile(reread, good), "");
    EXPECT_EQ(reread.RecordCount(), 2);

    // Through the recent files too: the file is read before the open log closes.
    const std::size_t asked = f.dialogs.asked.size();
    f.commands.MRUMenuClick(bad);
    ASSERT_EQ(f.dialogs.asked.size(), asked + 1);
    EXPECT_TRUE(f.dialogs.asked.back().text.starts_with("Loggfilen kunde inte läsas"));
    EXPECT_TRUE(f.session.Logg.LogOpen);
    EXPECT_EQ(f.session.Logg.LogFileName, good);
    EXPECT_TRUE(f.view.panelEnabled[Panel::pnlEntry]);
    EXPECT_EQ(FileBytes(bad), "TPF0 not a log");
    LogQso(f, "SM5ABE");
    ASSERT_EQ(ReadLogFile(reread, good), "");
    EXPECT_EQ(reread.RecordCount(), 3);
}

// An old dBase log is brought to the current form and becomes a binary log beside it.
TEST(LogCommands, OldDbaseLogOpensAsABinaryLog) {
    LogCommandsFixture f("logcmd-dbf");
    const std::string old = f.Log("old20.dbf");
    std::filesystem::copy_file(std::string(TARVO_FIXTURES_DIR) + "/oldlog/old20.dbf", old);
    f.dialogs.answers = {DlgResult::Yes, DlgResult::No};
    ASSERT_TRUE(f.commands.LoadLog(old));
    EXPECT_TRUE(f.session.Logg.LogOpen);
    EXPECT_EQ(f.session.Logg.LogFileName, f.Log("old20.bin"));
    EXPECT_EQ(f.dm.Logg.RecordCount(), 3);
    TMemTable saved;
    ASSERT_EQ(ReadLogFile(saved, f.Log("old20.bin")), "");
    EXPECT_EQ(saved.RecordCount(), 3);
    EXPECT_FALSE(std::filesystem::exists(f.Log("old20_2.dbf")));
}

// A Cabrillo file opens as a new binary log beside it, scored by its contest; a binary log
// already there is kept as ".bbu".
TEST(LogCommands, CabrilloFileOpensAsANewLog) {
    LogCommandsFixture f("logcmd-cabrillo");
    f.session.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_DIR);
    const std::string cabrillo = f.Log("mt.log");
    std::filesystem::copy_file(std::string(TARVO_FIXTURES_DIR) + "/cabrillo/mt-cw.log", cabrillo);
    WriteFileDurably(f.Log("mt.bin"), "older log");
    f.dialogs.files.push_back(cabrillo);
    f.commands.Open1Click();

    const TLogg& L = f.session.Logg;
    EXPECT_TRUE(L.LogOpen);
    EXPECT_EQ(L.LogFileName, f.Log("mt.bin"));
    EXPECT_EQ(L.CabrilloFileName, cabrillo);
    EXPECT_EQ(f.session.ContestKind, ckMT);
    EXPECT_EQ(f.dm.Logg.RecordCount(), 2);
    EXPECT_FALSE(f.imported.empty());
    EXPECT_EQ(FileBytes(f.Log("mt.bbu")), "older log");
    TMemTable saved;
    ASSERT_EQ(ReadLogFile(saved, f.Log("mt.bin")), "");
    EXPECT_EQ(saved.RecordCount(), 2);
    saved.First();
    EXPECT_EQ(saved.Text("Po"), "2");
}

// An imported log that cannot be written is dropped: the log open before it is open
// again as it was, or no log is open. (The longest file name leaves no room for the
// temporary file the write needs.)
TEST(LogCommands, ImportThatCannotBeWrittenLeavesThePreviousLog) {
    for (const bool logOpen : {true, false}) {
        SCOPED_TRACE(logOpen ? "a log open" : "no log open");
        LogCommandsFixture f(logOpen ? "logcmd-unwritten-open" : "logcmd-unwritten-none");
        f.session.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_DIR);
        const std::string previous = f.Log("prev.bin");
        if (logOpen) {
            f.dialogs.files.push_back(previous);
            f.commands.New1Click();
            LogQso(f, "SM5ABC");
        }
        const std::string stem(NAME_MAX - 7, 'm'); // "STEM.bin.tmp" is one too long
        const std::string cabrillo = f.Log(stem + ".log");
        std::filesystem::copy_file(std::string(TARVO_FIXTURES_DIR) + "/cabrillo/mt-cw.log",
                                   cabrillo);
        const std::size_t asked = f.dialogs.asked.size();
        f.dialogs.files.push_back(cabrillo);
        f.commands.Open1Click();

        // The imported log's contest is told as it is recognised, then the failure; the
        // text read was shown meanwhile.
        ASSERT_GT(f.dialogs.asked.size(), asked);
        EXPECT_FALSE(f.imported.empty());
        EXPECT_TRUE(f.dialogs.asked.back().text.starts_with("Loggen kunde inte sparas: "));
        const TLogg& L = f.session.Logg;
        EXPECT_EQ(L.LogOpen, logOpen);
        EXPECT_EQ(L.LogFileName, logOpen ? previous : "");
        EXPECT_EQ(f.dm.Logg.RecordCount(), logOpen ? 1 : 0);
        EXPECT_EQ(f.files.recent,
                  logOpen ? std::vector<std::string>{previous} : std::vector<std::string>{});
        // The list took the imported log while it was being written, and gave it up again.
        TRecentFiles kept(f.appFolder / "IniFiles" / "mru.ini");
        kept.Load();
        EXPECT_EQ(kept.Files(), f.files.recent);
        EXPECT_FALSE(std::filesystem::exists(f.Log(stem + ".bin")));
        if (logOpen) {
            LogQso(f, "SM5ABD");
            TMemTable saved;
            ASSERT_EQ(ReadLogFile(saved, previous), "");
            EXPECT_EQ(saved.RecordCount(), 2);
        }
    }
}

TEST(LogCommands, CloseSavesAndLeavesAnEmptyTable) {
    LogCommandsFixture f("logcmd-close");
    const std::string file = f.Log("close.bin");
    f.dialogs.files.push_back(file);
    f.commands.New1Click();
    LogQso(f, "SM5ABC");
    f.session.Logg.RealTimeClock = false;
    f.commands.CloseLog1Click();

    const TLogg& L = f.session.Logg;
    EXPECT_FALSE(L.LogOpen);
    EXPECT_EQ(L.LogFileName, "");
    EXPECT_TRUE(L.RealTimeClock);
    EXPECT_EQ(f.view.statusPanels[2], "Loggfil:");
    EXPECT_EQ(f.view.labels[Label::lblNumSe], "000");
    EXPECT_TRUE(f.dm.Logg.Active());
    EXPECT_EQ(f.dm.Logg.RecordCount(), 0);
    EXPECT_EQ(f.dm.tblWS.RecordCount(), 0);
    EXPECT_FALSE(f.view.fields[Field::edCall].enabled && f.view.panelEnabled[Panel::pnlEntry]);
    TMemTable saved;
    ASSERT_EQ(ReadLogFile(saved, file), "");
    EXPECT_EQ(saved.RecordCount(), 1);
}

// Close and reopen through the recent files: the same rows, score and next number.
TEST(LogCommands, ReopenedThroughTheRecentFiles) {
    LogCommandsFixture f("logcmd-reopen");
    const std::string file = f.Log("SM5XYZ-P_MT2612_CW.bin");
    f.dialogs.files.push_back(file);
    f.commands.New1Click();
    for (const char* call : {"SM5ABC", "SM6XYZ", "SM7QQQ"})
        LogQso(f, call);
    const TScoreCounters score = f.session.Score;
    f.commands.CloseLog1Click();
    EXPECT_EQ(f.session.Score.MtScore, 0);
    ASSERT_EQ(score.Qso40, 3);

    ASSERT_EQ(f.files.recent.size(), 1u);
    f.commands.MRUMenuClick(f.files.recent[0]);
    EXPECT_TRUE(f.session.Logg.LogOpen);
    EXPECT_EQ(f.dm.Logg.RecordCount(), 3);
    EXPECT_EQ(f.session.Score.MtScore, score.MtScore);
    EXPECT_EQ(f.session.Score.Qso40, 3);
    EXPECT_EQ(f.view.text(Field::edNumSe), "004");
    EXPECT_EQ(f.session.Logg.ContestName, "MT CW");

    // The next QSO goes to a journal begun on the file as it was read: the file itself is
    // not written again, and the two read as the whole log.
    const std::string before = FileBytes(file);
    LogQso(f, "SM0AAA");
    EXPECT_EQ(FileBytes(file), before);
    TMemTable read;
    ASSERT_EQ(ReadLogFile(read, file), "");
    ASSERT_EQ(read.RecordCount(), 4);
    ASSERT_TRUE(read.MoveTo(3));
    EXPECT_EQ(read.Text("Call"), "SM0AAA");

    // The list survives the program: it is read back from mru.ini.
    TRecentFiles again(f.appFolder / "IniFiles" / "mru.ini");
    again.Load();
    EXPECT_EQ(again.Files(), f.files.recent);
}

TEST(LogCommands, RecentFilesKeepFiveNewestFirst) {
    TRecentFiles recent(TestFolder("logcmd-mru") / "mru.ini");
    std::filesystem::create_directories(TestFolder("logcmd-mru"));
    for (const char* file : {"a", "b", "c", "d", "e", "f", "c"})
        ASSERT_EQ(recent.Add(file), "");
    EXPECT_EQ(recent.Files(), (std::vector<std::string>{"c", "f", "e", "d", "b"}));
    ASSERT_EQ(recent.Remove("e"), "");
    ASSERT_EQ(recent.Remove("x"), "");
    TRecentFiles again(TestFolder("logcmd-mru") / "mru.ini");
    again.Load();
    EXPECT_EQ(again.Files(), (std::vector<std::string>{"c", "f", "d", "b"}));
}

TEST(LogCommands, RecognitionNeedsAnOpenLogWithRows) {
    LogCommandsFixture f("logcmd-recognise");
    f.commands.R1Click();
    f.dialogs.files.push_back(f.Log("r.bin"));
    f.commands.New1Click();
    f.commands.R1Click();
    ASSERT_GE(f.dialogs.asked.size(), 3u);
    EXPECT_EQ(f.dialogs.asked[0].text, "Loggfilen är inte öppen!");
    EXPECT_EQ(f.dialogs.asked.back().text, "Loggfilen är tom!");
}

// A paper MT log from March in CW starts at 14:00 with the log time set by hand.
TEST(LogCommands, ManualEntryOfAnMtLog) {
    LogCommandsFixture f("logcmd-manual");
    f.files.manualAnswers = {std::pair{"FM", "2026-03-05"}, std::pair{"CW", "2026-03-05"}};
    f.dialogs.files.push_back(f.Log("paper.bin"));
    f.commands.Skapanylogg1Click();

    const TLogg& L = f.session.Logg;
    EXPECT_TRUE(L.LogOpen);
    EXPECT_TRUE(L.ManualEntry);
    EXPECT_FALSE(L.RealTimeClock);
    EXPECT_EQ(L.LogDate, "2026-03-05");
    EXPECT_EQ(L.Band, "40");
    EXPECT_EQ(f.view.text(Field::lblUTC), "14:00:00");
    EXPECT_EQ(f.view.fields[Field::lblUTC].color, FieldColor::Manual);
    std::vector<std::string> texts;
    for (const auto& a : f.dialogs.asked)
        texts.push_back(a.text);
    EXPECT_NE(std::ranges::find(texts, "Du måste välja trafiksätt CW eller PH"), texts.end());
    EXPECT_NE(std::ranges::find(texts, "Vill du Stänga AV CW"), texts.end());
    EXPECT_EQ(texts.back(),
              "Kom ihåg att ställa QSO tid med\r\nPil-Upp resp. Pil-Ner tangenterna!\r\n\r\nUTC "
              "tid skall anges! ");
    EXPECT_TRUE(f.view.menus[MenuItem::BytLoggdatum1].enabled);
    EXPECT_FALSE(f.view.menus[MenuItem::StoppaRealtidsklocka1].enabled);
    EXPECT_EQ(f.view.menus[MenuItem::StoppaRealtidsklocka1].caption, "Sätt på realtid");

    // The QSO gets the date and the time of the paper log.
    LogQso(f, "SM5ABC");
    EXPECT_EQ(f.Logged("Date"), "2026-03-05");
    EXPECT_EQ(f.Logged("UTC"), "1400");
}

// What the grid and the map are asked along a log's life: dots when an MT log opens and for
// every QSO, the idle picture and a fresh map when it closes.
TEST(LogCommands, TheMapAndGridFollowTheLog) {
    LogCommandsFixture f("logcmd-geo");
    const std::string file = f.Log("geo.bin");
    f.dialogs.files.push_back(file);
    f.commands.New1Click();
    f.geo.calls.clear();
    LogQso(f, "SM5ABC");
    EXPECT_EQ(f.geo.calls, std::vector<std::string>{"Dot JO99BM"});

    f.geo.calls.clear();
    f.commands.CloseLog1Click();
    EXPECT_EQ(f.geo.calls, (std::vector<std::string>{"SetBMP kesu", "ClearMap"}));

    f.geo.calls.clear();
    f.dialogs.files.push_back(file);
    f.commands.Open1Click();
    EXPECT_EQ(std::ranges::count(f.geo.calls, "Dots"), 1) << ::testing::PrintToString(f.geo.calls);
    EXPECT_EQ(f.geo.Picture(), "MT");

    f.geo.calls.clear();
    f.life.SetValueTimerTimer();
    EXPECT_EQ(f.geo.calls, std::vector<std::string>{"ClearMap"});
}

// A new NAC log gets its squares written, so that its first QSO can colour one.
TEST(LogCommands, ANewNacLogShowsTheSquares) {
    LogCommandsFixture f("logcmd-geo-nac", ckNAC);
    f.contests.NAC1441Click();
    f.geo.calls.clear();
    f.dialogs.files.push_back(f.Log("nac.bin"));
    f.commands.New1Click();
    ASSERT_TRUE(f.session.Logg.LogOpen);
    EXPECT_EQ(f.geo.Picture(), "MT");
}

} // namespace
} // namespace tarvo::test
