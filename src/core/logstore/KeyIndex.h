#pragma once

#include "logstore/MemTable.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tarvo {

// The rows of a table ordered by the text of one text field without regard to case, and
// in insertion order among rows of the same text. A filter or a lookup on that field takes
// its rows as a range found by binary search instead of reading every row.
class TKeyIndex {
public:
    explicit TKeyIndex(int field) : field_(field) {}

    int Field() const { return field_; }
    // From the table's rows, which stand in insertion order.
    void Build(const std::vector<std::unique_ptr<TRow>>& rows);
    void Insert(TRow& row);
    // Takes the row out by the text it has now.
    void Remove(const TRow& row);
    // The rows whose text begins with `value` (prefix) or equals it.
    std::span<TRow* const> Range(std::string_view value, bool prefix) const;

private:
    const char* Key(const TRow& row) const;
    std::vector<TRow*>::const_iterator Position(const TRow& row) const;

    int field_;
    std::vector<TRow*> rows_;
};

} // namespace tarvo
