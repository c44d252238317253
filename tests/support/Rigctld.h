#pragma once

// A real rigctld with Hamlib's dummy rig on a loopback port of the test's own, and rigctl
// to turn its knobs from outside, as an operator at the radio would.
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tarvo::test {

// A port the kernel just handed out and nobody listens on. Tests run side by side, so
// fixed ports would collide.
inline int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

inline bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

inline bool RigctldInstalled() {
    return std::system("command -v rigctld >/dev/null 2>&1 && command -v rigctl >/dev/null 2>&1") ==
           0;
}

// `rigctld -m 1` on 127.0.0.1; killed with the object.
class TRigctldProcess {
public:
    TRigctldProcess() {
        // Another test may take the port between our look and rigctld's bind: then
        // rigctld ends, and another port is tried.
        for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
            port_ = FreeLoopbackPort();
            Start();
        }
    }
    // On a port the caller chose (rigctld's default one, where the program looks first).
    explicit TRigctldProcess(int port) : port_(port) { Start(); }
    ~TRigctldProcess() { Stop(); }
    TRigctldProcess(const TRigctldProcess&) = delete;
    TRigctldProcess& operator=(const TRigctldProcess&) = delete;

    int Port() const { return port_; }
    bool Running() const { return pid_ > 0; }

    // Starts it again on its port; true once it accepts.
    bool Start() {
        Stop();
        const std::string port = std::to_string(port_);
        std::vector<std::string> args{"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", port};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, "rigctld", &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (rc != 0)
            return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return false; // it could not listen there
            if (Accepts(port_)) {
                pid_ = pid;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    void Freeze() { kill(pid_, SIGSTOP); }
    void Thaw() { kill(pid_, SIGCONT); }

private:
    int port_ = 0;
    pid_t pid_ = -1;
};

// Runs `rigctl -m 2 -r 127.0.0.1:PORT COMMAND...` and gives its output; none when it
// failed.
inline std::optional<std::string> Rigctl(int port, const std::string& command) {
    const std::string line =
        "rigctl -m 2 -r 127.0.0.1:" + std::to_string(port) + " " + command + " 2>/dev/null";
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string out;
    char chunk[256];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, n);
    if (pclose(pipe) != 0)
        return std::nullopt;
    return out;
}

} // namespace tarvo::test
