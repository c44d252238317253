#pragma once

// Receiving spots: each datagram is judged against the band filter and, when it passes,
// appended to the spot table in arrival order.
#include "logstore/MemTable.h"
#include "spots/SpotBands.h"
#include "spots/SpotRecord.h"

#include <cstdint>
#include <span>
#include <string>

namespace tarvo {

enum class SpotOutcome { Stored, Filtered, Refused, Ignored };

struct TSpotReceipt {
    SpotOutcome Outcome = SpotOutcome::Ignored;
    TSpotRecord Record;  // as received, Windows-1252
    std::string Message; // why it was ignored or refused
};

// What becomes of a datagram, without storing it.
TSpotReceipt JudgeSpot(std::span<const std::uint8_t> datagram, const TSpotBands& bands);

class TSpotIntake {
public:
    // Opens the table.
    TSpotIntake(TMemTable& tblSpots, const TSpotBands& bands);

    // Stores a spot that passes; the receipt says what happened.
    TSpotReceipt Receive(std::span<const std::uint8_t> datagram);
    // "Rensa Alla".
    void Clear();

private:
    TMemTable& spots_;
    const TSpotBands& bands_;
};

} // namespace tarvo
