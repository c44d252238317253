#include "logstore/KeyIndex.h"

#include <algorithm>
#include <string>
#include <strings.h>

namespace tarvo {

const char* TKeyIndex::Key(const TRow& row) const {
    const auto* text = std::get_if<std::string>(&row.Values[static_cast<std::size_t>(field_)]);
    return text != nullptr ? text->c_str() : "";
}

void TKeyIndex::Build(const std::vector<std::unique_ptr<TRow>>& rows) {
    rows_.clear();
    rows_.reserve(rows.size());
    for (const auto& row : rows)
        rows_.push_back(row.get());
    std::stable_sort(rows_.begin(), rows_.end(), [this](const TRow* a, const TRow* b) {
        return strcasecmp(Key(*a), Key(*b)) < 0;
    });
}

std::vector<TRow*>::const_iterator TKeyIndex::Position(const TRow& row) const {
    const char* key = Key(row);
    return std::partition_point(rows_.begin(), rows_.end(), [&](const TRow* r) {
        const int c = strcasecmp(Key(*r), key);
        return c < 0 || (c == 0 && r->Seq < row.Seq);
    });
}

void TKeyIndex::Insert(TRow& row) {
    rows_.insert(Position(row), &row);
}

void TKeyIndex::Remove(const TRow& row) {
    const auto at = Position(row);
    if (at != rows_.end() && *at == &row)
        rows_.erase(at);
}

std::span<TRow* const> TKeyIndex::Range(std::string_view value, bool prefix) const {
    const std::string wanted(value);
    const auto compare = [&](const TRow* r) {
        return prefix ? strncasecmp(Key(*r), wanted.c_str(), wanted.size())
                      : strcasecmp(Key(*r), wanted.c_str());
    };
    const auto low = std::partition_point(rows_.begin(), rows_.end(),
                                          [&](const TRow* r) { return compare(r) < 0; });
    const auto high =
        std::partition_point(low, rows_.end(), [&](const TRow* r) { return compare(r) <= 0; });
    return {low, high};
}

} // namespace tarvo
