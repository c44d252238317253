#pragma once

namespace tarvo {

// The program's web page ("Öppna Tarvo webbplats").
inline constexpr const char* TarvoWebAddress = "https://www.tarvo.se/";
// The organisers' pages behind the links of the NAC calendars.
inline constexpr const char* Nac144Address = "https://www.ssa.se/tavlingar/";
inline constexpr const char* Nac28Address = "https://www.ssa.se/tavlingar/";

} // namespace tarvo
