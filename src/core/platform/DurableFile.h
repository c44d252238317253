#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvo {

// Replaces `target` with `bytes` so that a crash at any instant leaves either the old
// or the new file: temporary file beside it, fsync, rename, fsync of the folder.
// Returns an empty string on success, else what failed.
std::string WriteFileDurably(const std::filesystem::path& target, std::string_view bytes);

} // namespace tarvo
