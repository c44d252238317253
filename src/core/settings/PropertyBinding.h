#pragma once

#include "settings/PropertyView.h"
#include "settings/TStationSettings.h"

namespace tarvo {

// The settings shown in the window's controls, and taken back from them.
void ShowSettings(const TStationSettings& st, PropertyView& view);
void TakeSettings(const PropertyView& view, TStationSettings& st);

} // namespace tarvo
