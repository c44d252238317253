#pragma once

#include "state/MainView.h"

#include <optional>
#include <span>

namespace tarvo {

enum class TopMenu { Logg, Contest, Visa, Utskrift, Verktyg, Hjalp, Popup };
enum class MenuKind { Command, Check, Radio, Submenu };

// One item of the main menu bar. `available` is false for commands whose behaviour has
// not been built yet: they are shown, and stay disabled whatever the session asks.
struct MenuDef {
    MenuItem id;
    TopMenu top;
    std::optional<MenuItem> parent;
    const char* caption;
    MenuKind kind;
    bool available;
    bool separatorBefore = false;
};

std::span<const MenuDef> MainMenuDefs();
const char* TopMenuCaption(TopMenu top);

} // namespace tarvo
