// Whatever a server sends is read into bounded replies without a crash; the values read
// from them are whole numbers within their ranges; and a reply read in pieces is the reply
// read at once.
#include "rig/RigctldRadio.h"
#include "rig/RigctldReply.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace tarvo;

void Require(bool ok) {
    if (!ok)
        std::abort();
}

constexpr std::string_view Commands[] = {"dump_state",     "dump_caps", "get_freq",
                                         "get_mode",       "get_rit",   "get_split_vfo",
                                         "get_split_freq", "set_freq"};
constexpr std::string_view Keys[] = {"Frequency", "Mode",   "Passband",     "RIT",
                                     "Split",     "TX VFO", "TX Frequency", "Mfg name"};

void CheckValue(std::string_view text) {
    if (const auto hz = ParseRigHz(text)) {
        Require(*hz >= 0 && *hz <= MaxRigReportedHz);
        // Without a fraction the digits are the number, bar leading zeros.
        if (text.find('.') == std::string_view::npos) {
            std::string_view digits =
                text.substr(std::min(text.find_first_not_of('0'), text.size()));
            Require(std::to_string(*hz) == (digits.empty() ? "0" : std::string(digits)));
        }
    }
    if (const auto offset = ParseRigOffset(text))
        Require(*offset >= -MaxRigOffsetHz && *offset <= MaxRigOffsetHz);
    if (IsRigModeToken(text))
        Require(RigModeText(text).size() <= 3);
}

void CheckReply(std::string_view reply) {
    Require(reply.size() <= MaxRigReplyBytes && reply.ends_with('\n'));
    const std::size_t last = reply.substr(0, reply.size() - 1).rfind('\n') + 1;
    Require(reply.substr(last).starts_with("RPRT"));
    for (const std::string_view command : Commands) {
        const auto parsed = ParseRigReply(command, reply);
        if (!parsed)
            continue;
        for (const std::string& line : parsed->Lines)
            Require(line.find('\n') == std::string::npos);
        for (const std::string_view key : Keys)
            if (const auto value = RigReplyValue(*parsed, key))
                CheckValue(*value);
        IsRigctldProtocol(*parsed);
        RigTypeOf(*parsed);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the bytes arrive in.
    const std::size_t piece = data[0] % 64 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    TRigReplyReader whole;
    const TRigReplyReader::Status wholeStatus = whole.Add(bytes);
    TRigReplyReader pieces;
    TRigReplyReader::Status status = TRigReplyReader::Status::More;
    for (std::size_t at = 0; at < bytes.size() && status == TRigReplyReader::Status::More;
         at += piece)
        status = pieces.Add(bytes.substr(at, piece));
    Require(status == wholeStatus);
    if (status == TRigReplyReader::Status::Done)
        Require(pieces.Reply() == whole.Reply());

    // Every reply in the bytes, one after the other, as a connection reads them.
    for (TRigReplyReader::Status s = wholeStatus; s == TRigReplyReader::Status::Done;
         s = whole.Next()) {
        CheckReply(whole.Reply());
        Require(whole.Buffered() <= 2 * MaxRigReplyBytes + 1);
    }
    CheckValue(bytes.substr(0, 64));
    return 0;
}
