#include "scoring/WorkedStations.h"

#include "text/Text.h"

#include <algorithm>
#include <strings.h>

namespace tarvo {

bool IsQsoB4(TMemTable& tblWS, std::string_view call, std::string_view column) {
    const std::string band = Trim(column);
    if (band.empty())
        return true;
    if (!tblWS.Active())
        tblWS.Open();
    const std::string wanted(call);
    const int callField = tblWS.FieldIndex("Call");
    const int bandField = tblWS.FieldIndex(band);
    if (bandField < 0)
        return true;
    for (int r = 0; r < tblWS.RecordCount(); ++r) {
        const auto* stored =
            std::get_if<std::string>(&tblWS.RowAt(r)->Values[static_cast<std::size_t>(callField)]);
        if (stored == nullptr || strcasecmp(stored->c_str(), wanted.c_str()) != 0)
            continue;
        tblWS.MoveTo(r);
        if (tblWS.Text(band) == "X")
            return true;
        tblWS.Edit();
        tblWS.SetText(bandField, "X");
        tblWS.Post();
        return false;
    }
    tblWS.Append();
    tblWS.SetText(callField, call);
    tblWS.SetText(bandField, "X");
    tblWS.Post();
    return false;
}

bool TWorkedList::TWorkedRow::Has(std::size_t column) const {
    if (column < MarkBits)
        return (Marks >> column & 1U) != 0;
    return std::ranges::find(MoreMarks, column) != MoreMarks.end();
}

void TWorkedList::TWorkedRow::Mark(std::size_t column) {
    if (column < MarkBits)
        Marks |= std::uint64_t{1} << column;
    else
        MoreMarks.push_back(column);
}

std::size_t TWorkedList::ColumnNumber(std::string_view column) const {
    const auto at = std::ranges::find(columns_, column);
    return at == columns_.end() ? std::string::npos
                                : static_cast<std::size_t>(at - columns_.begin());
}

std::size_t TWorkedList::AddColumn(std::string_view column) {
    if (const std::size_t number = ColumnNumber(column); number != std::string::npos)
        return number;
    columns_.emplace_back(column);
    return columns_.size() - 1;
}

void TWorkedList::Reserve(std::size_t stations) {
    index_.reserve(stations);
    rows_.reserve(stations);
}

bool TWorkedList::IsQsoB4(std::string_view call, std::string_view column) {
    if (column.empty())
        return true;
    auto [at, added] = index_.try_emplace(AsciiUpper(call), rows_.size());
    if (added)
        rows_.push_back({std::string(call), 0, {}});
    TWorkedRow& row = rows_[at->second];
    const std::size_t number = AddColumn(column);
    if (row.Has(number))
        return true;
    row.Mark(number);
    return false;
}

bool TWorkedList::IsWorked(std::string_view call, std::string_view column) const {
    const auto at = index_.find(AsciiUpper(call));
    const std::size_t number = ColumnNumber(column);
    return at != index_.end() && number != std::string::npos && rows_[at->second].Has(number);
}

void TWorkedList::StoreIn(TMemTable& tblWS) const {
    const std::vector<TFieldDef> fields = tblWS.FieldDefs();
    // Each column is looked up among the fields once, not for every station.
    const auto fieldOf = [&fields](std::string_view column) {
        const auto at = std::find_if(fields.begin() + 1, fields.end(),
                                     [column](const TFieldDef& f) { return f.Name == column; });
        return at == fields.end() ? std::size_t{0} : static_cast<std::size_t>(at - fields.begin());
    };
    std::vector<std::size_t> columnFields;
    for (const std::string& column : columns_)
        columnFields.push_back(fieldOf(column));
    // The table is shown and listed in the order of its calls: rows made in that order are
    // not sorted again by each cursor on it. Most calls differ within their first eight
    // characters, compared here as one number.
    std::vector<std::pair<std::uint64_t, const TWorkedRow*>> byCall;
    byCall.reserve(rows_.size());
    for (const TWorkedRow& worked : rows_)
        byCall.emplace_back(LeadingBytes(worked.Call), &worked);
    std::ranges::sort(byCall, [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->Call < b.second->Call;
    });
    std::vector<std::unique_ptr<TRow>> rows;
    rows.reserve(rows_.size());
    for (const auto& [leading, at] : byCall) {
        const TWorkedRow& worked = *at;
        auto row = std::make_unique<TRow>();
        row->Values.resize(fields.size());
        row->Values[0] = worked.Call;
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (columnFields[c] != 0 && worked.Has(c))
                row->Values[columnFields[c]] = std::string("X");
        rows.push_back(std::move(row));
    }
    tblWS.Load(fields, tblWS.IndexDefs(), std::move(rows));
}

// The key index of the table finds the rows of the key; the first of them in the cursor's
// order is the one. Comparing every row's text, for every QSO, slowed a recalculation.
int FindMultiplierRow(const TMemTable& MU, std::string_view key) {
    const int grid = MU.FieldIndex("Grid");
    if (grid < 0)
        return -1;
    const auto holdsKey = [&, matches = MU.KeyRange(grid, key, false)](const TRow* row) {
        return std::holds_alternative<std::string>(row->Values[static_cast<std::size_t>(grid)]) &&
               std::ranges::find(matches, row) != matches.end();
    };
    const std::span<TRow* const> rows = MU.Rows();
    const auto found = std::ranges::find_if(rows, holdsKey);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

bool RegisterMultiplier(TMemTable& MU, std::string_view key, std::string_view band,
                        std::string_view call) {
    if (!MU.Active())
        MU.Open();
    const std::string column(band);
    if (const int found = FindMultiplierRow(MU, key); found >= 0) {
        MU.MoveTo(found);
        if (!Trim(MU.Text(column)).empty())
            return false;
        MU.Edit();
        MU.SetText(column, call);
        MU.Post();
        return true;
    }
    MU.Append();
    MU.SetText("Grid", key);
    MU.SetText(column, call);
    MU.Post();
    return true;
}

std::string UnikaText(int rows) {
    return "Unika : " + std::to_string(rows) + " st";
}

void EmptyTable(TMemTable& table) {
    table.CreateTable(table.FieldDefs(), table.IndexDefs());
    table.Open();
}

} // namespace tarvo
