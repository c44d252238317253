#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

inline constexpr std::string_view SummaryTextFilter = "Textfil (*.txt)|*.txt";
inline constexpr std::string_view SummaryHtmlFilter = "HTM fil (*.htm)|*.htm";
inline constexpr std::string_view SummaryHtmlFirstLine = "<HTML><BODY><PRE><FONT FACE=\"COURIER\">";
inline constexpr std::string_view SummaryHtmlLastLine = "</FONT></PRE></BODY></HTML>";

// The HTML file: its first line, every sheet line with &, < and > as entities (an address
// "Name <addr>" would otherwise vanish as a tag), its last line.
std::vector<std::string> SummaryHtmlLines(const std::vector<std::string>& lines);

} // namespace tarvo
