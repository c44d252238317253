#pragma once

// A TCP server on a loopback port of its own that answers rigctld's commands as the test
// tells it, for what a real rigctld never sends: garbled values, silence, endless lines.
#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarvo::test {

// The values a well-behaved server reports.
struct TFakeRigValues {
    std::string Protocol = "1";
    std::string Freq = "14025000";
    std::string Mode = "CW";
    std::string Rit = "0";
    std::string Split = "0";
    std::string TxFreq = "14025000";
};

class TFakeRigctld {
public:
    struct TAnswer {
        std::string Bytes;  // nothing: the server keeps silent
        bool Close = false; // hang up after the bytes
    };
    struct TLine {
        std::string Text;
        std::chrono::steady_clock::time_point At;
    };

    using TValues = TFakeRigValues;

    explicit TFakeRigctld(TValues values = TValues()) : values_(std::move(values)) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listen_, 4);
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        if (pipe(stop_.data()) != 0)
            throw std::runtime_error("no pipe");
        thread_ = std::thread([this] { Serve(); });
    }
    ~TFakeRigctld() {
        const char c = 0;
        [[maybe_unused]] const ssize_t n = write(stop_[1], &c, 1);
        thread_.join();
        close(listen_);
        close(stop_[0]);
        close(stop_[1]);
    }
    TFakeRigctld(const TFakeRigctld&) = delete;
    TFakeRigctld& operator=(const TFakeRigctld&) = delete;

    int Port() const { return port_; }

    // From now on, `command` ("get_freq") gets this answer; Answer(command) with none
    // gives the well-behaved one again.
    void Answer(const std::string& command, TAnswer answer) {
        const std::lock_guard lock(mutex_);
        overrides_[command] = std::move(answer);
    }
    void AnswerWell(const std::string& command) {
        const std::lock_guard lock(mutex_);
        overrides_.erase(command);
    }
    void Set(TValues values) {
        const std::lock_guard lock(mutex_);
        values_ = std::move(values);
    }
    std::vector<TLine> Received() const {
        const std::lock_guard lock(mutex_);
        return received_;
    }

private:
    TAnswer Reply(const std::string& line) {
        const std::lock_guard lock(mutex_);
        received_.push_back({line, std::chrono::steady_clock::now()});
        std::string command = line.starts_with("+\\") ? line.substr(2) : line;
        const std::string args =
            command.find(' ') == std::string::npos ? "" : command.substr(command.find(' ') + 1);
        command = command.substr(0, command.find(' '));
        if (const auto o = overrides_.find(command); o != overrides_.end())
            return o->second;
        const std::string echo = command + ":" + (args.empty() ? "" : " " + args) + "\n";
        if (command == "dump_state")
            return {echo + values_.Protocol + "\n1\n0\nRPRT 0\n"};
        if (command == "dump_caps")
            return {echo + "Caps dump for model: 1\nModel name:\tFake\nMfg name:\tTest\nRPRT 0\n"};
        if (command == "get_freq")
            return {echo + "Frequency: " + values_.Freq + "\nRPRT 0\n"};
        if (command == "get_mode")
            return {echo + "Mode: " + values_.Mode + "\nPassband: 2400\nRPRT 0\n"};
        if (command == "get_rit")
            return {echo + "RIT: " + values_.Rit + "\nRPRT 0\n"};
        if (command == "get_split_vfo")
            return {echo + "Split: " + values_.Split + "\nTX VFO: VFOB\nRPRT 0\n"};
        if (command == "get_split_freq")
            return {echo + "TX Frequency: " + values_.TxFreq + "\nRPRT 0\n"};
        if (command.starts_with("set_"))
            return {echo + "RPRT 0\n"};
        return {echo + "RPRT -1\n"};
    }

    bool Stopped(int fd, short events) {
        std::array<pollfd, 2> fds{{{fd, events, 0}, {stop_[0], POLLIN, 0}}};
        poll(fds.data(), fds.size(), -1);
        return fds[1].revents != 0;
    }

    // False when the client is gone or the server stops.
    bool SendAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            if (Stopped(fd, POLLOUT))
                return false;
            const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN)
                return false;
            if (n > 0)
                bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    void Serve() {
        for (;;) {
            if (Stopped(listen_, POLLIN))
                return;
            const int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::string pending;
            bool open = true;
            while (open) {
                if (Stopped(client, POLLIN)) {
                    close(client);
                    return;
                }
                char chunk[4096];
                const ssize_t n = recv(client, chunk, sizeof chunk, 0);
                if (n <= 0)
                    break;
                pending.append(chunk, static_cast<std::size_t>(n));
                for (std::size_t nl; open && (nl = pending.find('\n')) != std::string::npos;) {
                    const TAnswer answer = Reply(pending.substr(0, nl));
                    pending.erase(0, nl + 1);
                    open = SendAll(client, answer.Bytes) && !answer.Close;
                }
            }
            close(client);
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::array<int, 2> stop_{-1, -1};
    mutable std::mutex mutex_;
    TValues values_;
    std::map<std::string, TAnswer> overrides_;
    std::vector<TLine> received_;
    std::thread thread_;
};

} // namespace tarvo::test
