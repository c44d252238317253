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

bool TWorkedList::TWorkedRow::Has(std::string_view column) const {
    return std::ranges::find(Columns, column) != Columns.end();
}

void TWorkedList::Reserve(std::size_t stations) {
    index_.reserve(stations);
    rows_.reserve(stations);
}

bool TWorkedList::IsQsoB4(const std::string& call, const std::string& column) {
    if (column.empty())
        return true;
    auto [at, added] = index_.try_emplace(AsciiUpper(call), rows_.size());
    if (added)
        rows_.push_back({call, {}});
    TWorkedRow& row = rows_[at->second];
    if (row.Has(column))
        return true;
    row.Columns.push_back(column);
    return false;
}

bool TWorkedList::IsWorked(const std::string& call, const std::string& column) const {
    const auto at = index_.find(AsciiUpper(call));
    return at != index_.end() && rows_[at->second].Has(column);
}

void TWorkedList::StoreIn(TMemTable& tblWS) const {
    const std::vector<TFieldDef> fields = tblWS.FieldDefs();
    // A station's columns are few: each is looked up among the fields, not every field
    // among them.
    const auto fieldOf = [&fields](std::string_view column) {
        const auto at = std::find_if(fields.begin() + 1, fields.end(),
                                     [column](const TFieldDef& f) { return f.Name == column; });
        return at == fields.end() ? std::size_t{0} : static_cast<std::size_t>(at - fields.begin());
    };
    std::vector<std::unique_ptr<TRow>> rows;
    rows.reserve(rows_.size());
    for (const TWorkedRow& worked : rows_) {
        auto row = std::make_unique<TRow>();
        row->Values.resize(fields.size());
        row->Values[0] = worked.Call;
        for (const std::string& column : worked.Columns)
            if (const std::size_t f = fieldOf(column); f != 0)
                row->Values[f] = std::string("X");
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
