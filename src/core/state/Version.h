#pragma once

#include <string_view>

namespace tarvo {

inline constexpr std::string_view AppTitle = "Tarvo 0.981";
inline constexpr std::string_view AppVersion = "0.981";
inline constexpr std::string_view VersionText = "Ver 0.981 - 12 Januari 2008";

} // namespace tarvo
