#pragma once

// rigctld's extended replies, read without a socket: a reply is the command's echo line
// ("get_freq:"), "Key: value" lines and a last line "RPRT n", n = 0 for success.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// More than this of one reply is no rigctld talking: a line that never ends, or a flood.
inline constexpr std::size_t MaxRigReplyBytes = 64 * 1024;
// The highest frequency a rig may report before the reply counts as garbled.
inline constexpr std::int64_t MaxRigReportedHz = 1'000'000'000'000;
// The widest RIT offset taken as real; rigs stop near 10 kHz.
inline constexpr std::int64_t MaxRigOffsetHz = 10'000'000;

// Gathers the bytes of a connection into whole replies.
class TRigReplyReader {
public:
    enum class Status { More, Done, TooLong };

    // Appends received bytes. Done once the first reply is complete; TooLong when it
    // passed MaxRigReplyBytes without its RPRT line.
    Status Add(std::string_view bytes);
    // The complete reply, its RPRT line included (valid after Done).
    std::string_view Reply() const { return std::string_view(buffer_).substr(0, end_); }
    // Drops the complete reply; bytes after it start the next one.
    Status Next();
    void Clear();
    std::size_t Buffered() const { return buffer_.size(); }

private:
    Status Scan();

    std::string buffer_;
    std::size_t lineStart_ = 0; // the first line not yet looked at
    std::size_t end_ = 0;       // past the RPRT line; 0 while the reply is incomplete
};

struct TRigReply {
    int Code = 0;                   // the RPRT number
    std::vector<std::string> Lines; // the lines between the echo and the RPRT line
};

// `command` is the command's name without "\" ("get_freq"); its echo line is dropped.
// None when the text does not end in a line "RPRT n" with a whole number n.
std::optional<TRigReply> ParseRigReply(std::string_view command, std::string_view text);

// The value of the first line "key: value", blanks around it trimmed; none without one.
std::optional<std::string_view> RigReplyValue(const TRigReply& reply, std::string_view key);

// A frequency in whole hertz: digits, optionally a decimal point and digits (the fraction
// is dropped), at most MaxRigReportedHz. No sign, exponent, "nan" or "inf".
std::optional<std::int64_t> ParseRigHz(std::string_view text);
// An offset in hertz, optionally signed, within ±MaxRigOffsetHz.
std::optional<std::int64_t> ParseRigOffset(std::string_view text);
// A mode token as rigctld names modes: 1 to 16 upper-case letters and digits.
bool IsRigModeToken(std::string_view text);

// The server's protocol version, the first value of \dump_state, is "0" or "1".
bool IsRigctldProtocol(const TRigReply& dumpState);
// "Mfg name" and "Model name" of \dump_caps, joined by a blank; empty without either.
std::string RigTypeOf(const TRigReply& dumpCaps);

} // namespace tarvo
