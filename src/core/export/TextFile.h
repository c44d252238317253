#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo {

// Lines written as the exports write text: Windows-1252, each line ended by CR LF, the
// file replaced durably. Returns an empty string, or what failed.
std::string WriteTextLines(const std::filesystem::path& path,
                           const std::vector<std::string>& lines);

} // namespace tarvo
