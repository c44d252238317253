#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarvo::test {

// A file's bytes as they are on disk; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tarvo::test
