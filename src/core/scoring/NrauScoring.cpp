/*
 * Scores the NRAU: 2 points a QSO with a known district, and each district once per band as a
 * multiplier, counted through the shared MT counters. The districts come from
 * NrauCountryDistricts, flattened once into code, 1-based country row and 0-based position, which
 * also lay out the grid view. SokNrauMultis paints a district's cell yellow for 40 m, aqua for 80
 * m and lime for both. NewQsoValues scores the QSO being entered. ReCalcNRAU rewrites every row,
 * then RefreshMultWindow rebuilds the multiplier table and the cell colours from the rows.
 * ShowNrauRate shows what the next QSO or multiplier is worth.
 */
#include "scoring/NrauScoring.h"

#include "scoring/RowValues.h"
#include "scoring/WorkedStations.h"
#include "text/Text.h"

#include <algorithm>
#include <strings.h>

namespace tarvo {

namespace {

// Row background of each country in the district grid, RGB.
constexpr std::array<std::uint32_t, NrauCountryCount> RowColors{
    0xCFFCCA, 0xFFFFCA, 0xE1F0FF, 0xE8FFF3, 0xE8FFC3, 0xEFF0AA, 0xFFD5EA, 0xBBDDFF};

// Each country's numbers are the DxNr values that ListCountryQsos matches; a country with several
// numbers lists its QSOs under any of them.
constexpr int Estonia[] = {52};
constexpr int Norway[] = {228, 259, 266};
constexpr int Lithuania[] = {146};
constexpr int Finland[] = {5, 167, 224};
constexpr int Denmark[] = {221, 222, 237};
constexpr int Sweden[] = {284};
constexpr int Iceland[] = {242};
constexpr int Latvia[] = {145};

// This is indexed by the same country number that CountryButtonClick receives.
constexpr std::array<std::span<const int>, NrauCountryCount> CountryDxcc{
    Estonia, Norway, Lithuania, Finland, Denmark, Sweden, Iceland, Latvia};

// The width is the largest position plus one, which is the most districts any one country has:
// positions 0 to 19 give 20 columns.
int GridColumns() {
    int columns = 0;
    for (const TNrauDistrict& d : NrauDistricts())
        columns = std::max(columns, d.Position + 1);
    return columns;
}

} // namespace

const std::vector<TNrauDistrict>& NrauDistricts() {
    // The table is built once, on the first call. Rows are counted from 1 in the order of
    // NrauCountryDistricts, and positions from 0 within each country.
    static const std::vector<TNrauDistrict> districts = [] {
        std::vector<TNrauDistrict> all;
        int row = 0;
        for (const NrauCountryCodes& country : NrauCountryDistricts()) {
            ++row;
            int position = 0;
            for (std::string_view code : country.Codes)
                all.push_back({code, row, position++});
        }
        return all;
    }();
    return districts;
}

std::span<const int> NrauCountryDxcc(int country) {
    // at throws std::out_of_range for a country outside 0 to NrauCountryCount - 1.
    return CountryDxcc.at(static_cast<std::size_t>(country));
}

bool IsNewNrauMult(TMemTable& MU, std::string_view district, std::string_view band,
                   std::string_view call) {
    // Empty or unsure codes return before registration, so MU never holds them.
    if (district.empty() || Contains(district, "?"))
        return false;
    return RegisterMultiplier(MU, district, band, call);
}

TNrauScoring::TNrauScoring(TDM1& dm, const TNrauInputs& in, TMtScoring& mt, NrauGridView& grid,
                           NrauRateView& rate, NrauCountryListView& countries)
    : dm_(dm), s_(in), mt_(mt), grid_(grid), rate_(rate), countries_(countries) {}

void TNrauScoring::DrawNRAUMultList() {
    // The grid has one row per country; cells past a country's last district stay empty.
    grid_.resetGrid(GridColumns(), NrauCountryCount);
    for (const TNrauDistrict& d : NrauDistricts())
        grid_.setCellText(d.Position, d.Row - 1, d.Code);
    for (int row = 0; row < NrauCountryCount; ++row)
        grid_.setRowColor(row, RowColors[static_cast<std::size_t>(row)]);
}

bool TNrauScoring::SokNrauMultis(std::string_view district, std::string_view band) {
    const std::vector<TNrauDistrict>& table = NrauDistricts();
    const auto entry =
        std::find_if(table.rbegin(), table.rend(),
                     [district](const TNrauDistrict& d) { return d.Code == district; });
    if (entry == table.rend())
        return false;
    const int column = entry->Position;
    const int row = entry->Row - 1;
    // The cell colour is the only record here of which bands the district has been worked on.
    const std::optional<std::uint32_t> c = grid_.cellColor(column, row);
    if (c == NrauLime)
        return false;
    // A cell already painted for this band is left as it is and false is returned.
    if ((c == NrauYellow && band == "40") || (c == NrauAqua && band == "80"))
        return false;
    // A yellow (40 m) cell worked on 80 turns lime; an unpainted cell worked on 40 turns yellow.
    const bool both = (band == "40" && c == NrauAqua) || (band == "80" && c == NrauYellow);
    grid_.setCellColor(column, row, both ? NrauLime : band == "40" ? NrauYellow : NrauAqua);
    return true;
}

TNrauQsoValues TNrauScoring::NewQsoValues(std::string_view received) {
    TLogg& L = s_.Logg;
    TNrauQsoValues v;
    // A repeat of a QSO that scored zero points is treated as new.
    L.IsDupe = L.IsDupe && !L.PrevQsoZeroPoints;
    // A duplicate claims no district: the recalculation gives it none either.
    L.NewMult = !L.IsDupe && IsNewNrauMult(dm_.MU, received, L.Band, L.CurCall);
    // Mu is the band text followed by the received code.
    v.Mu = L.NewMult ? L.Band + std::string(received) : "";
    if (!L.IsDupe)
        SokNrauMultis(received, L.Band);
    v.Mul = L.NewMult ? 1 : 0;
    // A code the table does not know is registered above, but it is no multiplier.
    if (v.Mul == 1 && !IsNrauDistrict(received)) {
        L.NewMult = false;
        v.Mul = 0;
    }
    v.Po = L.IsDupe ? 0 : 2;
    std::string m = Trim(received);
    // An empty, unsure or unknown code is stored with "?" appended and scores neither points nor a
    // multiplier.
    if (m.empty() || Contains(m, "?") || !IsNrauDistrict(m)) {
        m += "?";
        v.Mu.clear();
        v.Mul = 0;
        v.Po = 0;
    }
    if (L.IsDupe) {
        v.Mul = 0;
        v.Mu.clear();
    }
    v.MsgRe = m;
    return v;
}

void TNrauScoring::QsoPosted(std::string_view msgRe) {
    // NewQsoValues already painted this cell for the band, so this repeat changes nothing unless
    // the cell lost its colour in between.
    if (s_.Logg.NewMult)
        SokNrauMultis(msgRe, s_.Logg.Band);
}

void TNrauScoring::CalcPoints() {
    mt_.CalcPoints();
    ShowNrauRate();
}

void TNrauScoring::ShowNrauRate() {
    const TScoreCounters& c = s_.Score;
    const int q = c.Qso40 + c.Qso80;
    const int m = c.Mul40 + c.Mul80;
    const int p = c.Pts40 + c.Pts80;
    // One more plain QSO adds 2 points times the m multipliers.
    const int qsoGives = 2 * m;
    // A QSO that is also a multiplier turns p·m into (p+2)(m+1) = p·m + p + 2m + 2. With p = 100
    // and m = 10 that is 122 against 20, a ratio of 6.1.
    const int multGives = p + 2 + 2 * m;
    rate_.setRateText(NrauRateLabel::lblNNQP, std::to_string(qsoGives));
    rate_.setRateText(NrauRateLabel::lblNNMP, std::to_string(multGives));
    // With no multipliers both ratios would divide by zero, so their labels keep their previous
    // text.
    if (m == 0)
        return;
    // The average number of QSOs per multiplier, shown with one decimal.
    rate_.setRateText(NrauRateLabel::lblNQM, FormatDecimal(static_cast<double>(q) / m, 1));
    rate_.setRateText(NrauRateLabel::lblNNMV,
                      FormatDecimal(static_cast<double>(multGives) / qsoGives, 1));
}

std::optional<std::string> TNrauScoring::ReCalcNRAU() {
    // Other contests get no footer, and the log is left untouched.
    if (s_.Kind != ckNRAU)
        return std::nullopt;
    // The multipliers are registered one by one; their grids are redrawn once.
    const TBatchedChanges batch(dm_.MU);
    EmptyTable(dm_.MU);
    TWorkedList worked;
    TMemTable& log = dm_.Logg;
    worked.Reserve(log.RowCount());
    const auto field = [&log](std::string_view name) {
        return static_cast<std::size_t>(log.FieldIndex(name));
    };
    const std::size_t call = field("Call"), band = field("Band"), msgRe = field("MsgRe"),
                      grid = field("Grid"), po = field("Po"), mul = field("Mul"), mu = field("Mu");
    log.UpdateRows([&](TRow& row) {
        std::vector<TValue>& v = row.Values;
        const std::string callText = AsciiUpper(TextOf(v[call]));
        const std::string bandText = TextOf(v[band]);
        const std::string d = AsciiUpper(TextOf(v[msgRe]));
        v[call] = TextValue(callText);
        v[msgRe] = TextValue(d);
        v[grid] = TextValue(d);
        // Every row is reset first, so a row that fails the test below stays at 0 points with no
        // multiplier.
        v[po] = std::int32_t{0};
        v[mu] = TValue{};
        v[mul] = std::int32_t{0};
        // An unknown code scores nothing. Rows are walked in log order, so the first QSO with a
        // call on a band is the one that scores.
        if (!IsNrauDistrict(d) || worked.IsQsoB4(callText, TrimView(bandText)))
            return;
        v[po] = std::int32_t{2};
        if (IsNewNrauMult(dm_.MU, d, bandText, callText)) {
            v[mu] = TextValue(bandText + d);
            v[mul] = std::int32_t{1};
        }
    });
    worked.StoreIn(dm_.tblWS);
    // RefreshMultWindow empties MU again and rebuilds it from the Mul values just written,
    // painting the grid cells as it goes.
    std::optional<std::string> footer = RefreshMultWindow();
    CalcPoints();
    return footer;
}

std::optional<std::string> TNrauScoring::RefreshMultWindow() {
    const TMemView& rows = dm_.tblShadow;
    // With the log closed, inactive or empty, MU is left untouched and no footer is returned.
    if (!s_.Logg.LogOpen || !dm_.Logg.Active() || rows.RecordCount() == 0)
        return std::nullopt;
    TMemTable& MU = dm_.MU;
    EmptyTable(MU);
    const auto field = [&rows](std::string_view name) {
        return static_cast<std::size_t>(rows.FieldIndex(name));
    };
    const std::size_t call = field("Call"), band = field("Band"), msgRe = field("MsgRe"),
                      grid = field("Grid"), mul = field("Mul");
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const std::vector<TValue>& v = rows.RowAt(r)->Values;
        // Only multiplier rows count. Each district gets one MU row, and each band column holds
        // the call of the first multiplier row on that band.
        if (ValueText(v[mul], TFieldType::Integer) != "1")
            continue;
        const std::string key = Trim(TextOf(v[msgRe]));
        const std::string bandText = Trim(TextOf(v[band]));
        const int found = FindMultiplierRow(MU, key);
        if (found < 0) {
            MU.Append();
            MU.SetText("Grid", TextOf(v[grid]));
            MU.SetText(bandText, TextOf(v[call]));
            MU.Post();
        } else if (MU.MoveTo(found) && Trim(MU.Text(bandText)).empty()) {
            MU.Edit();
            MU.SetText(bandText, TextOf(v[call]));
            MU.Post();
        }
        SokNrauMultis(key, bandText);
    }
    // The footer is derived from the number of distinct multiplier rows in MU.
    return UnikaText(MU.RecordCount());
}

void TNrauScoring::CountryButtonClick(int country) {
    // Clicking a listed country hides and clears the list and resets every country's flag.
    if (listed_.at(static_cast<std::size_t>(country))) {
        countries_.setListVisible(false);
        countries_.clearList();
        listed_.fill(false);
        countries_.focusCall();
        return;
    }
    ListCountryQsos(country);
}

void TNrauScoring::ListCountryQsos(int country) {
    const std::span<const int> dxcc = NrauCountryDxcc(country);
    // A previously listed country's flag stays set, so clicking either country closes the list.
    countries_.clearList();
    const TMemView& rows = dm_.tblShadow;
    const auto field = [&rows](std::string_view name) {
        return static_cast<std::size_t>(rows.FieldIndex(name));
    };
    const std::size_t call = field("Call"), band = field("Band"), msgRe = field("MsgRe"),
                      dxNr = field("DxNr");
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const std::vector<TValue>& v = rows.RowAt(r)->Values;
        const auto* number = std::get_if<std::int32_t>(&v[dxNr]);
        // Rows whose DxNr is not stored as a 32-bit integer are skipped.
        if (number == nullptr || std::find(dxcc.begin(), dxcc.end(), *number) == dxcc.end())
            continue;
        countries_.addListItem(TextOf(v[call]) + " " + TextOf(v[msgRe]) + " " + TextOf(v[band]));
    }
    countries_.setListVisible(true);
    listed_.at(static_cast<std::size_t>(country)) = true;
    countries_.focusCall();
}

} // namespace tarvo
