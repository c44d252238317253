#pragma once

#include "session/TSession.h"
#include "state/MainView.h"

#include <string_view>

namespace tarvo {

// Menus, tabs and settings pages per contest group: "MT" (or empty), "SAC", "NRAU",
// "JT", "NAC" or "Generic".
void SetMenyState(std::string_view group, TSession& session, MainView& view);

// Enables the given export commands and disables the other contest formats named.
void EnableExports(MainView& view, std::initializer_list<MenuItem> on,
                   std::initializer_list<MenuItem> off);

} // namespace tarvo
