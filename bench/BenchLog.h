#pragma once

// The log the benchmarks work on: an MT evening in CW, each station worked on 80 and
// then on 40 m, in the squares of the MT table, always the same for a given size.
#include "logstore/MemTable.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::bench {

// A fixed pseudo-random sequence, so that every run works on the same log.
class Sequence {
public:
    std::uint32_t Next(std::uint32_t below) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33) % below;
    }
    char Letter(char first, std::uint32_t count) { return static_cast<char>(first + Next(count)); }

private:
    std::uint64_t state_ = 20261212;
};

std::string RandomCall(Sequence& seq);

struct Station {
    std::string Call;
    std::string Locator;
};

// Appends `rows` QSOs to the open log table, without its row hooks. Returns the stations
// in the order first worked.
std::vector<Station> FillLog(TMemTable& log, int rows);

// How many different calls the stations have.
std::size_t Distinct(const std::vector<Station>& stations);

// A station register holding these stations (each call once, with its first locator) with their
// locators, written at once.
void WriteRegister(const std::filesystem::path& file, const std::vector<Station>& stations);

} // namespace tarvo::bench
