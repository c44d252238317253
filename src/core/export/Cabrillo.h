#pragma once

#include "logstore/MemTable.h"
#include "platform/Dialogs.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class ProgressView;
class TCallParser;

// The Cabrillo 3.0 log: the writer's header and QSO lines, the reader that rebuilds a log
// table from a file's lines, the save of the editor's lines and the small command flows
// around them. Windows (the editor, the settings window, the progress window) are the
// caller's.

inline constexpr std::string_view CabExportError = "Fel vid export!";
inline constexpr std::string_view CabEmptyLog = "Loggfilen är tom!";
inline constexpr std::string_view CabNoClub = "Ingen  - Ej angett någon klubb";
inline constexpr std::string_view CabNameCaption = "Ange ditt fullständiga namn!";
inline constexpr std::string_view CabNamePrompt =
    "Det verkar som om du inte har angett ditt fullständiga namn";
inline constexpr std::string_view CabFilter = "Tarvo Cabrillo fil (*.log)|*.log";
inline constexpr std::string_view CabSaveTitle = "Spara Cabrillo";
inline constexpr std::string_view CabNotSaved =
    "Du har valt att inte spara Cabrillofilen!\r\nDet går inte att skicka loggen, "
    "\r\neftersom vi inte har någon att skicka! ";
inline constexpr std::string_view CabImportCaption = "Import progress";
inline constexpr std::string_view CabImportText = "Importering av Cabrillo logg";

// --- Writer ----------------------------------------------------------------------------

// The "CONTEST:" value of a contest in a mode ("SSA-MT-CW"); empty when there is none.
std::string_view CabrilloContestName(ContestKindCode kind, std::string_view mode);

// The text of item `index` of a category box of the settings window ("CategoryCombo",
// "ModeCombo", "PowerCombo", "StationCombo", "OverlayCombo", "BandCombo", "TxCombo"), with
// the items the window lists for the contest; empty for no item.
std::string CategoryItemText(std::string_view control, int index, ContestKindCode kind);

// Whether to ask for the full name before the NAME line: `edNamn` holds no space. The
// caller asks with an input box (CabNameCaption, CabNamePrompt, the name as its text) and
// puts the answer, also a cancelled one, into `edNamn`.
bool NeedsFullName(const TStationSettings& st);

// What the header needs besides the station settings.
struct TCabrilloHeaderInput {
    ContestKindCode Kind = ckMT;
    std::string Mode = "CW"; // the session's Mode
    std::string edScore;     // the claimed score, written as it is
    std::string SoapMemo;    // the memo's text, lines separated by CR LF or LF
    // Category boxes by control name with the text they show, which the settings window
    // keeps when a contest's list lacks it; the other boxes are written by their item.
    std::map<std::string, std::string, std::less<>> ShownTexts;
};

// "START-OF-LOG: 3.0" and the header lines. As the settings window does on the way, the
// mode box follows the session's mode (CW item 0, PH item 1), an empty club box takes
// CabNoClub and the name is trimmed: `st` keeps those changes.
std::vector<std::string> CabrilloHeaderLines(TStationSettings& st, const TCabrilloHeaderInput& in);

// The fields of one QSO as the log holds them, as text.
struct TCabrilloQso {
    std::string Frq; // Hz
    std::string Mode;
    std::string Date; // yyyy-mm-dd
    std::string UTC;
    std::string RstSe;
    std::string NumSe;
    std::string MsgSe;
    std::string Call;
    std::string RstRe;
    std::string NumRe;
    std::string MsgRe;
};

// One "QSO:" line, or nothing when Frq, NumSe or NumRe is not an integer or the frequency
// is negative. `ownCall` is the trimmed own callsign.
std::optional<std::string> CabrilloQsoLine(const TCabrilloQso& q, ContestKindCode kind,
                                           std::string_view ownCall);

struct TCabrilloQsoLines {
    // The QSO lines, "END-OF-LOG:" and one empty line, as the editor takes them.
    std::vector<std::string> Lines;
    // A row could not be written: the caller shows CabExportError. The rows after it are
    // left out; "END-OF-LOG:" is there all the same.
    bool Failed = false;
    int FailedRow = -1; // 0-based, in the cursor's order
};

// Every row the cursor sees, in its order; the cursor does not move.
TCabrilloQsoLines CabrilloQsoLines(const TDataSet& log, ContestKindCode kind,
                                   std::string_view ownCall);

// --- Reader ----------------------------------------------------------------------------

struct TCabrilloReadInput {
    ContestKindCode ContestKind = ckMT; // active before the file is read
    std::string Mode = "CW";            // likewise
    std::string OwnLocator;             // `edLocator`, for SAC distances
    // For SAC (as active before the file is read) the "Import progress" window: opened
    // with CabImportText and the number of lines - 1, moved to the index of each QSO
    // line read in SAC, closed at the end.
    ProgressView* Progress = nullptr;
};

// What reading did. The session is not touched: the caller applies ContestKind and Mode.
struct TCabrilloReadResult {
    int RowsAdded = 0;
    ContestKindCode ContestKind = ckMT; // after the "CONTEST:" lines
    std::string Mode;
    bool ContestFound = false; // a "CONTEST:" line named a known contest
    bool ModeFound = false;    // ... and a known mode
    std::string LastBand;      // of the last row added, for the band and mode restored
    std::string LastMode;
    int ErrorLine = 0; // 1-based line of the file that stopped the reading; 0 none
    std::string Error; // empty, or the message naming that line and the reason
    bool Ok() const { return Error.empty(); }
    // A file with no QSO line and no known contest is some other text, not a log.
    bool IsCabrillo() const { return RowsAdded > 0 || ContestFound; }
};

// Why a file that IsCabrillo() refuses is not read; after the file's path and ": ".
inline constexpr std::string_view CabNotACabrilloLog = "filen är ingen Cabrillologg";

// Appends one row per "QSO:" line to the log (the first line of the file is skipped, as
// it is "START-OF-LOG:"), all at once at the end and without the log's row hooks. A QSO
// line is read as whitespace-separated fields by the template of the contest in effect,
// so the program's own files and fixed-column files of other programs read alike. A line
// that cannot be read stops the reading; the rows read before it stay.
TCabrilloReadResult ReadCabrilloLines(const std::vector<std::string>& lines, TMemTable& log,
                                      TCallParser& parser, const TCabrilloReadInput& in);

// ReadCabrilloLines of a file's Windows-1252 text, whose lines are kept in `lines`: the
// QSO lines are read while the later lines are still being made.
TCabrilloReadResult ReadCabrilloText(std::string_view bytes, std::vector<std::string>& lines,
                                     TMemTable& log, TCallParser& parser,
                                     const TCabrilloReadInput& in);

// The lines of a file's Windows-1252 text (CR LF, LF or CR line ends).
std::vector<std::string> CabrilloTextLines(std::string_view bytes);

// --- Files and command flows -------------------------------------------------------------

// Writes the editor's lines, each ended by CR LF, in Windows-1252, replacing the file
// durably; a last empty line (the one after "END-OF-LOG:") is left out. Returns an empty
// string, or what failed.
std::string SaveCabFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The check both commands begin with: false, after the warning CabEmptyLog, when the log
// has no rows.
bool CheckLogHasRows(Dialogs& dialogs, const TDataSet& log);

enum class CabMailStep {
    PrepareFile, // go on with preparing a new Cabrillo file
    OpenMail,    // the file is there and up to date: open the mail window
};

// The mail path's test of the Cabrillo file against the log file by their last-write
// times, with its messages.
CabMailStep CabrilloMailCheck(Dialogs& dialogs, const TLogg& L);

enum class CabSaveResult {
    Saved,
    Failed,    // the file could not be written; the error was shown
    Cancelled, // cancelled while a file exists under the proposed path
    NotSaved,  // cancelled with no file there: CabNotSaved was shown; the caller closes
               // the editor, reconnects the grids and enables the entry panel
};

// The save dialog "Spara Cabrillo" on `proposed` (folder "Loggar", the log's base name
// with ".log"). When saved, `CabrilloFileName` becomes the proposed path.
CabSaveResult SaveCabrilloAs(Dialogs& dialogs, const std::vector<std::string>& lines,
                             const std::filesystem::path& proposed, TLogg& L);

} // namespace tarvo
