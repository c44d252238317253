#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvo {

// Replaces a file so that a crash at any instant leaves either the old or the new file:
// the bytes go to a temporary file beside it, which is fsynced and renamed over the
// target, and then the folder is fsynced. A file given up before Commit leaves the
// target untouched.
class TDurableFile {
public:
    explicit TDurableFile(std::filesystem::path target);
    ~TDurableFile();
    TDurableFile(const TDurableFile&) = delete;
    TDurableFile& operator=(const TDurableFile&) = delete;

    // Each returns an empty string on success, else what failed.
    std::string Open();
    std::string Write(std::string_view bytes);
    std::string Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
};

// The whole of `bytes` as one durable replacement of `target`.
std::string WriteFileDurably(const std::filesystem::path& target, std::string_view bytes);

} // namespace tarvo
