#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// One entity of the country file cty.csv: its main prefix, name, DXCC number, continent,
// position (longitude east positive), the plain prefixes that belong to it and its exact
// calls ("=CALL" in the file).
struct TCtyEntity {
    std::string Prefix;
    std::string Name;
    std::string Dxcc;
    std::string Continent;
    double Lat = 0;
    double Lon = 0;
    bool IsDxcc = true; // "*" entities count for other awards only
    std::vector<std::string> Prefixes;
    std::vector<std::string> ExactCalls;
};

// Reads cty.csv. Zone and position overrides in brackets are dropped from a prefix or call;
// a prefix with "/" cannot be written as a mask and is left out.
std::vector<TCtyEntity> ReadCtyCsv(std::string_view text);

// The prefix list, in the order that makes the parser's first accepting entry the country
// file's answer: the exact calls as whole-call masks ("=CALL"); then the prefixes that begin
// a longer prefix of another entity as whole-prefix masks ("OH.": the bare prefix OH only),
// shortest first; then the plain prefixes ordered by length, longest first (KH6 before K),
// per length one entry for each entity that has prefixes of that length. Entries are of
// kind 1, or kind 6 for the non-DXCC entities.
std::string MakePrefixList(const std::vector<TCtyEntity>& entities);

} // namespace tarvo
