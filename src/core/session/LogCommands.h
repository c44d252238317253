#pragma once

#include "logstore/LogEvents.h"
#include "logstore/LogFile.h"
#include "logstore/LogRecognition.h"
#include "logstore/LogStore.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "radio/BandMode.h"
#include "scoring/Scoring.h"
#include "scoring/WorkedWindows.h"
#include "session/ContestCommands.h"
#include "session/LogQueries.h"
#include "session/MainLifecycle.h"
#include "session/RecentFiles.h"
#include "state/GeoDisplay.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

// What the log commands show besides the main window's controls.
class LogFilesView {
public:
    virtual ~LogFilesView() = default;
    // The recently used logs in the log menu, newest first.
    virtual void showRecentFiles(const std::vector<std::string>& paths) = 0;
    // The window "Logganalys" with its lines.
    virtual void showLogAnalysis(const std::vector<std::string>& lines) = 0;
    // "Manuell inmatning av MT Logg": a mode and a date ("YYYY-MM-DD"), or nothing.
    virtual std::optional<std::pair<std::string, std::string>>
    askMtManualEntry(std::string_view mode, std::string_view date) = 0;
    // Ends the contest simulator when it runs.
    virtual void stopSimulator() = 0;
    // The grids' layout: written into the profile as a log closes, read as one opens.
    virtual void SaveDBGrids() {}
    virtual void RestoreGrids() {}
};

// Creating, opening and closing the log, the recently used logs, manual entry of a paper
// log and the recognition of a log's contest.
class TLogCommands : public LogQueries {
public:
    struct Deps {
        TSession& Session;
        TDM1& Dm;
        MainView& View;
        LogFilesView& Files;
        Dialogs& Dlg;
        const Clock& Time;
        TContestCommands& Contests;
        TMainLifecycle& Life;
        TLogStore& Store;
        TScoring& Scoring;
        TWorkedWindows& Worked;
        LogEvents& Events;
        TBandMode& BandMode;
        GeoDisplay& Geo;
        std::filesystem::path AppFolder;
        // The editor window, for a Cabrillo file read in; the SAC import's progress window.
        std::function<void(const std::vector<std::string>& lines)> ShowImported = {};
        ProgressView* Progress = nullptr;
    };

    explicit TLogCommands(const Deps& deps);

    void New1Click();
    void Open1Click();
    void CloseLog1Click();
    void MRUMenuClick(const std::string& path);
    void Skapanylogg1Click();
    void OppnabefintligloggClick();
    void R1Click();

    // Reads a log into the log table and makes it the open log. False, with the reason
    // told, when the file cannot be read: then the file is left untouched and the log
    // that was open stays open under its own name.
    bool LoadLog(const std::filesystem::path& path);
    // A Cabrillo file read into a new binary log beside it, which is then opened.
    bool OpenCabrilloLog(const std::filesystem::path& path);
    bool StationCheck();
    const TRecentFiles& RecentFiles() const { return recent_; }

    // LogQueries
    std::string RecogniseContest() override;
    std::string ContestByFileName(const std::string& path) override;
    std::optional<std::string> LastBand() override;
    std::optional<std::string> LastMode() override;

private:
    bool NewLogDialog();
    bool KeepBackup(const std::string& file);
    bool CreateLog();
    void OpenChosen(const std::string& path);
    void AfterOpen();
    bool ReadIntoLog(TMemTable& table, const std::filesystem::path& path);
    bool TookJournal(const std::filesystem::path& logFile);
    // Rows read from elsewhere than a log file are scored afresh (`scoreRows`).
    void ShowLoadedLog(const std::string& logFile, bool scoreRows = false);
    void ShowWorkedLists();
    void ReopenAfterFailedImport(const std::string& previous);
    void CloseLog(bool save);
    bool LoadDbaseLog(const std::filesystem::path& path);
    void ContestAfterLoad();
    void RecogniseAndShow();
    // The recognition of the log as the cursor sees it now; an open asks for it twice
    // without a change in between, and it reads every row.
    const TRecognition& Recognition();
    void AddRecent(const std::string& path);
    // Shows the recent-logs list, and why it could not be saved, if it could not.
    void ShowRecent(const std::string& saveError);
    void ShowStatus();
    void RefreshLogMenus();
    void ClearLog();
    void SetJultestPeriods();
    std::string LogDateOrToday() const;
    std::filesystem::path LogFolder() const { return deps_.AppFolder / "Loggar"; }
    // Manual entry
    bool AskManualEntryDate();
    void StartManualEntry();
    void PresetStartTime();
    void ManualEntryReminder();
    void AskCw();
    void ManualOpenTimes();
    std::string StartTime(int month) const;

    Deps deps_;
    TSession& s_;
    TDM1& dm_;
    MainView& v_;
    Dialogs& dialogs_;
    TRecentFiles recent_;
    TJournalNote journal_; // of the log read last
    int manualMonth_ = 0;  // the month chosen for a manual MT log
    std::optional<std::pair<std::uint64_t, TRecognition>> recognition_; // by generation
};

} // namespace tarvo
