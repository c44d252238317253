#pragma once

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace tarvo::test {

// A pseudo-terminal whose slave side stands in for a serial device.
struct Pty {
    Pty() : master(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = ptsname(master);
    }
    ~Pty() {
        if (master >= 0)
            close(master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // The slave side has been opened and closed again by everyone.
    bool SlaveHungUp() const {
        char c;
        return read(master, &c, 1) < 0 && errno == EIO;
    }

    int master;
    std::string slave;
};

} // namespace tarvo::test
