#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Lines written as the exports write text: Windows-1252, each line ended by CR LF, the
// file replaced durably. Returns an empty string, or what failed.
std::string WriteTextLines(const std::filesystem::path& path,
                           const std::vector<std::string>& lines);

// A memo's or text box's lines, ended by LF or CR LF: a line break at the very end starts no
// further line.
std::vector<std::string> TextLines(std::string_view text);

// Text as it must stand in XML or HTML: "&", "<", ">" and the double quote as entities.
std::string MarkupEscaped(std::string_view text);

} // namespace tarvo
