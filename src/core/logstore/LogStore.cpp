/*
 * Ties a log dataset's edit, post and delete hooks to checks and scoring, and its saving to a
 * TLogKeeper. Before a post, the band, date and time are checked, and a bad edit falls back to the
 * values snapshotted when editing began. The frequency is then made to fit the band and, for some
 * contests, the grid is taken from the received message. After a post or delete, the contest kind
 * decides what is rescored. Each save reports a failure in a dialog and clears LogModified only on
 * success.
 */
#include "logstore/LogStore.h"

#include "logstore/BandCodes.h"
#include "logstore/DateNumber.h"
#include "logstore/LogFile.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <charconv>

namespace tarvo {

namespace {

// True only for exactly four characters, all parsed, below 2360: "0930" passes, "930" fails on
// length and "2400" on range.
bool IsLogTime(const std::string& utc) {
    int value = -1;
    const auto res = std::from_chars(utc.data(), utc.data() + utc.size(), value);
    return utc.size() == 4 && res.ec == std::errc() && res.ptr == utc.data() + utc.size() &&
           value >= 0 && value < 2360;
}

// Empty prefixes are skipped, so a band whose prefixes are all empty fits no frequency.
bool FitsBand(const TBandCode& band, std::string_view frq) {
    for (std::string_view prefix : band.Prefixes)
        if (!prefix.empty() && frq.starts_with(prefix))
            return true;
    return false;
}

} // namespace

TLogStore::TLogStore(TDM1& dm, TLogg& logg, const ContestKindCode& kind, Dialogs& dialogs,
                     LogEvents& events)
    : dm_(dm), logg_(logg), kind_(kind), dialogs_(dialogs), events_(events) {
    // The hooks capture this, so the store must outlive the dataset's use of them.
    dm_.Logg.Hooks.BeforeEdit = [this](TDataSet& ds) { BeforeEdit(ds); };
    dm_.Logg.Hooks.BeforePost = [this](TDataSet& ds) { return BeforePost(ds); };
    dm_.Logg.Hooks.AfterPost = [this](TDataSet& ds) { AfterPost(ds); };
    dm_.Logg.Hooks.AfterDelete = [this](TDataSet& ds) { AfterDelete(ds); };
    dm_.tblShadow.Hooks.AfterDelete = dm_.Logg.Hooks.AfterDelete;
    dm_.Logg.Hooks.AfterClose = [this](TDataSet&) { events_.ClearRateChart(); };
}

bool TLogStore::ValidateChanges() {
    const TDataSet& log = dm_.Logg;
    // Only the first three trimmed characters of the band are looked up.
    const std::string band = Trim(log.Text("Band")).substr(0, 3);
    const char* failure = nullptr;
    // Checked in this order, so only the first failure is shown.
    if (FindBandCode(band) == nullptr)
        failure = "Ogiltigt Band!";
    else if (!IsDate(log.Text("Date")))
        failure = "Ogiltigt Datum!";
    else if (!IsLogTime(log.Text("UTC")))
        failure = "Ogiltig tid!";
    if (failure == nullptr)
        return true;
    dialogs_.message(failure, DlgKind::Information, DlgButtons::Ok);
    return false;
}

void TLogStore::BeforeEdit(TDataSet& ds) {
    // The snapshot that RestoreOldValues puts back if the edit fails its check.
    old_ = {ds.Text("Date"), ds.Text("UTC"),   ds.Text("Call"),  ds.Text("Band"),  {},
            ds.Text("Frq"),  ds.Text("RstSe"), ds.Text("RstRe"), ds.Text("MsgSe"), ds.Text("MsgRe"),
            ds.Text("Grid")};
}

void TLogStore::RestoreOldValues() {
    TDataSet& log = dm_.Logg;
    const std::pair<const char*, const std::string*> fields[] = {
        {"Date", &old_.Date},   {"UTC", &old_.UTC},     {"Call", &old_.Call},
        {"Band", &old_.Band},   {"Frq", &old_.Frq},     {"RstSe", &old_.RstSe},
        {"RstRe", &old_.RstRe}, {"MsgSe", &old_.MsgSe}, {"MsgRe", &old_.MsgRe},
        {"Grid", &old_.Grid}};
    for (const auto& [name, value] : fields)
        log.SetText(name, *value);
}

bool TLogStore::PostOldValues() {
    // Set around Post so that BeforePost, run from it, skips the check for values already
    // reported.
    restoring_ = true;
    RestoreOldValues();
    const bool posted = dm_.Logg.Post();
    restoring_ = false;
    return posted;
}

bool TLogStore::BeforePost(TDataSet& ds) {
    // Values just put back were told about already: the check is not shown twice.
    if (!restoring_ && !ValidateChanges()) {
        // A new row has no earlier values to fall back on: it is not stored.
        if (ds.State() == TDataSetState::Insert)
            return false;
        // An edited row that fails goes on to post with its old values.
        RestoreOldValues();
    }

    bool altered = false;
    const std::string band = Trim(ds.Text("Band"));
    const TBandCode* code = FindBandCode(band);
    // A frequency outside the band is replaced by the band's own frequency.
    if (code != nullptr && !code->Frequency.empty() && !FitsBand(*code, ds.Text("Frq"))) {
        ds.SetText("Frq", code->Frequency);
        altered = true;
    }
    if (kind_ < ckJultest) {
        // The grid is the first four characters of the received message, e.g. "JO89XX" gives
        // "JO89".
        const std::string grid = Utf8Left(ds.Text("MsgRe"), 4);
        if (ds.Text("Grid") != grid) {
            ds.SetText("Grid", grid);
            altered = true;
        }
    }
    // Tells AfterPost whether this post changed the row, which decides the MT rescoring.
    logg_.RowAltered = altered;
    logg_.LogModified = true;
    return true;
}

void TLogStore::AfterPost(TDataSet&) {
    switch (kind_) {
    // An altered row can change earlier scores, so the whole log is recalculated; otherwise only
    // the last QSO is scored.
    case ckMT:
        if (logg_.RowAltered)
            events_.RecalculateLog();
        else
            events_.ScoreLastQso();
        break;
    case ckNAC:
    case ckNRAU:
        events_.ScoreLastQso();
        break;
    default:
        break;
    }
}

void TLogStore::AfterDelete(TDataSet&) {
    logg_.LogModified = true;
    switch (kind_) {
    case ckMT:
    case ckNAC:
    case ckSAC:
    case ckNRAU:
        events_.RecalculateLog();
        events_.RefreshMultiplierWindow();
        break;
    default:
        break;
    }
    // A deletion is written as the whole file at once, not through the journal.
    SaveLogFile();
    events_.RebuildWorkedStations();
}

bool TLogStore::SaveLogFile(const std::function<void()>& meanwhile) {
    if (!dm_.Logg.Active() || logg_.LogFileName.empty()) {
        // `meanwhile` runs even when nothing is saved, so the caller's work is never skipped.
        if (meanwhile)
            meanwhile();
        return false;
    }
    return Saved(keeper_.SaveWhole(dm_.Logg, logg_.LogFileName, meanwhile));
}

bool TLogStore::CommitQso(const TRow& row) {
    if (!dm_.Logg.Active() || logg_.LogFileName.empty())
        return false;
    return Saved(keeper_.CommitRow(dm_.Logg, row, logg_.LogFileName));
}

void TLogStore::ContinueLog(std::uint32_t logFileCrc) {
    // Without an open log and a file name, no journal is begun.
    if (dm_.Logg.Active() && !logg_.LogFileName.empty())
        keeper_.Continue(logg_.LogFileName, logFileCrc);
}

void TLogStore::FlushLog() {
    keeper_.Flush();
}

bool TLogStore::Saved(const std::string& error) {
    if (!error.empty()) {
        dialogs_.message("Loggen kunde inte sparas: " + error, DlgKind::Error, DlgButtons::Ok);
        return false;
    }
    logg_.LogModified = false;
    return true;
}

} // namespace tarvo
