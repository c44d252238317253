#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tarvo {

// What reading a whole file gave: its bytes, or the reason it could not be read.
struct TWholeFile {
    std::string Bytes;
    std::string Error; // empty when the bytes are the whole file
    int Errno = 0;     // of the call that failed; 0 for a refused kind or size
    bool Ok() const { return Error.empty(); }
};

// A limit that no file of the program comes near; readers of smaller files pass their own.
inline constexpr std::size_t MaxWholeFileBytes = std::size_t{256} << 20;

// Reads a regular file whole. A folder, a device, a FIFO or a socket is refused without
// being read (a FIFO without a writer would block for ever), and so is a file longer than
// `maxBytes`. Throws nothing: every failure, EIO of a failing disk included, is an error
// text in Swedish that names the path.
TWholeFile ReadWholeFile(const std::filesystem::path& path,
                         std::size_t maxBytes = MaxWholeFileBytes);

} // namespace tarvo
