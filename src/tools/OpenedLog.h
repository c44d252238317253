#pragma once

// A log opened for a command as "&Öppna befintlig logg" opens it: read, with the station of
// a profile, its contest recognised or named, and recounted.
#include "logstore/LogRecognition.h"
#include "tools/Recount.h"

#include <optional>
#include <string>

namespace tarvo::cli {

// The contest the recognition names, with its NAC band and section, as the contest
// commands set them.
void SelectRecognised(Recount& r, const TRecognition& found);

// Reads LOG into r with the profile's station (the current one when none is named),
// selects CONTEST ("MT CW", "NAC144MHz", ..., "Portabel") or the recognised contest, and
// recounts. False after a message on standard error: an unreadable or empty log, a missing
// profile, an unknown contest.
bool OpenLogForCommand(const char* self, const std::string& log,
                       const std::optional<std::string>& profile,
                       const std::optional<std::string>& contest, Recount& r);

} // namespace tarvo::cli
