#include "scoring/WorkedWindows.h"

#include "scoring/NrauScoring.h"
#include "scoring/RowValues.h"
#include "scoring/WorkedStations.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <unordered_map>

namespace tarvo {

namespace {

// The band columns of a contest's lists. Empty Bands: the multiplier and worked-countries
// lists are closed; WsColumns, when set, replaces the bands in the worked-stations list.
struct TContestColumns {
    ContestKindCode Kind;
    bool TLogg::*NacBand;
    std::string_view Bands;
    std::string_view WsColumns;
};

constexpr std::array<TContestColumns, 10> ContestColumns{{
    {ckMT, nullptr, "80 40", ""},
    {ckNRAU, nullptr, "80 40", ""},
    {ckSLTest, nullptr, "80 40", ""},
    {ckSAC, nullptr, "80 40 20 15 10", ""},
    {ckJultest, nullptr, "", "P1_40 P1_80 P2_40 P2_80"},
    {ckNAC, &TLogg::IsNac28, "10", ""},
    {ckNAC, &TLogg::IsNac50, "6", ""},
    {ckNAC, &TLogg::IsNac144, "2", ""},
    {ckNAC, &TLogg::IsNac432, "07", ""},
    {ckNAC, &TLogg::IsNac1296, "02", ""},
}};

const TContestColumns* ColumnsOf(ContestKindCode kind, bool TLogg::*nacBand) {
    for (const TContestColumns& c : ContestColumns)
        if (c.Kind == kind && c.NacBand == nacBand)
            return &c;
    return nullptr;
}

const TContestColumns* ColumnsOf(ContestKindCode kind, const TLogg& logg) {
    if (kind != ckNAC)
        return ColumnsOf(kind, nullptr);
    for (const TContestColumns& c : ContestColumns)
        if (c.Kind == ckNAC && logg.*c.NacBand)
            return &c;
    return nullptr;
}

std::optional<TGridColumns> Grid(const TContestColumns* c, std::initializer_list<const char*> lead,
                                 bool worked) {
    if (c == nullptr)
        return std::nullopt;
    const std::string_view shown = worked && !c->WsColumns.empty() ? c->WsColumns : c->Bands;
    if (shown.empty())
        return TGridColumns{true, {}};
    TGridColumns g;
    g.Fields.assign(lead.begin(), lead.end());
    for (std::size_t from = 0; from < shown.size();) {
        const std::size_t space = std::min(shown.find(' ', from), shown.size());
        g.Fields.emplace_back(shown.substr(from, space - from));
        from = space + 1;
    }
    return g;
}

// The multiplier's key: the log's MU without its leading band code.
std::string MultKey(std::string_view mu) {
    std::size_t drop = 0;
    while (drop < 3 && drop < mu.size() &&
           (std::isdigit(static_cast<unsigned char>(mu[drop])) != 0 || mu[drop] == ' '))
        ++drop;
    return std::string(mu.substr(drop));
}

} // namespace

std::optional<TGridColumns> SetMultGridCols(ContestKindCode kind, const TLogg& logg) {
    return Grid(ColumnsOf(kind, logg), {"Grid"}, false);
}

std::optional<TGridColumns> SetWsGridCols(ContestKindCode kind, const TLogg& logg) {
    return Grid(ColumnsOf(kind, logg), {"Call"}, true);
}

std::optional<TGridColumns> SetDxccGridCols(ContestKindCode kind, const TLogg& logg) {
    return Grid(ColumnsOf(kind, logg), {"Prefix", "Country"}, false);
}

std::optional<TGridColumns> MultGridColsOnActivate(ContestKindCode kind, const TLogg& logg) {
    if (kind != ckNAC)
        return SetMultGridCols(kind, logg);
    const std::string& name = logg.ContestName;
    bool TLogg::*band = nullptr;
    if (Contains(name, "NAC28"))
        band = &TLogg::IsNac28;
    else if (name == "NAC50MHz")
        band = &TLogg::IsNac50;
    else if (name == "NAC144MHz")
        band = &TLogg::IsNac144;
    else if (name == "NAC432")
        band = &TLogg::IsNac432;
    else if (name == "NAC1296MHz")
        band = &TLogg::IsNac1296;
    if (band == nullptr)
        return std::nullopt;
    return Grid(ColumnsOf(ckNAC, band), {"Grid"}, false);
}

int ShowContinent(TDataSet& tblWkdDxcc, int item) {
    if (item >= 0 && item < AllContinents)
        tblWkdDxcc.SetFilter({{"Continent", std::string(Continents[item])}});
    else
        tblWkdDxcc.SetFilter({});
    return tblWkdDxcc.RecordCount();
}

TWorkedWindows::TWorkedWindows(TDM1& dm, const TLogg& logg, const ContestKindCode& kind,
                               UnikaView& multFooter, UnikaView& wsFooter, WkdMemoView& memos)
    : dm_(dm), logg_(logg), kind_(kind), multFooter_(multFooter), wsFooter_(wsFooter),
      memos_(memos) {}

void TWorkedWindows::RefreshMultList() {
    if (kind_ == ckNRAU) {
        if (nrau_ != nullptr)
            if (const std::optional<std::string> footer = nrau_->RefreshMultWindow())
                multFooter_.setUnika(*footer);
        return;
    }
    if (kind_ == ckJultest || kind_ == ckSAC)
        return;
    const TMemView& rows = dm_.tblShadow;
    if (!logg_.LogOpen || !dm_.Logg.Active() || rows.RecordCount() == 0)
        return;
    TMemTable& MU = dm_.MU;
    const auto field = [&rows](std::string_view name) {
        return static_cast<std::size_t>(rows.FieldIndex(name));
    };
    const std::size_t call = field("Call"), band = field("Band"), grid = field("Grid"),
                      mu = field("Mu"), mul = field("Mul");
    const int gridField = MU.FieldIndex("Grid");
    if (squares_ != nullptr && (kind_ == ckMT || kind_ == ckNAC))
        squares_->ClearSquares();
    std::map<std::string, std::size_t> found; // Grid → its row, in insertion order
    std::vector<std::unique_ptr<TRow>> built;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const std::vector<TValue>& v = rows.RowAt(r)->Values;
        const auto* mults = std::get_if<std::int32_t>(&v[mul]);
        if (mults == nullptr || *mults != 1)
            continue;
        const int column = MU.FieldIndex(Trim(TextOf(v[band])));
        if (column < 0)
            continue;
        // Found by the key; a new row takes the log row's own GRID.
        const auto at = found.find(MultKey(TextOf(v[mu])));
        const std::size_t target = at != found.end() ? at->second : built.size();
        if (at == found.end()) {
            built.push_back(std::make_unique<TRow>());
            built.back()->Values.resize(MU.FieldDefs().size());
            built.back()->Values[static_cast<std::size_t>(gridField)] = v[grid];
            found.try_emplace(TextOf(v[grid]), target);
        }
        TValue& cell = built[target]->Values[static_cast<std::size_t>(column)];
        if (!TextOf(cell).empty())
            continue;
        cell = v[call];
        if (squares_ != nullptr)
            squares_->SokMultis(TextOf(v[grid]), TextOf(v[band]));
    }
    dm_.Logg.CheckBrowseMode();
    MU.Load(MU.FieldDefs(), MU.IndexDefs(), std::move(built));
    MU.SetIndexFieldNames("Grid");
    multFooter_.setUnika(UnikaText(MU.RecordCount()));
}

void TWorkedWindows::Stns2WS() {
    const TMemView& rows = dm_.tblShadow;
    TMemTable& ws = dm_.tblWS;
    const auto field = [&rows](std::string_view name) {
        return static_cast<std::size_t>(rows.FieldIndex(name));
    };
    const std::size_t call = field("Call"), band = field("Band"), date = field("Date");
    const std::vector<TFieldDef> fields = ws.FieldDefs();
    std::unordered_map<std::string, std::size_t> index;
    std::vector<std::unique_ptr<TRow>> built;
    // Column positions and the day of a date are looked up once, not once a row.
    std::map<std::string, int, std::less<>> columns;
    const auto mark = [&ws, &columns](TRow& row, const std::string& column) {
        auto at = columns.find(column);
        if (at == columns.end())
            at = columns.emplace(column, ws.FieldIndex(column)).first;
        if (at->second >= 0)
            row.Values[static_cast<std::size_t>(at->second)] = std::string("X");
    };
    TValue lastDate;
    std::string day;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const std::vector<TValue>& v = rows.RowAt(r)->Values;
        const std::string callText = Trim(TextOf(v[call]));
        const std::string bandText = Trim(TextOf(v[band]));
        if (bandText.empty())
            break;
        if (v[date] != lastDate) {
            lastDate = v[date];
            const std::string dateText = ValueText(lastDate, TFieldType::Date);
            day = dateText.size() >= 10 ? dateText.substr(8, 2) : std::string();
        }
        const auto [at, added] = index.try_emplace(callText, built.size());
        if (added) {
            built.push_back(std::make_unique<TRow>());
            built.back()->Values.resize(fields.size());
            built.back()->Values[0] = callText;
        }
        TRow& row = *built[at->second];
        mark(row, bandText);
        if ((day == "25" || day == "26") && (bandText == "80" || bandText == "40"))
            mark(row, (day == "25" ? "P1_" : "P2_") + bandText);
    }
    ws.Load(fields, ws.IndexDefs(), std::move(built));
    dm_.Logg.CheckBrowseMode();
    SHowUnikaCalls();
}

void TWorkedWindows::AddWorkedStation(std::string_view call, std::string_view band,
                                      std::string_view date) {
    TMemTable& ws = dm_.tblWS;
    const std::string callText = Trim(call);
    const std::string bandText = Trim(band);
    if (bandText.empty())
        return;
    const std::string day = date.size() >= 10 ? std::string(date.substr(8, 2)) : std::string();
    std::vector<std::string> columns{bandText};
    if ((day == "25" || day == "26") && (bandText == "80" || bandText == "40"))
        columns.push_back((day == "25" ? "P1_" : "P2_") + bandText);
    ws.CheckBrowseMode();
    // The call index finds the station's row; its place among the rows is then a
    // pointer search, not a comparison of every call.
    const auto same = ws.KeyRange(0, callText, false);
    const auto found = std::find_if(
        same.begin(), same.end(), [&](const TRow* r) { return TextRef(r->Values[0]) == callText; });
    if (found != same.end()) {
        const auto rows = ws.Rows();
        ws.MoveTo(static_cast<int>(std::find(rows.begin(), rows.end(), *found) - rows.begin()));
        ws.Edit();
    } else {
        ws.Append();
        ws.SetText("Call", callText);
    }
    for (const std::string& column : columns)
        if (ws.FieldIndex(column) >= 0)
            ws.SetText(column, "X");
    ws.Post();
    SHowUnikaCalls();
}

void TWorkedWindows::ClearWkdMemos() {
    memos_.clearMemo(WkdMemo::WkdMemo40);
    memos_.clearMemo(WkdMemo::WkdMemo80);
}

void TWorkedWindows::UpdateWkdMemo() {
    const TMemTable& ws = dm_.tblWS;
    if (ws.RecordCount() == 0)
        return;
    const bool jultest = kind_ == ckJultest;
    if (!jultest && kind_ != ckMT && kind_ != ckNRAU)
        return;
    const auto calls = [&ws](std::string_view column) {
        const int f = ws.FieldIndex(column);
        std::string text;
        if (f < 0)
            return text;
        for (const TRow* row : ws.Rows())
            if (TextRef(row->Values[static_cast<std::size_t>(f)]) == "X")
                text.append(TextRef(row->Values[0])).append("  ");
        return text;
    };
    memos_.clearMemo(WkdMemo::WkdMemo40);
    memos_.clearMemo(WkdMemo::WkdMemo80);
    if (!jultest) {
        memos_.addMemoLine(WkdMemo::WkdMemo40, calls("40"));
        memos_.addMemoLine(WkdMemo::WkdMemo80, calls("80"));
        return;
    }
    if (logg_.JtPeriod1) {
        memos_.addMemoLine(WkdMemo::WkdMemo40, calls("P1_40"));
        memos_.addMemoLine(WkdMemo::WkdMemo80, calls("P1_80"));
    }
    if (logg_.JtPeriod2) {
        memos_.addMemoLine(WkdMemo::WkdMemo40, calls("P2_40"));
        memos_.addMemoLine(WkdMemo::WkdMemo80, calls("P2_80"));
    }
}

void TWorkedWindows::ClearWorkedStations() {
    EmptyTable(dm_.tblWS);
    SHowUnikaCalls();
}

void TWorkedWindows::ShowUnika() {
    multFooter_.setUnika(UnikaText(dm_.MU.RecordCount()));
}

void TWorkedWindows::SHowUnikaCalls() {
    wsFooter_.setUnika(UnikaText(dm_.tblWS.RecordCount()));
}

} // namespace tarvo
