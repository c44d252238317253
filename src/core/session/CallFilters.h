#pragma once

#include "callsigns/MasterData.h"
#include "logstore/TDM1.h"

#include <string_view>

namespace tarvo {

// The callsign filters of the station register's view and of the duplicate views DU and
// DU2, and the band filter of DU2. A filter matches the beginning of the callsign; "*" or
// an empty text lets every row through.
void SetCallFilters(TDM1& dm, TMasterData& master, std::string_view call, std::string_view band);

} // namespace tarvo
