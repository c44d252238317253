/*
 * Reads rigctld replies in two stages. TRigReplyReader cuts a byte stream into complete replies,
 * each ending with an "RPRT " line and bounded by MaxRigReplyBytes. ParseRigReply then splits one
 * reply into its code and its body lines, dropping the echo. The remaining functions read single
 * values from those lines in strict formats, so garbled text is rejected instead of misread.
 */
#include "rig/RigctldReply.h"

#include "text/Text.h"

#include <algorithm>
#include <charconv>

namespace tarvo {

namespace {

// ASCII digits only, with no locale involved.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits only, at most 18 of them, so that the value fits without overflow.
std::optional<std::int64_t> ParseDigits(std::string_view text) {
    // Eighteen nines stay below the int64 maximum of about 9.22e18, so from_chars cannot overflow
    // here and its result needs no check.
    if (text.empty() || text.size() > 18 || !std::ranges::all_of(text, IsDigit))
        return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Accepts CRLF line ends as well as LF.
std::string_view WithoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool IsRprtLine(std::string_view line) {
    return WithoutCr(line).starts_with("RPRT ");
}

} // namespace

// Keeps bytes up to end_ + MaxRigReplyBytes + 1 and drops the rest. With no complete reply that is
// 65 537 bytes, one past the limit, so Scan can tell TooLong from a reply that just fits.
TRigReplyReader::Status TRigReplyReader::Add(std::string_view bytes) {
    // Bytes past a complete reply start the next one, which has a bound of its own.
    const std::size_t room = end_ + MaxRigReplyBytes + 1;
    if (buffer_.size() < room)
        buffer_.append(bytes.substr(0, room - buffer_.size()));
    return Scan();
}

// The leftover bytes may already hold a whole next reply, so they are scanned at once.
TRigReplyReader::Status TRigReplyReader::Next() {
    buffer_.erase(0, end_);
    lineStart_ = 0;
    end_ = 0;
    return Scan();
}

void TRigReplyReader::Clear() {
    buffer_.clear();
    lineStart_ = 0;
    end_ = 0;
}

// Resumes at lineStart_, so each line is examined once across calls, and stops at the first RPRT
// line. A complete reply longer than the limit, or an unfinished buffer past it, is TooLong.
TRigReplyReader::Status TRigReplyReader::Scan() {
    while (end_ == 0) {
        const std::size_t nl = buffer_.find('\n', lineStart_);
        if (nl == std::string::npos)
            break;
        if (IsRprtLine(std::string_view(buffer_).substr(lineStart_, nl - lineStart_)))
            end_ = nl + 1;
        lineStart_ = nl + 1;
    }
    if (end_ != 0 && end_ <= MaxRigReplyBytes)
        return Status::Done;
    if (end_ != 0 || buffer_.size() > MaxRigReplyBytes)
        return Status::TooLong;
    return Status::More;
}

// For example, "get_freq:\nFrequency: 14074000\nRPRT 0\n" gives Code 0 and Lines {"Frequency:
// 14074000"}. rfind's npos + 1 wraps to 0 for a one-line reply. Only the first line can be taken
// as the echo, and blank body lines are kept.
std::optional<TRigReply> ParseRigReply(std::string_view command, std::string_view text) {
    if (!text.ends_with('\n'))
        return std::nullopt;
    text.remove_suffix(1);
    const std::size_t lastStart = text.rfind('\n') + 1; // npos + 1 == 0
    const std::string_view last = WithoutCr(text.substr(lastStart));
    if (!last.starts_with("RPRT "))
        return std::nullopt;
    const std::optional<int> code = ParseInteger(last.substr(5));
    if (!code)
        return std::nullopt;
    TRigReply reply;
    reply.Code = *code;
    std::string_view body = text.substr(0, lastStart);
    bool first = true;
    while (!body.empty()) {
        const std::size_t nl = body.find('\n');
        const std::string_view line = WithoutCr(body.substr(0, nl));
        body.remove_prefix(nl == std::string_view::npos ? body.size() : nl + 1);
        const bool echo =
            first && line.starts_with(command) && line.substr(command.size()).starts_with(':');
        first = false;
        if (!echo)
            reply.Lines.emplace_back(line);
    }
    return reply;
}

std::optional<std::string_view> RigReplyValue(const TRigReply& reply, std::string_view key) {
    for (const std::string& line : reply.Lines) {
        const std::string_view l = line;
        // The key must be followed directly by ':', so "Frequency" does not match a line
        // "FrequencyX: 5".
        if (l.starts_with(key) && l.substr(key.size()).starts_with(':'))
            return TrimView(l.substr(key.size() + 1));
    }
    return std::nullopt;
}

// "14074000.000" gives 14074000. "14074000." is rejected for its empty fraction, and ".5" because
// no whole digits are left.
std::optional<std::int64_t> ParseRigHz(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point != std::string_view::npos) {
        const std::string_view fraction = text.substr(point + 1);
        if (fraction.empty() || !std::ranges::all_of(fraction, IsDigit))
            return std::nullopt;
        text = text.substr(0, point);
    }
    const std::optional<std::int64_t> hz = ParseDigits(text);
    if (!hz || *hz > MaxRigReportedHz)
        return std::nullopt;
    return hz;
}

// "-250" gives -250. A lone "+" and "--5" fail in ParseDigits.
std::optional<std::int64_t> ParseRigOffset(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const std::optional<std::int64_t> hz = ParseDigits(text);
    if (!hz || *hz > MaxRigOffsetHz)
        return std::nullopt;
    return negative ? -*hz : *hz;
}

bool IsRigModeToken(std::string_view text) {
    return !text.empty() && text.size() <= 16 &&
           std::ranges::all_of(text, [](char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z'); });
}

bool IsRigctldProtocol(const TRigReply& dumpState) {
    if (dumpState.Lines.empty())
        return false;
    const std::string_view version = TrimView(dumpState.Lines.front());
    return version == "0" || version == "1";
}

std::string RigTypeOf(const TRigReply& dumpCaps) {
    const auto maker = RigReplyValue(dumpCaps, "Mfg name");
    const auto model = RigReplyValue(dumpCaps, "Model name");
    if (!maker || !model || maker->empty() || model->empty())
        return {};
    return std::string(*maker) + " " + std::string(*model);
}

} // namespace tarvo
