#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo {

enum class SerialLine { DTR, RTS, Break };

// The lines the keyer drives: the modem lines of one serial port and the registers of
// the parallel ports. Called from the user-interface thread and from the keying thread,
// so an implementation guards its own state.
class KeyLines {
public:
    virtual ~KeyLines() = default;
    // Opens the serial keying port by its name ("COM1" .. "COM9"); false when it cannot
    // be opened, and then the serial lines do nothing until a port is opened.
    virtual bool OpenSerial(std::string_view comPort) = 0;
    virtual void CloseSerial() = 0;
    virtual void SetSerialLine(SerialLine line, bool on) = 0;
    // A byte to a parallel-port register, by its I/O address (890 = control register of
    // the first port).
    virtual void PortOut(std::uint16_t address, std::uint8_t value) = 0;
};

// The side tone heard while keying.
class SideTone {
public:
    virtual ~SideTone() = default;
    virtual void Start(int hz) = 0;
    virtual void Stop() = 0;
};

} // namespace tarvo
