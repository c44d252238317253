#pragma once

#include "logstore/MemTable.h"
#include "platform/Dialogs.h"
#include "scoring/TNacPts.h"
#include "settings/TStationSettings.h"
#include "state/TLogg.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// What the EDI file takes besides the log rows. The NAC counters must be up to date
// (logging and CalcNac keep them so).
struct TEdiSources {
    const TLogg& Logg; // the NAC band flags
    const TStationSettings& Station;
    const TNacPts& Nac;
    std::string_view NacSoapMemo;  // the text of the memo `NacSoapMemo`
    std::string_view ClaimedScore; // the text of the main window's label `tScore`
};

// "NAC 144 MHz Mars": the band by the NAC flag and the month of a "yyyy-mm-dd" date;
// empty without a NAC flag.
std::string EdiContestName(const TLogg& L, std::string_view date);
// "144 MHz" for the band code "2"; empty for a band that is not a NAC band.
std::string EdiBandName(std::string_view band);
// The record's mode code: "2" CW, "1" PH and SSB, "6" FM, "5" AM, and "0" (none of the
// format's modes) for any other, such as DIG.
std::string_view EdiModeCode(std::string_view mode);

// Every line of the EDI file, without line ends, the QSO records in the order of the
// log's cursor. The cursor does not move. An antenna height that is blank reads "0".
std::vector<std::string> EdiLines(const TDataSet& log, const TEdiSources& src);

// The text of the error box when the ODX distance does not fit the locators; nothing when
// it fits, or when either locator cannot be measured.
std::optional<std::string> EdiOdxMismatch(std::string_view ownLocator, const TNacPts& nac);

enum class TEdiResult { EmptyLog, NotSaved, Saved, WriteFailed };

// The save dialog in "Loggar" with the log's name as ".edi", then the lines written in
// Windows-1252 with CR LF; "Edi filen har inte sparats!" when cancelled.
TEdiResult SaveEdi(const std::vector<std::string>& lines, const TLogg& L, Dialogs& dialogs);

// The menu command "EDI": an empty log is refused with its box; otherwise blank antenna
// heights become "0" in the settings, `show` gets the lines (the editor window, captioned
// "Tarvo - EDI Export"), the ODX check may warn, and the save dialog follows.
TEdiResult ExportEdi(const TDataSet& log, const TLogg& L, TStationSettings& station,
                     const TNacPts& nac, std::string_view nacSoapMemo,
                     std::string_view claimedScore, Dialogs& dialogs,
                     const std::function<void(const std::vector<std::string>&)>& show);

} // namespace tarvo
