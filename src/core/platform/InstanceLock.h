#pragma once

#include <filesystem>

namespace tarvo {

// Holds an exclusive lock on a file in the program folder for the life of the process,
// so a second copy of the program on the same folder can tell that one runs already.
class InstanceLock {
public:
    explicit InstanceLock(const std::filesystem::path& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace tarvo
