#include "session/LogCommands.h"
#include "session/LogTime.h"

#include "export/Cabrillo.h"
#include "logstore/LogFile.h"
#include "logstore/LogJournal.h"
#include "logstore/OldLog.h"
#include "platform/WholeFile.h"
#include "scoring/RowValues.h"
#include "session/QsoServices.h"
#include "text/Text.h"
#include "text/TimeText.h"

#include <algorithm>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view OpenFilter =
    "Cabrillo|*.log|Tarvo Binär loggfil|*.bin|Tarvo Binär BackUp loggfil|*.bbu";
constexpr std::string_view NewFilter = "Tarvo Binär Loggfil (*.bin)|*.bin";

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string WithExtension(const fs::path& path, const char* extension) {
    fs::path p = path;
    return p.replace_extension(extension).string();
}

// A path that cannot even be looked at (a folder on the way without access) counts as
// missing: the read that follows tells why, instead of an exception.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool IsDbaseLog(const fs::path& path) {
    return Lower(path.extension().string()) == ".dbf";
}

std::string ModeQuestion(const std::string& mode) {
    return "Programmet är inställt på " + mode + " mode " + "\r\n\r\n" +
           "Klicka OK för att skapa ny - " + mode + " - logg." + "\r\n\r\n" +
           "Annars klicka på Cancel och välj rätt mode!";
}

} // namespace

TLogCommands::TLogCommands(const Deps& deps)
    : deps_(deps), s_(deps.Session), dm_(deps.Dm), v_(deps.View), dialogs_(deps.Dlg),
      recent_(deps.AppFolder / "IniFiles" / "mru.ini") {
    recent_.Load();
    deps_.Files.showRecentFiles(recent_.Files());
}

bool TLogCommands::StationCheck() {
    if (!Trim(s_.Station.edOwnCall).empty() && !Trim(s_.Station.edLocator).empty())
        return true;
    dialogs_.message("Propertys Error -  Användarinställningarna är inte rätt ifyllda!\r\n"
                     "Anropsignal och lokator måste anges!",
                     DlgKind::Error, DlgButtons::Ok);
    v_.openSettings("tabUserData", "");
    return false;
}

// --- Create --------------------------------------------------------------------------

void TLogCommands::New1Click() {
    if (!StationCheck())
        return;
    s_.Logg.RealTimeClock = true;
    CreateLog();
}

bool TLogCommands::CreateLog() {
    if (!NewLogDialog())
        return false;
    dm_.CreateLogTable();
    OpenChosen(s_.Logg.LogFileName);
    TLogg& L = s_.Logg;
    const std::string mode = L.Mode == "PH" ? "SSB" : L.Mode == "CW" ? "CW" : "";
    switch (s_.ContestKind) {
    case ckMT:
        if (!mode.empty())
            L.ContestName = "MT " + mode;
        deps_.Scoring.ClearScore();
        break;
    case ckSAC:
        if (!mode.empty())
            L.ContestName = "SAC " + mode;
        break;
    case ckNRAU:
        if (!mode.empty())
            L.ContestName = "NRAU " + mode;
        deps_.Scoring.ClearScore();
        break;
    default:
        break;
    }
    ShowStatus();
    return L.LogOpen;
}

bool TLogCommands::NewLogDialog() {
    TLogg& L = s_.Logg;
    const std::string proposal =
        DefaultLogName(s_.Station.edOwnCall, s_.ContestKind, L, LogDateOrToday()) + ".bin";
    if (dialogs_.message(ModeQuestion(L.Mode), DlgKind::Confirmation, DlgButtons::OkCancel) !=
        DlgResult::Ok)
        return false;

    // The open log stays open and named until the new file is chosen and the old file of
    // that name is safe in its backup.
    const auto chosen =
        dialogs_.saveFileName(LogFolder(), NewFilter, "bin", "Skapa ny loggfil", proposal);
    if (!chosen)
        return false;
    const std::string file = WithExtension(*chosen, ".bin");
    if (Exists(file) && !KeepBackup(file))
        return false;
    if (L.LogOpen) {
        deps_.Store.SaveLogFile();
        ClearLog();
    }
    dm_.CreateLogTable();
    L.LogFileName = file;
    if (!deps_.Store.SaveLogFile()) {
        L.LogFileName.clear();
        v_.setPanelEnabled(Panel::pnlEntry, false);
        v_.setStatusPanel(2, "Loggfil:");
        return false;
    }
    return true;
}

// An existing log about to be overwritten is copied to ".bbu" first; without the backup
// nothing is overwritten.
bool TLogCommands::KeepBackup(const std::string& file) {
    const std::string backup = WithExtension(file, ".bbu");
    dialogs_.message("Av den existerande loggfilen som du valt att överskriva,\r\n"
                     "säkerhetskopieras och sparas med namnet :\r\n" +
                         backup,
                     DlgKind::Information, DlgButtons::Ok, "Säkerhetskopiering av loggfilen");
    std::error_code error;
    fs::copy_file(file, backup, fs::copy_options::overwrite_existing, error);
    if (!error)
        return true;
    dialogs_.message("Säkerhetskopian kunde inte sparas: " + error.message(), DlgKind::Error,
                     DlgButtons::Ok);
    return false;
}

// --- Open ----------------------------------------------------------------------------

void TLogCommands::Open1Click() {
    if (!StationCheck())
        return;
    const auto chosen = dialogs_.openFileName(LogFolder(), OpenFilter, "Öppna Loggfil", 2);
    if (!chosen) {
        s_.Logg.ManualEntry = false;
        v_.setColor(Field::lblUTC, FieldColor::Window);
        return;
    }
    OpenChosen(*chosen);
}

void TLogCommands::OpenChosen(const std::string& path) {
    TLogg& L = s_.Logg;
    if (Contains(Lower(path), ".log")) {
        OpenCabrilloLog(path);
        return;
    }
    if (!LoadLog(path))
        return;
    L.CabrilloFileName = WithExtension(L.LogFileName, ".log");
    RefreshLogMenus();
    deps_.Contests.SetInputs();
    AfterOpen();
}

void TLogCommands::AfterOpen() {
    TLogg& L = s_.Logg;
    v_.setText(Field::edNumSe, L.LogOpen ? HaeNro(dm_.Logg, s_.Station.NollRG) : std::string());
    v_.setLabelText(Label::lblNumSe, v_.text(Field::edNumSe));
    // An operator who reopens a log during a contest expects the clock to run.
    L.RealTimeClock = !L.ManualEntry;
    ShowLogTimeEditable(v_, L);
    deps_.Events.RefreshMultiplierWindow();
    deps_.Life.EnableActions();
}

void TLogCommands::MRUMenuClick(const std::string& path) {
    TLogg& L = s_.Logg;
    // A binary log that cannot be read is told before the open log closes, so that it
    // stays open; an old dBase log is only read once its conversion has been asked about.
    TMemTable probe;
    if (L.LogOpen && !IsDbaseLog(path) && !ReadIntoLog(probe, path))
        return;
    if (L.LogOpen) {
        deps_.Store.SaveLogFile();
        ClearLog();
        L.LogFileName.clear();
    }
    dm_.CreateLogTable();
    if (!LoadLog(path)) {
        v_.setPanelEnabled(Panel::pnlEntry, false);
        v_.setStatusPanel(2, "Loggfil:");
        RefreshLogMenus();
        return;
    }
    L.CabrilloFileName = WithExtension(L.LogFileName, ".log");
    RefreshLogMenus();
    AfterOpen();
}

bool TLogCommands::LoadLog(const fs::path& path) {
    TLogg& L = s_.Logg;
    if (!dm_.Logg.Active())
        dm_.CreateLogTable();
    std::string logFile = path.string();
    if (IsDbaseLog(path)) {
        logFile = WithExtension(path, ".bin");
        // The converted log replaces a binary log of that name: its backup comes first.
        if ((Exists(logFile) && !KeepBackup(logFile)) || !LoadDbaseLog(path))
            return false;
    } else if (!ReadIntoLog(dm_.Logg, path)) {
        return false;
    }
    L.LogFileName = logFile;
    L.CabrilloFileName = WithExtension(logFile, ".log");
    const std::uint32_t readCrc = journal_.FileCrc;
    if (IsDbaseLog(path) || TookJournal(logFile))
        deps_.Store.SaveLogFile();
    else
        deps_.Store.ContinueLog(readCrc);
    AddRecent(logFile);
    ShowLoadedLog(logFile);
    return true;
}

// The log now in the table, under the name of its file: shown, its contest recognised,
// its worked stations listed and its score counted.
void TLogCommands::ShowLoadedLog(const std::string& logFile, bool scoreRows) {
    TLogg& L = s_.Logg;
    v_.setStatusPanel(0, s_.Station.edOwnCall);
    v_.setStatusPanel(2, logFile);
    deps_.Files.RestoreGrids();
    dm_.Logg.Last();
    // The list is built, and rebuilt by a rescoring, before its windows are redrawn once.
    const TBatchedChanges worked(dm_.tblWS);

    RecogniseAndShow();
    L.LogOpen = dm_.Logg.Active();
    v_.setPanelEnabled(Panel::pnlEntry, L.LogOpen);
    if (!scoreRows)
        deps_.Worked.Stns2WS();
    // The contest is chosen before its score is counted, so the counting follows its rules.
    deps_.Contests.SetStartValues();
    if (scoreRows && !deps_.Scoring.RecalculationListsStations())
        deps_.Worked.Stns2WS();
    ContestAfterLoad();
    if (scoreRows)
        deps_.Scoring.RecalculateLog();
    v_.setTimerRunning(Timer::Status, L.LogOpen && !L.ManualEntry);
    v_.setMenuEnabled(MenuItem::Utskrift, L.LogOpen);
}

// The lists shown follow the worked list a rescoring made.
void TLogCommands::ShowWorkedLists() {
    deps_.Worked.UpdateWkdMemo();
    deps_.Worked.SHowUnikaCalls();
}

bool TLogCommands::LoadDbaseLog(const fs::path& path) {
    const TOldLogResult restructured = RestructureOldLog(path, dialogs_);
    std::string error;
    if (restructured.Outcome == TOldLogOutcome::Refused)
        return false;
    if (restructured.Outcome == TOldLogOutcome::Failed)
        error = restructured.Error;
    else
        error = LoadOldLog(dm_, path);
    if (error.empty())
        return true;
    dialogs_.message("Loggfilen kunde inte läsas och har inte ändrats:\r\n" + error, DlgKind::Error,
                     DlgButtons::Ok);
    return false;
}

bool TLogCommands::OpenCabrilloLog(const fs::path& path) {
    TLogg& L = s_.Logg;
    const TWholeFile file = ReadWholeFile(path);
    if (!file.Ok()) {
        dialogs_.message("Cabrillofilen kunde inte läsas: " + file.Error, DlgKind::Error,
                         DlgButtons::Ok);
        return false;
    }
    // Read into a table of its own: the log's row hooks would score every row on its own.
    TMemTable imported;
    imported.CreateTable(LogFieldDefs(), LogIndexDefs());
    imported.Open();
    std::vector<std::string> lines;
    const TCabrilloReadResult r =
        ReadCabrilloText(file.Bytes, lines, imported, s_.CallParser,
                         {s_.ContestKind, L.Mode, Trim(s_.Station.edLocator), deps_.Progress});
    // A file that cannot be read whole, or is no Cabrillo log, replaces nothing.
    if (!r.Ok() || !r.IsCabrillo()) {
        dialogs_.message(r.Ok() ? path.string() + ": " + std::string(CabNotACabrilloLog) : r.Error,
                         DlgKind::Error, DlgButtons::Ok);
        return false;
    }
    // The open log is saved under its own name first: it may be the one of this name, and
    // it is opened again should the imported log not reach the disk.
    std::string previous;
    if (L.LogOpen) {
        deps_.Store.SaveLogFile();
        previous = L.LogFileName;
    }
    // A binary log of the same name is kept as ".bbu": the import makes a new one.
    const std::string bin = WithExtension(path, ".bin");
    if (Exists(bin) && !KeepBackup(bin))
        return false;
    if (L.LogOpen) {
        ClearLog();
        L.LogFileName.clear();
    }
    s_.ContestKind = r.ContestKind;
    if (!r.Mode.empty())
        L.Mode = r.Mode;
    // The rows read are the log: scored first, then written once, whole; the worked lists
    // and the text read are shown while the file is made and the disk takes it.
    dm_.CreateLogTable();
    dm_.Logg.LoadFrom(imported);
    L.LogFileName = bin;
    ShowLoadedLog(bin, true);
    // The recent-logs list is written while the log is, and told once the log is written.
    std::string recentError;
    const auto meanwhile = [&] {
        ShowWorkedLists();
        if (deps_.ShowImported)
            deps_.ShowImported(lines);
        recentError = recent_.Add(bin);
    };
    if (!deps_.Store.SaveLogFile(meanwhile)) {
        ShowRecent(recent_.Remove(bin));
        ReopenAfterFailedImport(previous);
        return false;
    }
    ShowRecent(recentError);
    L.CabrilloFileName = path.string();
    RefreshLogMenus();
    AfterOpen();
    return true;
}

// The imported log could not be written: it is dropped, and the log that was open before
// it, saved just before, is open again.
void TLogCommands::ReopenAfterFailedImport(const std::string& previous) {
    CloseLog(false);
    if (!previous.empty())
        MRUMenuClick(previous);
}

// QSOs that were only in the log's journal (a crash or power cut came before the log file
// was written whole) are now in the table: the log file takes them, and the status line
// says what the journal gave. A journal of no version of the file is kept aside.
bool TLogCommands::TookJournal(const fs::path& logFile) {
    const TJournalNote note = std::exchange(journal_, {});
    if (!note.Error.empty()) {
        fs::path kept = JournalPath(logFile);
        kept += ".old";
        std::error_code ec;
        fs::rename(JournalPath(logFile), kept, ec);
        v_.setStatusPanel(3, "Journalen lämnades utanför (" + note.Error + "): " + kept.string());
        return true;
    }
    if (note.Rows == 0 && !note.Torn)
        return false;
    std::string told = std::to_string(note.Rows) + " QSO ur journalen";
    if (note.Torn)
        told += "; journalens sista, avbrutna post lämnades";
    v_.setStatusPanel(3, told);
    return true;
}

// The file is read whole before the table changes: a file that cannot be read leaves the
// open log, and its name, as they were.
bool TLogCommands::ReadIntoLog(TMemTable& table, const fs::path& path) {
    const std::string error = ReadLogFile(table, path, &journal_);
    if (error.empty())
        return true;
    dialogs_.message("Loggfilen kunde inte läsas och har inte ändrats:\r\n" + error, DlgKind::Error,
                     DlgButtons::Ok);
    return false;
}

void TLogCommands::ContestAfterLoad() {
    TScoring& scoring = deps_.Scoring;
    switch (s_.ContestKind) {
    case ckMT:
        scoring.ClearScore();
        scoring.Mt().CalcPoints();
        deps_.Geo.SetDotsFromLogfile();
        deps_.Worked.UpdateWkdMemo();
        break;
    case ckJultest:
        scoring.Mt().CalcPoints();
        SetJultestPeriods();
        deps_.Worked.UpdateWkdMemo();
        break;
    case ckSAC:
        scoring.Sac().ReCalcSac();
        if (dm_.Logg.RecordCount() > 0) {
            v_.setTimerRunning(Timer::Rate, true);
            scoring.Rate().Kollatiden1Click();
            scoring.Rate().CalcQPH();
        }
        break;
    case ckNRAU:
        scoring.ClearScore();
        scoring.Nrau().CalcPoints();
        deps_.Geo.SetDotsFromLogfile();
        deps_.Worked.UpdateWkdMemo();
        break;
    case ckNAC:
        deps_.Events.RefreshMultiplierWindow();
        scoring.Nac().CalcNac();
        deps_.Geo.SetDotsFromLogfile();
        break;
    default:
        break;
    }
}

void TLogCommands::SetJultestPeriods() {
    TLogg& L = s_.Logg;
    const std::string today = UtcDateText(deps_.Time.nowUtc());
    const std::string day = today.substr(8, 2);
    L.JtPeriod1 = day == "25";
    L.JtPeriod2 = day == "26";
    if (!L.JtPeriod1 && !L.JtPeriod2)
        dialogs_.message(
            "För att kunna simulera Jultest med alla funktioner måste loggdatumet vara "
            "\r\nantingen den 25:e eller 26:e december!\r\nHögerklicka på den \"tickande "
            "klockan\" längst ut till vänster på inmatningsraden, \r\nklicka på  \"Stäng av "
            "realtid\" och och välj sedan 25/12 som loggdatum i kalendern. \r\nByt sedan till "
            "26/12 när du vill simulera dag 2. Högerklicka på samma meny\r\nmen välj \"Byt "
            "loggdatum\".",
            DlgKind::Information, DlgButtons::Ok);
    TDataSet& log = dm_.Logg;
    const bool onThe25th = log.RecordCount() > 0 && GetLastDate(log, L).substr(8, 2) == "25";
    v_.setText(Field::lblUTC, onThe25th ? GetLastTime(log, L) : std::string("08:00:00"));
}

// --- Recognition ---------------------------------------------------------------------

const TRecognition& TLogCommands::Recognition() {
    const std::uint64_t generation = dm_.Logg.Generation();
    if (!recognition_ || recognition_->first != generation)
        recognition_.emplace(generation, tarvo::RecogniseContest(dm_.Logg));
    return recognition_->second;
}

std::string TLogCommands::RecogniseContest() {
    return Recognition().Text;
}

void TLogCommands::RecogniseAndShow() {
    TLogg& L = s_.Logg;
    const TRecognition r = Recognition();
    if (r.Kind)
        s_.ContestKind = *r.Kind;
    if (!r.Mode.empty())
        L.Mode = r.Mode;
    L.ContestName = r.Text;
    if (r.Text == UnknownLog) {
        L.ContestName = ContestByFileName(L.LogFileName);
        return;
    }
    if (r.Percent < 80) {
        std::vector<std::string> lines{"Antal QSO: " + std::to_string(r.Rows)};
        for (std::size_t i = 0; i < RecognitionCounters.size(); ++i)
            lines.push_back(std::string(RecognitionCounters[i]) + ": " +
                            std::to_string(r.Counts[i]));
        lines.push_back("Svenska anrop: " + std::to_string(r.Nordic));
        lines.push_back("Övriga anrop: " + std::to_string(r.Others));
        lines.push_back("Contest: " + r.Winner + " " + std::to_string(r.Percent) + "%");
        deps_.Files.showLogAnalysis(lines);
    } else if (Contains(r.Winner, "NRAU")) {
        deps_.Contests.NRAU1Click();
    }
}

void TLogCommands::R1Click() {
    if (!s_.Logg.LogOpen) {
        dialogs_.message("Loggfilen är inte öppen!", DlgKind::Information, DlgButtons::Ok);
        return;
    }
    if (dm_.Logg.RecordCount() == 0) {
        dialogs_.message("Loggfilen är tom!", DlgKind::Information, DlgButtons::Ok);
        return;
    }
    RecogniseAndShow();
}

std::string TLogCommands::ContestByFileName(const std::string& path) {
    const TNameContest n = ContestFromFileName(path);
    if (!n.SessionMode.empty())
        s_.Logg.Mode = n.SessionMode;
    deps_.Contests.SelectContestByName(n.Contest);
    return n.Text;
}

std::optional<std::string> TLogCommands::LastBand() {
    if (dm_.Logg.RecordCount() == 0)
        return std::nullopt;
    dm_.Logg.Last();
    return Trim(dm_.Logg.Text("Band"));
}

std::optional<std::string> TLogCommands::LastMode() {
    if (dm_.Logg.RecordCount() == 0)
        return std::nullopt;
    dm_.Logg.Last();
    return Trim(dm_.Logg.Text("Mode"));
}

// --- Close ---------------------------------------------------------------------------

void TLogCommands::CloseLog1Click() {
    if (s_.Logg.LogOpen)
        CloseLog(true);
}

// The open log closed; `save`: its QSOs written and checked against the register first.
void TLogCommands::CloseLog(bool save) {
    TLogg& L = s_.Logg;
    L.ManualEntry = false;
    if (L.SimulatorMode) {
        deps_.Files.stopSimulator();
        L.SimulatorMode = false;
    }
    v_.setText(Field::edCall, "");
    deps_.Files.SaveDBGrids();
    v_.setPanelVisible(Panel::pnlNrauRate, false);
    deps_.Geo.SetBMP("kesu");
    if (save && (s_.ContestKind == ckMT || s_.ContestKind == ckNAC))
        s_.Master.CheckMasterLocators(dm_.Logg, dialogs_);
    if (save && dm_.Logg.RecordCount() > 0)
        deps_.Store.SaveLogFile();
    ClearLog();
    L.LogFileName.clear();
    v_.setLabelText(Label::lblNumSe, "000");
    v_.setText(Field::edNumSe, "");
    if (IsEightyFortyGroup(s_.ContestKind)) {
        s_.Score = {};
        deps_.Worked.ClearWkdMemos();
    }
    v_.setStatusPanel(2, "Loggfil:");
    RefreshLogMenus();
    deps_.Scoring.ClearScore();
    L.CwOn = true;
    deps_.Life.EnableActions();
    deps_.Geo.ClearMap();
    if (s_.ContestKind == ckNRAU)
        deps_.Scoring.Nrau().DrawNRAUMultList();
    dm_.CreateLogTable();
    L.RealTimeClock = true;
    v_.setColor(Field::lblUTC, FieldColor::Window);
    ShowLogTimeEditable(v_, L);
    v_.setPanelEnabled(Panel::pnlEntry, false);
}

// Every table of the log closed and emptied.
void TLogCommands::ClearLog() {
    dm_.Logg.Close();
    for (TMemTable* table : {&dm_.MU, &dm_.tblWS, &dm_.tblWkdDxcc})
        EmptyTable(*table);
    s_.Logg.LogOpen = false;
}

// --- Shared --------------------------------------------------------------------------

void TLogCommands::AddRecent(const std::string& path) {
    ShowRecent(recent_.Add(path));
}

void TLogCommands::ShowRecent(const std::string& saveError) {
    if (!saveError.empty())
        dialogs_.message("Listan över senaste loggar kunde inte sparas: " + saveError,
                         DlgKind::Warning, DlgButtons::Ok);
    deps_.Files.showRecentFiles(recent_.Files());
}

void TLogCommands::ShowStatus() {
    v_.setStatusPanel(0, s_.Station.edOwnCall);
    v_.setStatusPanel(1, s_.Logg.ContestName);
    v_.setStatusPanel(2, s_.Logg.LogFileName);
}

void TLogCommands::RefreshLogMenus() {
    const bool open = s_.Logg.LogOpen;
    for (MenuItem m : {MenuItem::CloseLog1, MenuItem::Exportera, MenuItem::SkickaLoggTill,
                       MenuItem::mtsvessaseemail1, MenuItem::R1, MenuItem::Utskrift})
        v_.setMenuEnabled(m, open);
}

std::string TLogCommands::LogDateOrToday() const {
    return s_.Logg.LogDate.empty() ? UtcDateText(deps_.Time.nowUtc()) : s_.Logg.LogDate;
}

} // namespace tarvo
