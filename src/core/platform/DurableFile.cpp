#include "platform/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {

namespace {

std::string Failure(const char* what, const std::filesystem::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

} // namespace

TDurableFile::TDurableFile(std::filesystem::path target)
    : target_(std::move(target)), temp_(target_.string() + ".tmp") {}

TDurableFile::~TDurableFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
}

std::string TDurableFile::Open() {
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return Failure("Kan inte skapa", temp_);
    // The new file takes the place of the old one, so it keeps the old one's mode.
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0)
        ::fchmod(fd_, old.st_mode & 07777);
    return {};
}

std::string TDurableFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Failure("Kan inte skriva", temp_);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::string TDurableFile::Commit() {
    if (::fsync(fd_) != 0)
        return Failure("Kan inte skriva", temp_);
    ::close(fd_);
    fd_ = -1;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const std::string error = Failure("Kan inte byta namn på", temp_);
        ::unlink(temp_.c_str());
        return error;
    }
    const std::filesystem::path folder =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    // Some file systems cannot sync a folder; the file itself is safe by then.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::string WriteFileDurably(const std::filesystem::path& target, std::string_view bytes) {
    TDurableFile file(target);
    std::string error = file.Open();
    if (error.empty())
        error = file.Write(bytes);
    if (error.empty())
        error = file.Commit();
    return error;
}

} // namespace tarvo
