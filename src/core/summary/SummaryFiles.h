#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

inline constexpr std::string_view SummaryTextFilter = "Textfil (*.txt)|*.txt";
inline constexpr std::string_view SummaryHtmlFilter = "HTM fil (*.htm)|*.htm";
inline constexpr std::string_view SummaryHtmlFirstLine = "<HTML><BODY><PRE><FONT FACE=\"COURIER\">";
inline constexpr std::string_view SummaryHtmlLastLine = "</FONT></PRE></BODY></HTML>";

// The lines of the sheet's text as the window holds it (LF or CR LF); a line break at the
// very end starts no further line.
std::vector<std::string> SheetLines(std::string_view text);
// The HTML file: its first line, every sheet line with &, < and > as entities (an address
// "Name <addr>" would otherwise vanish as a tag), its last line.
std::vector<std::string> SummaryHtmlLines(const std::vector<std::string>& lines);

} // namespace tarvo
