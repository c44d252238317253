#pragma once

#include "logstore/MemTable.h"

#include <string_view>

namespace tarvo {

// The registering duplicate test: marks the callsign as worked in one column (a band code,
// or a Jultest period column) of the worked-stations table and tells whether it was
// marked there already. An empty column counts as a duplicate.
bool IsQsoB4(TMemTable& tblWS, std::string_view call, std::string_view column);

// Drops every row of a companion table and opens it again.
void EmptyTable(TMemTable& table);

} // namespace tarvo
