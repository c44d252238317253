#pragma once

#include "logstore/MemTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvo {

// The registering duplicate test: marks the callsign as worked in one column (a band code,
// or a Jultest period column) of the worked-stations table and tells whether it was
// marked there already. An empty column counts as a duplicate.
bool IsQsoB4(TMemTable& tblWS, std::string_view call, std::string_view column);

// The worked-stations table as a recalculation builds it in one pass: one row a callsign,
// with the columns it was marked in.
class TWorkedList {
public:
    // Room for this many stations: a log's are listed without the list growing step by step.
    void Reserve(std::size_t stations);
    // The same test as IsQsoB4, on the list.
    bool IsQsoB4(std::string_view call, std::string_view column);
    // Whether the callsign is marked in the column, without marking it.
    bool IsWorked(std::string_view call, std::string_view column) const;
    // Replaces the rows of the worked-stations table with the list, in the order of calls.
    void StoreIn(TMemTable& tblWS) const;

private:
    // A log has a few columns (bands, periods): each is numbered when first met, and a
    // station's marks are bits of those numbers, any past the bits listed beside them.
    static constexpr std::size_t MarkBits = 64;
    struct TWorkedRow {
        std::string Call;
        std::uint64_t Marks = 0;
        std::vector<std::size_t> MoreMarks;
        bool Has(std::size_t column) const;
        void Mark(std::size_t column);
    };
    // The column's number, or npos when it was never met.
    std::size_t ColumnNumber(std::string_view column) const;
    // The column's number, numbering it when it is new.
    std::size_t AddColumn(std::string_view column);

    std::vector<std::string> columns_;
    std::unordered_map<std::string, std::size_t> index_; // upper-cased call -> row
    std::vector<TWorkedRow> rows_;
};

// The cursor position of the multiplier row whose "Grid" is the key (letters without
// case); -1 when there is none.
int FindMultiplierRow(const TMemTable& MU, std::string_view key);

// Registers the key (square, district or prefix) in the multiplier table `MU` on the band:
// true when the band had no callsign for it yet, which is then the given one.
bool RegisterMultiplier(TMemTable& MU, std::string_view key, std::string_view band,
                        std::string_view call);

// A list's footer: "Unika : 12 st".
std::string UnikaText(int rows);

// Drops every row of a companion table and opens it again.
void EmptyTable(TMemTable& table);

} // namespace tarvo
