#pragma once

// One of the command-line programs run as a child, its standard output and error gathered
// as they come.
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace tarvo::test {

class TCliProcess {
public:
    using Clock = std::chrono::steady_clock;

    // The child's environment is this one without the variables that begin with one of
    // `dropped`, and with `added` ("NAME=value").
    TCliProcess(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& added,
                const std::vector<std::string>& dropped = {"TARVO_", "XDG_RUNTIME_DIR="}) {
        std::vector<std::string> env = added;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view v(*e);
            if (std::ranges::none_of(dropped,
                                     [v](const std::string& d) { return v.starts_with(d); }))
                env.emplace_back(v);
        }
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        std::array<int, 2> out{}, err{};
        if (pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, out[1], 1);
        posix_spawn_file_actions_adddup2(&files, err[1], 2);
        posix_spawn(&pid_, program.c_str(), &files, nullptr, Pointers(argv).data(),
                    Pointers(env).data());
        posix_spawn_file_actions_destroy(&files);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    TCliProcess(TCliProcess&& other) noexcept
        : out(std::move(other.out)), err(std::move(other.err)), pid_(std::exchange(other.pid_, -1)),
          out_(std::exchange(other.out_, -1)), err_(std::exchange(other.err_, -1)) {}
    TCliProcess(const TCliProcess&) = delete;
    TCliProcess& operator=(const TCliProcess&) = delete;
    ~TCliProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
        if (err_ >= 0)
            close(err_);
    }

    // Reads what comes until `done` holds for the standard output or the time is up.
    bool ReadUntil(const std::function<bool(const std::string&)>& done, Clock::duration timeout) {
        const auto until = Clock::now() + timeout;
        while (!done(out)) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
            if (left <= std::chrono::milliseconds(0) || !ReadSome(static_cast<int>(left.count())))
                return done(out);
        }
        return true;
    }
    // Reads until the standard error holds `text` or the time is up.
    bool ErrorSays(const std::string& text, Clock::duration timeout = std::chrono::seconds(5)) {
        ReadUntil([&](const std::string&) { return err.find(text) != std::string::npos; }, timeout);
        return err.find(text) != std::string::npos;
    }
    // Reads until the standard output holds `lines` lines or the time is up.
    bool ReadLines(std::size_t lines, Clock::duration timeout = std::chrono::seconds(5)) {
        return ReadUntil(
            [lines](const std::string& o) {
                return std::ranges::count(o, '\n') >= static_cast<std::ptrdiff_t>(lines);
            },
            timeout);
    }
    // Waits for the end; its exit code, or -1 when it did not end in time or not by itself.
    int Wait(Clock::duration timeout = std::chrono::seconds(10)) {
        const auto until = Clock::now() + timeout;
        ReadUntil([](const std::string&) { return false; }, timeout);
        // Its outputs close as it exits, a moment before it can be reaped.
        int status = 0;
        const pid_t pid = std::exchange(pid_, -1);
        bool ended = false;
        while (!(ended = waitpid(pid, &status, WNOHANG) == pid) && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        while (ReadSome(0)) {
        }
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Signal(int signal) const { kill(pid_, signal); }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Resident memory, kB.
    long Resident() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmRSS:"))
                return std::atol(line.c_str() + 6);
        return -1;
    }

    std::string out, err;

private:
    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (std::string& s : strings)
            p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    }
    // False once both outputs have ended or nothing came in time.
    bool ReadSome(int millis) {
        std::array<pollfd, 2> fds{{{out_, POLLIN, 0}, {err_, POLLIN, 0}}};
        if (fds[0].fd < 0 && fds[1].fd < 0)
            return false;
        if (poll(fds.data(), fds.size(), millis) <= 0)
            return false;
        for (std::size_t i = 0; i < 2; ++i) {
            if (fds[i].revents == 0)
                continue;
            char chunk[4096];
            const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            int& fd = i == 0 ? out_ : err_;
            if (n <= 0) {
                close(fd);
                fd = -1;
            } else {
                (i == 0 ? out : err).append(chunk, static_cast<std::size_t>(n));
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
};

} // namespace tarvo::test
