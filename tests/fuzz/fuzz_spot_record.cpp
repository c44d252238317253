// Any datagram is read and judged without a crash or a read past its end; a record is
// read only from a kind-2 datagram of exactly one record; each field keeps within its
// maximum; and a record read back from its own encoding is the same record.
#include "spots/SpotBands.h"
#include "spots/SpotIntake.h"
#include "spots/SpotRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

namespace {

using namespace tarvo;

void Require(bool ok) {
    if (!ok)
        std::abort();
}

// Every band ticked but the one the first byte picks, so that both outcomes are reached.
TSpotBands Bands(std::uint8_t pick) {
    TSpotBands bands;
    TIniFile profile("");
    TSpotBands::Ticks ticks;
    ticks.fill(true);
    ticks[pick % ticks.size()] = false;
    bands.SetSpotBands(ticks, profile);
    return bands;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer's buffer is exactly the datagram's size: the sanitizer sees any read past it.
    const std::span<const std::uint8_t> datagram(data, size);

    const TSpotDatagram read = ReadSpotDatagram(datagram);
    const bool isRecord = size == SpotRecordSize + 1 && data[0] == SpotKindRecord;
    Require(read.Record.has_value() == isRecord);
    Require(read.Record.has_value() != !read.Ignored.empty());

    const TSpotReceipt receipt = JudgeSpot(datagram, Bands(size > 1 ? data[1] : 0));
    Require((receipt.Outcome == SpotOutcome::Ignored) == !isRecord);
    if (!read.Record)
        return 0;
    Require(receipt.Record == *read.Record);

    const TSpotRecord& record = *read.Record;
    for (const TSpotFieldPlace& p : SpotFieldPlaces) {
        // The length byte says how much, up to the maximum; the bytes are taken as they are.
        const std::size_t length = std::min<std::size_t>(data[1 + p.Offset], p.MaxLength());
        const auto* first = reinterpret_cast<const char*>(data + 1 + p.Offset + 1);
        Require(record[p.Field] == std::string_view(first, length));
    }
    Require(DecodeSpotRecord(EncodeSpotRecord(record)) == record);
    const auto again = SpotDatagram(record);
    const TSpotDatagram reread = ReadSpotDatagram(again);
    Require(reread.Record && *reread.Record == record);
    return 0;
}
