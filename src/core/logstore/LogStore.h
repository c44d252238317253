#pragma once

#include "logstore/LogEvents.h"
#include "logstore/LogKeeper.h"
#include "logstore/TDM1.h"
#include "platform/Dialogs.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <string>

namespace tarvo {

// The values of the row being edited in the log grid, taken just before the edit.
struct TOldValues {
    std::string Date;
    std::string UTC;
    std::string Call;
    std::string Band;
    std::string Unused;
    std::string Frq;
    std::string RstSe;
    std::string RstRe;
    std::string MsgSe;
    std::string MsgRe;
    std::string Grid;
};

// The session's side of the log table: the row hooks of `Logg`, the checks of a row and
// the durable save of the open log.
class TLogStore {
public:
    // `kind` is the session's contest kind, which changes while the store lives.
    TLogStore(TDM1& dm, TLogg& logg, const ContestKindCode& kind, Dialogs& dialogs,
              LogEvents& events);

    // Checks band, date and time of the current row of `Logg`; shows the message of the
    // first that fails.
    bool ValidateChanges();
    // Writes `Logg` whole to the open log file durably; tells the operator when it cannot.
    // `meanwhile` runs while the file is written, as TLogKeeper::SaveWhole runs it.
    bool SaveLogFile(const std::function<void()>& meanwhile = {});
    // A QSO just logged, a row of `Logg`: durable in the log's journal when this returns,
    // the log file following in the background; tells the operator when it cannot.
    bool CommitQso(const TRow& row);
    // The log just read from its file, whose bytes have this CRC, takes its QSOs into a
    // journal on that file.
    void ContinueLog(std::uint32_t logFileCrc);
    // The log file written from its journal now.
    void FlushLog();
    // Puts the values from before the edit back into the row being edited and posts it,
    // after its check has failed and been told.
    bool PostOldValues();

    const TOldValues& OldValues() const { return old_; }

private:
    void BeforeEdit(TDataSet& ds);
    bool BeforePost(TDataSet& ds);
    void AfterPost(TDataSet& ds);
    void AfterDelete(TDataSet& ds);
    void RestoreOldValues();
    bool Saved(const std::string& error);

    TDM1& dm_;
    TLogg& logg_;
    const ContestKindCode& kind_;
    Dialogs& dialogs_;
    LogEvents& events_;
    TOldValues old_;
    bool restoring_ = false;
    TLogKeeper keeper_;
};

} // namespace tarvo
