/*
 * Covers the file side of the Cabrillo commands. It saves the editor's lines and checks that the
 * log has rows. It compares the Cabrillo file's last-write time with the log file's to decide
 * whether the mail step needs a new file first. It also runs the save dialog and records the
 * chosen path in TLogg.
 */
#include "export/Cabrillo.h"

#include "callsigns/CallParser.h"
#include "export/TextFile.h"
#include "geo/Locator.h"
#include "scoring/MtSquares.h"
#include "scoring/SacScoring.h"
#include "settings/PropertyControls.h"
#include "state/Version.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

namespace tarvo {

namespace {

// --- Files -----------------------------------------------------------------------------

// A file's last-write time in local time, to two seconds, as sortable text.
std::optional<std::string> FileTimeText(const std::string& path) {
    // The error_code overloads make a missing or unreadable file yield nullopt instead of
    // throwing.
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        return std::nullopt;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    // The file clock is converted to the system clock and truncated to whole seconds before
    // localtime_r gives local time.
    const auto sys = std::chrono::file_clock::to_sys(written);
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(sys));
    std::tm local{};
    localtime_r(&t, &local);
    // Rounds the seconds down to an even number, so 37 becomes 36. The fixed-width "%Y-%m-%d
    // %H:%M:%S" text then sorts in time order when compared as strings.
    local.tm_sec -= local.tm_sec % 2;
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text.data());
}

} // namespace

// --- Files and command flows -------------------------------------------------------------

std::string SaveCabFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    // Drops only one trailing empty line; any empty lines before it are written.
    const bool trailingEmpty = !lines.empty() && lines.back().empty();
    if (!trailingEmpty)
        return WriteTextLines(path, lines);
    return WriteTextLines(path, std::vector<std::string>(lines.begin(), lines.end() - 1));
}

bool CheckLogHasRows(Dialogs& dialogs, const TDataSet& log) {
    // A closed dataset counts as empty even when it holds rows.
    if (log.Active() && log.RecordCount() > 0)
        return true;
    dialogs.message(CabEmptyLog, DlgKind::Warning, DlgButtons::Ok);
    return false;
}

CabMailStep CabrilloMailCheck(Dialogs& dialogs, const TLogg& L) {
    const auto logTime = FileTimeText(L.LogFileName);
    const auto cabTime = FileTimeText(L.CabrilloFileName);
    // Compares as text. A missing log time becomes "0", which sorts before any four-digit year, so
    // a missing log file never makes the Cabrillo file count as older.
    if (cabTime && *cabTime < logTime.value_or("0")) {
        dialogs.message("Cabrillofilen finns, men är äldre än Logg-filen!\r\n Cabrillo senast "
                        "ändrat : " +
                            *cabTime + "\r\n DBF filen ändrat........: " + logTime.value_or("0") +
                            "\r\n   ",
                        DlgKind::Information, DlgButtons::Ok);
        return CabMailStep::PrepareFile;
    }
    if (!cabTime) {
        dialogs.message("Klicka på OK för att skapa Cabrillofil", DlgKind::Information,
                        DlgButtons::Ok);
        return CabMailStep::PrepareFile;
    }
    return CabMailStep::OpenMail;
}

CabSaveResult SaveCabrilloAs(Dialogs& dialogs, const std::vector<std::string>& lines,
                             const std::filesystem::path& proposed, TLogg& L) {
    // The dialog opens in the proposed folder with the proposed file name, and "log" as the
    // default extension.
    const auto chosen = dialogs.saveFileName(proposed.parent_path(), CabFilter, "log", CabSaveTitle,
                                             proposed.filename().string());
    // On cancel, an existing file at the proposed path counts as a plain cancel. Otherwise the
    // user is told nothing can be sent.
    if (!chosen) {
        std::error_code ec;
        if (std::filesystem::exists(proposed, ec))
            return CabSaveResult::Cancelled;
        dialogs.message(CabNotSaved, DlgKind::Error, DlgButtons::Ok);
        return CabSaveResult::NotSaved;
    }
    if (const std::string error = SaveCabFile(*chosen, lines); !error.empty()) {
        dialogs.message("Filen kunde inte sparas: " + error, DlgKind::Error, DlgButtons::Ok);
        return CabSaveResult::Failed;
    }
    // The path is recorded only after a successful write, and it is the path the user chose in the
    // dialog.
    L.CabrilloFileName = *chosen;
    return CabSaveResult::Saved;
}

} // namespace tarvo
