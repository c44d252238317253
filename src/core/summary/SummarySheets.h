#pragma once

#include "callsigns/CallParser.h"
#include "logstore/MemTable.h"
#include "scoring/ScorePanel.h"
#include "scoring/TNacPts.h"
#include "scoring/TSacCounters.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The contest summary sheets: the lines of each contest's claim form, built from the
// station settings, the score counters and the log's tables. The log table is only read:
// its cursor, index and filter stay as they are.

// The MT, the Jultest and the NRAU share one layout. `mode` is the session's mode.
std::vector<std::string> EightyFortySheet(ContestKindCode kind, const TStationSettings& st,
                                          std::string_view mode, const TScoreCounters& score,
                                          std::string_view versionText);

struct TNacSheetInput {
    const TStationSettings& Station;
    std::string_view ContestName; // names the band
    NacSectionCode NacSection;
    const TNacPts& Nac;
    const TMemTable& Log;
    TMemTable& MU; // its Wkd is rewritten
};
std::vector<std::string> NacSheet(const TNacSheetInput& in);

// The NAC band text by the contest name, and the section: "NAC 144 MHz CW".
std::string NacContestText(std::string_view contestName, NacSectionCode section);

// The QSOs per continent of a SAC log: EU, AS, AF, NA, SA, OC on 80, 40, 20, 15 and 10 m,
// with a total per band.
inline constexpr std::array<std::string_view, 6> SheetContinents{"EU", "AS", "AF",
                                                                 "NA", "SA", "OC"};
struct TContinentQsos {
    std::array<std::array<std::int32_t, 6>, 5> Qsos{}; // [band in SacBands order][continent]
    std::array<std::int32_t, 5> Total{};
};
// Every row counts, duplicates included; a call of unknown country counts under none.
// `dxc` is left holding the country of the last row.
TContinentQsos CountContinents(const TMemTable& log, TCallParser& parser, TDxc& dxc);

struct TSacSheetInput {
    const TStationSettings& Station;
    const TSacCounters& Sac;
    const TMemTable& Rate; // tblRate, as the hourly count left it
    const TMemTable& Log;
    TCallParser& Parser;
    TDxc& Dxc;
};
std::vector<std::string> SacSheet(const TSacSheetInput& in, std::string_view versionText);

// "12.345 Pts": 1 to 3 digits plain, 4 to 8 in groups of three, 9 and more digits alone.
std::string SacScoreText(std::int64_t score);

} // namespace tarvo
