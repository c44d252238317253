#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvo {

// One-byte code of the active contest; every per-contest rule tests it.
using ContestKindCode = std::uint8_t;

inline constexpr ContestKindCode ckMT = 0;
inline constexpr ContestKindCode ckNAC = 1;
inline constexpr ContestKindCode ckJultest = 2;
inline constexpr ContestKindCode ckSLTest = 3; // reserved: no command selects it
inline constexpr ContestKindCode ckSAC = 4;
inline constexpr ContestKindCode ckPortabel = 5;
inline constexpr ContestKindCode ckNRAU = 6;

// NAC section on 28 MHz: 0 A (CW), 1 B (SSB), 2 C (FM), 3 D (Digi).
using NacSectionCode = std::uint8_t;

inline constexpr std::array<std::string_view, 4> NacSectionModes{"CW", "SSB", "FM", "DIG"};
inline constexpr std::array<std::string_view, 4> NacSectionLetters{"A", "B", "C", "D"};
// The contest identifiers of the four sections.
inline constexpr std::array<std::string_view, 4> NacSectionNames{"NAC28MHz CW", "NAC28MHz SSB",
                                                                 "NAC28MHz FM", "NAC28MHz Digi"};

// The 80/40 m group shares entry line, worked-stations tab and band rotation.
constexpr bool IsEightyFortyGroup(ContestKindCode kind) {
    return kind == ckMT || kind == ckJultest || kind == ckSLTest || kind == ckNRAU;
}

} // namespace tarvo
