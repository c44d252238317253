#include "settings/ClubList.h"

#include <fstream>
#include <utility>

namespace tarvo {

std::vector<std::string> LoadClubList(const std::filesystem::path& file) {
    std::vector<std::string> rows{std::string(NoClubRow)};
    std::ifstream in(file, std::ios::binary);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // Editors on Windows like to start a UTF-8 file with a byte-order mark.
        if (first && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        first = false;
        const auto end = line.find_last_not_of(" \t\r\f\v");
        line.erase(end == std::string::npos ? 0 : end + 1);
        // The row naming no club is ours to place; a user's copy of it is not repeated.
        if (!line.empty() && line != NoClubRow)
            rows.push_back(std::move(line));
    }
    return rows;
}

} // namespace tarvo
