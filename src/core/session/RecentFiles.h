#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo {

// The recently used logs, newest first, at most five, kept in "IniFiles/mru.ini".
class TRecentFiles {
public:
    static constexpr std::size_t MaxFiles = 5;

    explicit TRecentFiles(std::filesystem::path iniFile) : ini_(std::move(iniFile)) {}

    void Load();
    // The file moves to the top of the list, which is saved at once. Returns what failed
    // to save, or an empty text.
    std::string Add(const std::string& path);
    // The file leaves the list, which is saved at once.
    std::string Remove(const std::string& path);
    const std::vector<std::string>& Files() const { return files_; }

private:
    std::string Save() const;

    std::filesystem::path ini_;
    std::vector<std::string> files_;
};

} // namespace tarvo
