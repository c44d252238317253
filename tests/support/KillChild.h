#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tarvo::test {

// Runs `child` in a process of its own, which writes 32-bit numbers to the file
// descriptor it is given and never ends, and kills it with SIGKILL after a random time
// between `fromMicros` and `toMicros`. Returns the last number it wrote, else `last`.
template <class Child>
std::int32_t KillChildAtRandom(Child child, std::mt19937& random, int fromMicros, int toMicros,
                               std::int32_t last) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    EXPECT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<int>(fromMicros, toMicros)(random)));
    kill(pid, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
    for (std::int32_t n = 0; read(fds[0], &n, sizeof n) == sizeof n;)
        last = n;
    close(fds[0]);
    return last;
}

} // namespace tarvo::test
