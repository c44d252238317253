#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The known callsigns of "master.dta" for partial-call lookup: a table of 1370 offsets,
// then one block per pair of adjacent characters holding every callsign with that pair.
class TMasterCallDB {
public:
    static constexpr std::size_t TableSize = 1370 * 4;

    // Empty on success, else "File not found: …", why the file could not be read, or "… is
    // not a valid Master Callsign Database file."; a refused file leaves what was loaded
    // before.
    std::string LoadMasterFile(const std::filesystem::path& file);
    std::string LoadMasterBytes(std::string bytes, const std::string& name);
    // Every known callsign containing the pattern, "?" for an unknown character. A
    // pattern that extends the one before searches only that one's matches.
    bool FindPartial(std::string_view pattern);
    const std::vector<std::string>& MatchList() const { return matches_; }

private:
    std::array<std::uint32_t, 1370> index_{};
    std::string data_; // the whole file; blocks are found through the index
    std::vector<std::string> matches_;
    std::string searched_; // the pattern `matches_` answers; empty when none
};

// master.dta from the text file MASTER.SCP: one callsign a line, "#" starts a comment.
std::string MakeMasterFile(std::string_view masterScp);

} // namespace tarvo
