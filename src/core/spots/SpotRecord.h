#pragma once

// The spot record the cluster companion sends: eight length-prefixed Windows-1252 strings
// in 89 bytes, and the datagram around it (one kind byte, then the payload).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvo {

inline constexpr std::size_t SpotRecordSize = 89;

enum class SpotField { Call, Time, Freq, Spotter, Dist, Bearing, Country, Band };

// Where each field lies in the record, in record order.
struct TSpotFieldPlace {
    SpotField Field;
    std::string_view Name;
    std::size_t Offset;
    std::size_t Size; // length byte included
    std::size_t MaxLength() const { return Size - 1; }
};
extern const std::array<TSpotFieldPlace, 8> SpotFieldPlaces;

// The fields as bytes in Windows-1252.
struct TSpotRecord {
    std::array<std::string, 8> Fields;
    std::string& operator[](SpotField f) { return Fields[static_cast<std::size_t>(f)]; }
    const std::string& operator[](SpotField f) const { return Fields[static_cast<std::size_t>(f)]; }
    bool operator==(const TSpotRecord&) const = default;
};

using TSpotBytes = std::array<std::uint8_t, SpotRecordSize>;

// Each field cut to its maximum; unused bytes zero.
TSpotBytes EncodeSpotRecord(const TSpotRecord& record);
// A length byte above the field's maximum reads as the maximum.
TSpotRecord DecodeSpotRecord(const TSpotBytes& bytes);

inline constexpr std::uint8_t SpotKindText = 0;
inline constexpr std::uint8_t SpotKindRecord = 2;

// One datagram as the receiver sees it: a record, or why it is ignored.
struct TSpotDatagram {
    std::optional<TSpotRecord> Record;
    std::string Ignored; // why, when there is no record
};
TSpotDatagram ReadSpotDatagram(std::span<const std::uint8_t> datagram);
// The kind-2 datagram of one record.
std::array<std::uint8_t, SpotRecordSize + 1> SpotDatagram(const TSpotRecord& record);

} // namespace tarvo
