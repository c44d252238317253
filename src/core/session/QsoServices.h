#pragma once

#include "logstore/MemTable.h"
#include "radio/RadioLink.h"
#include "state/MainView.h"
#include "state/TLogg.h"

#include <string>

namespace tarvo {

// The serial-number and report services of logging. The readers of the last row leave
// the cursor of the log on that row.

// The next sent serial number after the last row's: "1", "01" or "001" for an empty log
// by the leading-zeros setting (0, 1, 2); longer numbers stay as they are.
std::string HaeNro(TDataSet& log, int nollRg);
std::string GetLastSeNr(TDataSet& log);
std::string GetLastSeRst(TDataSet& log);
std::string GetLastSeMsg(TDataSet& log);
std::string GetLastSeCall(TDataSet& log);
// The date of the last row, or the log date of an empty log.
std::string GetLastDate(TDataSet& log, const TLogg& L);
// "hh:mm:00" from the last row's time, or the last logged time of an empty log.
std::string GetLastTime(TDataSet& log, const TLogg& L);

// The default reports into the report fields, as the mode and propagation want them.
void ResetReports(const TLogg& L, EntryLineView& view);
// The band's frequency, or the radio's when it is online and tells one.
void SetCurFreqFromBand(TLogg& L, const TRigCtrl& rig);

} // namespace tarvo
