#pragma once

#include <array>

namespace tarvo {

// The SAC bands, in the order of the score panel's rows and of the counters.
inline constexpr std::array<int, 5> SacBands{80, 40, 20, 15, 10};

// The SAC counters, each held per band in the order of SacBands.
struct TSacCounters {
    std::array<int, 5> SacMul{};  // multipliers
    std::array<int, 5> SacZero{}; // QSOs with 0 points
    std::array<int, 5> SacPts{};  // points
    std::array<int, 5> SacQso{};  // QSOs
    int SacPtsTotal = 0;
};

} // namespace tarvo
