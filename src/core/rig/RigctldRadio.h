#pragma once

#include "rig/RigModes.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

// One radio as last polled from its rigctld.
struct TRigState {
    bool Online = false;
    std::string Status;  // "On-line", or what failed while offline
    std::string RigType; // "Mfg name" and "Model name" of the server's capabilities
    std::int64_t RxHz = 0;
    std::int64_t TxHz = 0; // the split transmit frequency; the receive frequency without split
    std::int64_t RitHz = 0;
    std::string Mode; // rigctld's mode token ("USB", "CWR", "PKTLSB", ...)
    bool operator==(const TRigState&) const = default;
};

struct TRigAddress {
    std::string Host = "127.0.0.1";
    int Port = 4532;
};

// The rigctld of one radio, polled on a thread of its own over one TCP connection.
class TRigctldRadio {
public:
    // Called on the radio's thread with the new state whenever it differs from the last
    // one told, and once at the start. It must not destroy the radio.
    using Changed = std::function<void(const TRigState&)>;

    TRigctldRadio(TRigAddress address, std::chrono::milliseconds poll, Changed changed);
    // Stops the thread at once, even while it waits for a frozen server.
    ~TRigctldRadio();
    TRigctldRadio(const TRigctldRadio&) = delete;
    TRigctldRadio& operator=(const TRigctldRadio&) = delete;

    // The state last polled.
    TRigState State() const;
    // Queued writes: they return at once, and a poll follows them. The future tells,
    // once rigctld has answered, an empty string or what failed.
    std::future<std::string> SetMode(RigMode mode);
    std::future<std::string> SetSimplexFrequency(std::int64_t hz);

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

} // namespace tarvo
