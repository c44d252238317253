/*
 * A KeyLines that logs each line change with its clock time, and can pass every call on to another
 * KeyLines. Without one, OpenSerial fails just for ports listed in failingPorts. Serial line
 * changes are logged only while the port counts as open, and LPT writes always. A mutex guards the
 * log, since the keying thread writes it while another thread reads.
 */
#include "cw/RecordingKeyLines.h"

#include <algorithm>

namespace tarvo {

namespace {

constexpr const char* SerialLineName(SerialLine line) {
    switch (line) {
    case SerialLine::DTR:
        return "DTR";
    case SerialLine::RTS:
        return "RTS";
    case SerialLine::Break:
        return "BREAK";
    }
    // Reached only for values outside the listed enumerators.
    return "";
}

} // namespace

RecordingKeyLines::RecordingKeyLines(const MorseClock& clock, std::vector<std::string> failingPorts,
                                     KeyLines* through)
    : clock_(clock), failingPorts_(std::move(failingPorts)), through_(through) {}

bool RecordingKeyLines::OpenSerial(std::string_view comPort) {
    // With a forwarding target, its result decides whether the port counts as open.
    const bool opened = through_ != nullptr ? through_->OpenSerial(comPort)
                                            : std::find(failingPorts_.begin(), failingPorts_.end(),
                                                        comPort) == failingPorts_.end();
    std::lock_guard lock(mutex_);
    open_ = opened;
    return open_;
}

void RecordingKeyLines::CloseSerial() {
    if (through_ != nullptr)
        through_->CloseSerial();
    std::lock_guard lock(mutex_);
    open_ = false;
}

void RecordingKeyLines::SetSerialLine(SerialLine line, bool on) {
    if (through_ != nullptr)
        through_->SetSerialLine(line, on);
    // The time is taken before locking, so waiting for the mutex does not shift the stamp.
    const std::int64_t now = clock_.NowMicros();
    std::lock_guard lock(mutex_);
    if (open_)
        changes_.push_back({now, SerialLineName(line), on ? 1 : 0});
}

void RecordingKeyLines::PortOut(std::uint16_t address, std::uint8_t value) {
    if (through_ != nullptr)
        through_->PortOut(address, value);
    const std::int64_t now = clock_.NowMicros();
    std::lock_guard lock(mutex_);
    changes_.push_back({now, "LPT", value, address});
}

std::vector<TLineChange> RecordingKeyLines::Changes() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while recording goes on.
    return changes_;
}

void RecordingKeyLines::Clear() {
    std::lock_guard lock(mutex_);
    changes_.clear();
}

bool RecordingKeyLines::SerialOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

} // namespace tarvo
