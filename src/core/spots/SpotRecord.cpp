#include "spots/SpotRecord.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

const std::array<TSpotFieldPlace, 8> SpotFieldPlaces{{
    {SpotField::Call, "Call", 0, 13},
    {SpotField::Time, "Time", 13, 9},
    {SpotField::Freq, "Freq", 22, 13},
    {SpotField::Spotter, "Spotter", 35, 13},
    {SpotField::Dist, "Dist", 48, 9},
    {SpotField::Bearing, "Bearing", 57, 5},
    {SpotField::Country, "Country", 62, 21},
    {SpotField::Band, "Band", 83, 6},
}};

TSpotBytes EncodeSpotRecord(const TSpotRecord& record) {
    TSpotBytes bytes{};
    for (const TSpotFieldPlace& p : SpotFieldPlaces) {
        const std::string& text = record[p.Field];
        const std::size_t n = std::min(text.size(), p.MaxLength());
        bytes[p.Offset] = static_cast<std::uint8_t>(n);
        std::memcpy(bytes.data() + p.Offset + 1, text.data(), n);
    }
    return bytes;
}

TSpotRecord DecodeSpotRecord(const TSpotBytes& bytes) {
    TSpotRecord record;
    for (const TSpotFieldPlace& p : SpotFieldPlaces) {
        const std::size_t n = std::min<std::size_t>(bytes[p.Offset], p.MaxLength());
        const auto* first = reinterpret_cast<const char*>(bytes.data() + p.Offset + 1);
        record[p.Field].assign(first, n);
    }
    return record;
}

TSpotDatagram ReadSpotDatagram(std::span<const std::uint8_t> datagram) {
    if (datagram.empty())
        return {std::nullopt, "tomt datagram"};
    const std::uint8_t kind = datagram[0];
    const auto payload = datagram.subspan(1);
    if (kind == SpotKindText)
        return {std::nullopt, "text"};
    if (kind != SpotKindRecord)
        return {std::nullopt, "okänd typ " + std::to_string(kind)};
    if (payload.size() != SpotRecordSize)
        return {std::nullopt, "spot med " + std::to_string(payload.size()) + " byte"};
    TSpotBytes bytes;
    std::copy(payload.begin(), payload.end(), bytes.begin());
    return {DecodeSpotRecord(bytes), {}};
}

std::array<std::uint8_t, SpotRecordSize + 1> SpotDatagram(const TSpotRecord& record) {
    std::array<std::uint8_t, SpotRecordSize + 1> datagram{};
    datagram[0] = SpotKindRecord;
    const TSpotBytes bytes = EncodeSpotRecord(record);
    std::copy(bytes.begin(), bytes.end(), datagram.begin() + 1);
    return datagram;
}

} // namespace tarvo
