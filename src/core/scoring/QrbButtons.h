#pragma once

#include "geo/Locator.h"
#include "state/StatusBarView.h"

#include <string_view>

namespace tarvo {

// CalcQrbQtf, then the two texts on the status panel's buttons.
void SetQRB(TLocator& l, StatusBarView& status, std::string_view loc1, std::string_view loc2);

} // namespace tarvo
