#pragma once

// The Unix datagram socket that carries cluster spots from the companion to the program,
// in place of a window message: one datagram per spot, from any sender of this user.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarvo {

struct TSpotSocketPlace {
    std::filesystem::path Path;
    std::string Error; // why there is no place; empty when Path holds one
};

// $XDG_RUNTIME_DIR/tarvo/spots.sock, or /tmp/tarvo-UID/spots.sock without a runtime folder.
// The folder is made private (0700); a /tmp folder that is not the user's own and private
// is refused. An override path is taken as given.
TSpotSocketPlace SpotSocketPlace(const std::optional<std::filesystem::path>& override);

// The receiving end, bound while it lives; the socket file goes with it.
class TSpotReceiver {
public:
    TSpotReceiver() = default;
    ~TSpotReceiver();
    TSpotReceiver(const TSpotReceiver&) = delete;
    TSpotReceiver& operator=(const TSpotReceiver&) = delete;

    enum class Bound { Yes, OtherReceiver, Failed };
    // Binds the socket (0600). A socket file left by a crash is replaced; one that another
    // receiver listens on is left alone. Error() says why on failure.
    Bound Bind(const std::filesystem::path& path);
    const std::string& Error() const { return error_; }
    int Fd() const { return fd_; }

    // The next datagram, whole, without waiting; none when nothing waits.
    std::optional<std::vector<std::uint8_t>> Receive();

private:
    int fd_ = -1;
    std::filesystem::path path_;
    std::string error_;
};

// The sending end. A datagram that finds no receiver, or one too busy to take it within a
// second, is dropped.
class TSpotSender {
public:
    TSpotSender();
    ~TSpotSender();
    TSpotSender(const TSpotSender&) = delete;
    TSpotSender& operator=(const TSpotSender&) = delete;

    bool Send(const std::filesystem::path& path, std::span<const std::uint8_t> datagram);

private:
    int fd_ = -1;
};

} // namespace tarvo
