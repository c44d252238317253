#pragma once

#include "platform/KeyLines.h"
#include "platform/MorseClock.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tarvo {

// One change of a keyer line: when, which line ("DTR", "RTS", "BREAK", or "LPT" with the
// byte written and the port's address) and its new state.
struct TLineChange {
    std::int64_t Micros;
    std::string Line;
    int Value;
    int Address = 0;
    bool operator==(const TLineChange&) const = default;
};

// Lines that remember every change with the keyer clock's time. On their own they drive
// nothing, and the serial port opens unless its name is in `failingPorts`; given other
// lines, they drive those and the serial port opens when theirs does.
class RecordingKeyLines final : public KeyLines {
public:
    explicit RecordingKeyLines(const MorseClock& clock, std::vector<std::string> failingPorts = {},
                               KeyLines* through = nullptr);

    bool OpenSerial(std::string_view comPort) override;
    void CloseSerial() override;
    void SetSerialLine(SerialLine line, bool on) override;
    void PortOut(std::uint16_t address, std::uint8_t value) override;

    std::vector<TLineChange> Changes() const;
    void Clear();
    bool SerialOpen() const;

private:
    const MorseClock& clock_;
    std::vector<std::string> failingPorts_;
    KeyLines* through_;
    mutable std::mutex mutex_;
    bool open_ = false;
    std::vector<TLineChange> changes_;
};

} // namespace tarvo
