#pragma once

#include "logstore/MemTable.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// Which contest a log belongs to, from its file name or from its rows. Pure functions: the
// caller selects the contest and sets the mode.

// The file name of a new log, without folder or extension, from the own callsign, the
// contest, the session's mode and NAC band, and the log date ("YYYY-MM-DD").
std::string DefaultLogName(std::string_view ownCall, ContestKindCode kind, const TLogg& L,
                           std::string_view logDate);

// What a log file name tells.
struct TNameContest {
    std::string Call;        // as written in the name, with "-" back to "/"
    std::string Contest;     // the contest part, normalised ("MT", "NAC28MHz", ...)
    std::string Mode;        // as the contest names it ("SSB", "CW", "Digi", ...)
    std::string SessionMode; // what the session's Mode becomes; empty leaves it
    std::string Text;        // call "-" contest " " mode
};

TNameContest ContestFromFileName(std::string_view path);

// The counters of the recognition, in the order that settles ties (earlier wins).
inline constexpr std::array<std::string_view, 15> RecognitionCounters{
    "MT SSB",        "MT CW",    "NAC28MHz CW", "NAC28MHz SSB", "NAC28MHz FM",
    "NAC28MHz Digi", "NAC50MHz", "NAC144MHz",   "NAC432MHz",    "NAC1296MHz",
    "SAC SSB",       "SAC CW",   "JT",          "NRAU CW",      "NRAU SSB"};

inline constexpr std::string_view UnknownLog = "Okänd"; // a log without rows
inline constexpr std::string_view NoWinner = "?";       // rows that fit no contest

struct TRecognition {
    std::array<int, RecognitionCounters.size()> Counts{};
    int Rows = 0;
    int Nordic = 0; // Swedish callsigns
    int Others = 0;
    std::string Winner{UnknownLog};
    int Percent = 0; // of the rows that voted for the winner
    std::optional<ContestKindCode> Kind;
    std::string Mode;             // the session's Mode for the winner; empty leaves it
    std::string Text{UnknownLog}; // winner "-" percent, or "Okänd"
};

// Every row the cursor sees votes; the cursor does not move.
TRecognition RecogniseContest(const TDataSet& log);

// The contest identifiers the program produces.
inline constexpr std::array<std::string_view, 17> ContestIdentifiers{
    "MT",           "MT CW",       "MT SSB",        "NAC28MHz CW",
    "NAC28MHz SSB", "NAC28MHz FM", "NAC28MHz Digi", "NAC50MHz",
    "NAC144MHz",    "NAC432MHz",   "NAC1296MHz",    "JT",
    "SAC",          "SAC CW",      "SAC SSB",       "NRAU CW",
    "NRAU SSB"};

// A recognition that names the contest outright, as if its rows had voted for it; none
// for a name that is not one of the identifiers.
std::optional<TRecognition> NamedContest(std::string_view name);

} // namespace tarvo
