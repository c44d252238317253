#include "settings/ClubList.h"

#include "platform/WholeFile.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tarvo {

std::vector<std::string> LoadClubList(const std::filesystem::path& file) {
    std::vector<std::string> rows{std::string(NoClubRow)};
    const std::string bytes = ReadWholeFile(file).Bytes;
    std::string_view text = bytes;
    // Editors on Windows like to start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string line(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        const auto last = line.find_last_not_of(" \t\r\f\v");
        line.erase(last == std::string::npos ? 0 : last + 1);
        // The row naming no club is ours to place; a user's copy of it is not repeated.
        if (!line.empty() && line != NoClubRow)
            rows.push_back(std::move(line));
    }
    return rows;
}

} // namespace tarvo
