#include "callsigns/MasterCallDB.h"

#include "platform/WholeFile.h"
#include "text/Text.h"

#include <algorithm>
#include <cerrno>
#include <set>

namespace tarvo {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";
constexpr std::size_t Pairs = 37 * 37;

int Number(char c) {
    const auto at = Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::uint32_t Little(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

} // namespace

std::string TMasterCallDB::LoadMasterBytes(std::string bytes, const std::string& name) {
    const std::string invalid = name + " is not a valid Master Callsign Database file.";
    if (bytes.size() < TableSize)
        return invalid;
    std::array<std::uint32_t, 1370> index{};
    for (std::size_t k = 0; k < index.size(); ++k)
        index[k] = Little(bytes, k * 4);
    if (index[0] != TableSize || index[Pairs] != bytes.size())
        return invalid;
    // Every block must lie inside the file, one after the other.
    for (std::size_t k = 0; k < Pairs; ++k)
        if (index[k] > index[k + 1])
            return invalid;
    index_ = index;
    data_ = std::move(bytes);
    searched_.clear();
    return {};
}

std::string TMasterCallDB::LoadMasterFile(const std::filesystem::path& file) {
    TWholeFile read = ReadWholeFile(file);
    if (read.Errno == ENOENT)
        return "File not found: " + file.string();
    if (!read.Ok())
        return read.Error;
    return LoadMasterBytes(std::move(read.Bytes), file.filename().string());
}

namespace {

bool HoldsPattern(std::string_view call, std::string_view pattern) {
    for (std::size_t o = 0; o + pattern.size() <= call.size(); ++o) {
        bool same = true;
        for (std::size_t j = 0; j < pattern.size() && same; ++j)
            same = pattern[j] == '?' || pattern[j] == call[o + j];
        if (same)
            return true;
    }
    return false;
}

} // namespace

bool TMasterCallDB::FindPartial(std::string_view pattern) {
    const std::string p = AsciiUpper(Trim(pattern));
    // A callsign holding the longer pattern holds the shorter one at the same place, and
    // both search the block of the shorter one's first known pair: the matches are those
    // of the shorter pattern that still match, in the same order.
    if (!searched_.empty() && p.size() > searched_.size() && p.starts_with(searched_) &&
        std::all_of(p.begin(), p.end(), [](char c) { return c == '?' || Number(c) >= 0; })) {
        std::erase_if(matches_, [&](const std::string& call) { return !HoldsPattern(call, p); });
        searched_ = p;
        return !matches_.empty();
    }
    matches_.clear();
    searched_.clear();
    std::size_t known = std::string::npos;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '?' && Number(p[i]) < 0)
            return false;
        if (known == std::string::npos && i > 0 && p[i] != '?' && p[i - 1] != '?')
            known = i - 1;
    }
    if (known == std::string::npos || data_.empty())
        return false;
    const std::size_t k = static_cast<std::size_t>(Number(p[known]) * 37 + Number(p[known + 1]));
    std::string_view block = std::string_view(data_).substr(index_[k], index_[k + 1] - index_[k]);
    while (!block.empty()) {
        const auto end = block.find('\0');
        const std::string_view call = block.substr(0, end);
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
        if (HoldsPattern(call, p)) {
            std::string shown(call);
            std::replace(shown.begin(), shown.end(), '_', ' ');
            matches_.push_back(std::move(shown));
        }
    }
    searched_ = p;
    return !matches_.empty();
}

std::string MakeMasterFile(std::string_view masterScp) {
    std::set<std::string> calls; // in alphabetical order, each once
    while (!masterScp.empty()) {
        const auto end = masterScp.find('\n');
        std::string line = Trim(masterScp.substr(0, end));
        masterScp.remove_prefix(end == std::string_view::npos ? masterScp.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        line = AsciiUpper(line);
        std::replace(line.begin(), line.end(), ' ', '_');
        calls.insert(line);
    }
    std::array<std::string, Pairs> blocks;
    for (const std::string& call : calls) {
        std::set<std::size_t> seen; // a callsign stands once in each block of its pairs
        for (std::size_t i = 0; i + 1 < call.size(); ++i) {
            const int a = Number(call[i]);
            const int b = Number(call[i + 1]);
            if (a < 0 || b < 0)
                continue;
            const auto k = static_cast<std::size_t>(a * 37 + b);
            if (seen.insert(k).second) {
                blocks[k] += call;
                blocks[k] += '\0';
            }
        }
    }
    std::string out(TMasterCallDB::TableSize, '\0');
    std::uint32_t offset = TMasterCallDB::TableSize;
    for (std::size_t k = 0; k <= Pairs; ++k) {
        for (int i = 0; i < 4; ++i)
            out[k * 4 + static_cast<std::size_t>(i)] = static_cast<char>(offset >> (8 * i));
        if (k < Pairs)
            offset += static_cast<std::uint32_t>(blocks[k].size());
    }
    for (const std::string& block : blocks)
        out += block;
    return out;
}

} // namespace tarvo
