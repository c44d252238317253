#include "session/RecentFiles.h"

#include "platform/IniFile.h"

#include <algorithm>

namespace tarvo {

namespace {

constexpr std::string_view Section = "MRU List";

std::string Key(std::size_t i) {
    return "File" + std::to_string(i + 1);
}

} // namespace

void TRecentFiles::Load() {
    const TIniFile ini(ini_);
    files_.clear();
    for (std::size_t i = 0; i < MaxFiles; ++i)
        if (std::string file = ini.ReadString(Section, Key(i), ""); !file.empty())
            files_.push_back(std::move(file));
}

std::string TRecentFiles::Add(const std::string& path) {
    std::erase(files_, path);
    files_.insert(files_.begin(), path);
    if (files_.size() > MaxFiles)
        files_.resize(MaxFiles);
    return Save();
}

std::string TRecentFiles::Remove(const std::string& path) {
    std::erase(files_, path);
    return Save();
}

std::string TRecentFiles::Save() const {
    TIniFile ini(ini_);
    for (std::size_t i = 0; i < MaxFiles; ++i)
        ini.WriteString(Section, Key(i), i < files_.size() ? files_[i] : std::string());
    // Reopening the newest log changes nothing: the sync would only cost the open its time.
    return ini.Unchanged() ? std::string() : ini.UpdateFile();
}

} // namespace tarvo
