// Whatever a node sends is read into bounded lines free of control characters, the same
// however the bytes are split; the reply holds only refusals and at most one answer; and
// a line read as a spot gives a record whose fields are what the logger expects.
#include "tools/telnet/SpotFreq.h"
#include "tools/telnet/SpotReader.h"
#include "tools/telnet/TelnetStream.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace tarvo;
using namespace tarvo::telnet;

constexpr std::string_view Answer = "SM5XYZ\r\n";

void Require(bool ok) {
    if (!ok)
        std::abort();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The refusals, in order, without the answer; the answer may come once.
std::string Refusals(std::string_view reply) {
    std::string refusals;
    int answers = 0;
    while (!reply.empty()) {
        if (reply.starts_with(Answer)) {
            ++answers;
            reply.remove_prefix(Answer.size());
            continue;
        }
        Require(reply.size() >= 3 && reply[0] == '\xff' &&
                (reply[1] == '\xfc' || reply[1] == '\xfe'));
        refusals += reply.substr(0, 3);
        reply.remove_prefix(3);
    }
    Require(answers <= 1);
    return refusals;
}

void CheckLine(std::string_view line) {
    Require(!line.empty() && line.size() <= TTelnetStream::MaxLineBytes);
    Require(std::ranges::none_of(line, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < ' ' || b == 0x7f;
    }));
}

void CheckSpot(const TSpotRecord& spot) {
    for (const TSpotFieldPlace& place : SpotFieldPlaces)
        Require(spot[place.Field].size() <= place.MaxLength());
    const std::string& call = spot[SpotField::Call];
    Require(!call.empty() && std::ranges::all_of(call, [](char c) {
        return (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '/';
    }));
    const std::string& time = spot[SpotField::Time];
    Require(time.size() == 4 && std::ranges::all_of(time, IsDigit));
    const std::string& freq = spot[SpotField::Freq];
    Require(freq.size() >= 3 && freq[freq.size() - 2] == '.');
    Require(std::ranges::any_of(SpotBandRanges, [&spot](const TSpotBandRange& b) {
        return b.Code == spot[SpotField::Band];
    }));
    Require(spot[SpotField::Dist].empty() == spot[SpotField::Country].empty());
}

TCallParser& PrefixList() {
    static TCallParser parser = [] {
        TCallParser p;
        p.SetPrefixFile(std::filesystem::path(TARVO_DATA_DIR) / "prefix.lst", TARVO_DATA_DIR);
        return p;
    }();
    return parser;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the bytes arrive in.
    const std::size_t piece = data[0] % 64 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    TTelnetStream whole(std::string(Answer.substr(0, 6)));
    const TTelnetInput all = whole.Read(bytes);
    TTelnetStream pieces(std::string(Answer.substr(0, 6)));
    TTelnetInput split;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        TTelnetInput in = pieces.Read(bytes.substr(at, piece));
        split.Reply += in.Reply;
        split.Lines.insert(split.Lines.end(), in.Lines.begin(), in.Lines.end());
    }
    Require(Refusals(all.Reply) == Refusals(split.Reply));
    // A prompt at the end of a piece is answered there and ends its line; without one the
    // pieces read as the whole.
    if (!pieces.Answered())
        Require(split.Lines == all.Lines && !whole.Answered());

    TSpotReader reader(PrefixList(), "JO89WK");
    const auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 54));
    for (const TTelnetInput* input : {&all, static_cast<const TTelnetInput*>(&split)})
        for (const std::string& line : input->Lines) {
            CheckLine(line);
            if (const auto spot = reader.Read(line, now))
                CheckSpot(*spot);
        }
    return 0;
}
