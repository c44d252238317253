#pragma once

#include "rig/RigctldRadio.h"
#include "rig/RigctldReply.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// How long a connection attempt and each reply may take.
inline constexpr std::chrono::milliseconds RigConnectTimeout{1000};
inline constexpr std::chrono::milliseconds RigReplyTimeout{1000};

// One TCP connection to a rigctld. Every wait is bounded by the timeouts above and ends
// at once when `stopFd` (an eventfd or pipe of the owner) becomes readable.
class TRigctldConnection {
public:
    explicit TRigctldConnection(int stopFd) : stopFd_(stopFd) {}
    ~TRigctldConnection() { Close(); }
    TRigctldConnection(const TRigctldConnection&) = delete;
    TRigctldConnection& operator=(const TRigctldConnection&) = delete;

    // Empty when connected; otherwise the operator's text of what failed.
    std::string Open(const TRigAddress& address);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    struct TResult {
        std::optional<TRigReply> Reply;
        std::string Error; // set when there is no reply; the connection is then closed
    };
    // Sends "+\command args" and reads its whole reply.
    TResult Exchange(std::string_view command, std::string_view args = {});

private:
    bool SendAll(std::string_view bytes, std::chrono::steady_clock::time_point deadline,
                 std::string& error);
    // Waits for `events` on the socket; false at the deadline or on stop, with the reason.
    bool Wait(short events, std::chrono::steady_clock::time_point deadline, std::string& error);
    TResult Fail(std::string error);

    int stopFd_;
    int fd_ = -1;
    std::string where_; // "host:port", for the texts
    TRigReplyReader reader_;
};

// The operator's text for an error reply.
std::string RigErrorText(std::string_view command, std::string_view args, int code);
// The operator's text for a reply that does not read as rigctld's.
std::string RigUnreadableText(std::string_view command);

} // namespace tarvo
