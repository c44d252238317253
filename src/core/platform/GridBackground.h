#pragma once

#include <string>

namespace tarvo {

// The built-in background picture of the worked-squares grid, as a 24-bit Windows
// bitmap file ("Images/Tarvo0981.bmp").
std::string BuiltInGridBackground();

inline constexpr int GridBackgroundWidth = 480;
inline constexpr int GridBackgroundHeight = 360;

} // namespace tarvo
