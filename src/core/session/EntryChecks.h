#pragma once

#include "logstore/MemTable.h"
#include "session/TSession.h"

#include <string>
#include <string_view>

namespace tarvo {

// The checks of the entry line's fields.

// First two characters a number 11..59; a third character, if any, 1-9, "A", "a" or a blank.
bool IsValidRst(std::string_view text);
// One step of a report key: the two-digit number up or down, skipping multiples of ten and
// kept within 11..59, followed by the mode's suffix. A field that does not start with two
// digits steps from the default report.
std::string StepReport(std::string_view text, bool up, const TLogg& L,
                       std::string_view defaultReport);
// The received message: letters in the Jultest, two letters in the NRAU, otherwise a
// locator whose square the contest takes.
bool MsgReValid(std::string_view text, const TSession& s);
// Whether the callsign field holds a locator ("Loc") rather than a callsign ("Call"); the
// kind is noted in `LastFieldKind`. Nordic prefixes are always callsigns.
bool IsLocOrCall(std::string_view text, TLogg& L);
// The callsign (exact) already marked in the worked-stations column of the band, or of
// the running Jultest period; an empty band counts as a duplicate.
bool IsDupeOnBand(const TMemTable& tblWS, std::string_view call, std::string_view band,
                  const TSession& s);

} // namespace tarvo
