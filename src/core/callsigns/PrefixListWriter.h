#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// One entity of the country file cty.csv: its main prefix, name, DXCC number, continent,
// position (longitude east positive) and the plain prefixes that belong to it.
struct TCtyEntity {
    std::string Prefix;
    std::string Name;
    std::string Dxcc;
    std::string Continent;
    double Lat = 0;
    double Lon = 0;
    bool IsDxcc = true; // "*" entities count for other awards only
    std::vector<std::string> Prefixes;
};

// Reads cty.csv. Exact calls ("=CALL") and prefixes with "/" cannot be written as masks and
// are left out; zone and position overrides in brackets are dropped from a prefix.
std::vector<TCtyEntity> ReadCtyCsv(std::string_view text);

// The prefix list: top-level entries (kind 1, kind 6 for the non-DXCC ones) ordered by
// prefix length, longest first (KH6 before K): per length one entry for each entity that
// has prefixes of that length, so the first entry that accepts a call is the entity of its
// longest prefix.
std::string MakePrefixList(const std::vector<TCtyEntity>& entities);

} // namespace tarvo
