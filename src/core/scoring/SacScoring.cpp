/*
 * Scores SAC QSOs and keeps the per-band counters of the SAC panel. ValuesOf takes the country the
 * call parser found and sets the points, the new-country mark and the multiplier, registering the
 * country on the band in tblWkdDxcc, which then decides later multipliers. CountNewQso adds one
 * QSO to s_.Sac, ReCalcSac rebuilds the counters from the stored Po and Mul of every row, and
 * ReCalculateSac first rewrites every row in log order with fresh worked tables. The counters
 * reach the panel only through DrawSacPts.
 */
#include "scoring/SacScoring.h"

#include "geo/Locator.h"
#include "scoring/NacScoring.h"
#include "scoring/QrbButtons.h"
#include "scoring/RowValues.h"
#include "scoring/WorkedStations.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace tarvo {

namespace {

// One row of the panel and of the worked-before fields, in the order of SacBands.
struct SacBandFields {
    std::string_view Column; // the band's column in the worked tables
    SacLabel Q, M, P, D;
    SacWorkedField Station, Country;
};

// Entry b here and counter b in TSacCounters both mean the band at index b of SacBands, as
// SacBandIndex gives it, so the two orders must stay the same.
constexpr std::array<SacBandFields, 5> BandFields{{
    {"80", SacLabel::sQ80, SacLabel::sM80, SacLabel::sP80, SacLabel::lbl80d, SacWorkedField::b_80,
     SacWorkedField::w80},
    {"40", SacLabel::sQ40, SacLabel::sM40, SacLabel::sP40, SacLabel::lbl40d, SacWorkedField::b_40,
     SacWorkedField::w40},
    {"20", SacLabel::sQ20, SacLabel::sM20, SacLabel::sP20, SacLabel::lbl20d, SacWorkedField::b_20,
     SacWorkedField::w20},
    {"15", SacLabel::sQ15, SacLabel::sM15, SacLabel::sP15, SacLabel::lbl15d, SacWorkedField::b_15,
     SacWorkedField::w15},
    {"10", SacLabel::sQ10, SacLabel::sM10, SacLabel::sP10, SacLabel::lbl10d, SacWorkedField::b_10,
     SacWorkedField::w10},
}};

constexpr std::string_view UnknownLocator = "??????";

int Sum(const std::array<int, 5>& counts) {
    return std::accumulate(counts.begin(), counts.end(), 0);
}

void Lookup(TCallParser& parser, TDxc& dxc, std::string_view call) {
    TCallParser::ClearCountry(dxc);
    parser.LookupCountry(dxc, call);
}

// Zero for a dupe, a Scandinavian or unknown ("999") country, or a received text with "?" or no
// valid number; otherwise 3 outside Europe and 2 inside. Example: a first QSO with a German
// station sending "57" scores 2, and with "000" it scores 0.
int SacPoints(bool dupe, const TDxc& dxc, ContestKindCode kind, std::string_view received) {
    if (dupe || IsScandinavian(dxc.DxccNr) || dxc.DxccNr == "999")
        return 0;
    if (Contains(received, "?") || !IsValidSacNumber(kind, received))
        return 0;
    return dxc.DxContinent != "EU" ? 3 : 2;
}

// The row of a table whose field holds the value; case is ignored in text.
int FindRow(const TMemTable& table, std::string_view field, const TValue& wanted) {
    const int f = table.FieldIndex(field);
    if (f < 0)
        return -1;
    for (int r = 0; r < table.RecordCount(); ++r)
        if (CompareValues(table.RowAt(r)->Values[static_cast<std::size_t>(f)], wanted, true) == 0)
            return r;
    return -1;
}

} // namespace

bool IsScandinavian(std::string_view dxccNr) {
    const std::optional<int> number = ParseInteger(dxccNr);
    return number && std::ranges::find(ScandinavianDxcc, *number) != ScandinavianDxcc.end();
}

bool IsValidSacNumber(ContestKindCode kind, std::string_view text) {
    // Any text passes in MT and NAC; every kind other than these and SAC rejects all text.
    if (kind == ckMT || kind == ckNAC)
        return true;
    if (kind != ckSAC)
        return false;
    // "0", "000": a serial of only zeros is the mark of a number not received.
    const std::string number = Trim(text);
    // Only digits and spaces, with at least one digit other than 0: "012" passes, while "000",
    // "12a" and "" fail; empty text fails the second test.
    return number.find_first_not_of("0123456789 ") == std::string::npos &&
           number.find_first_not_of("0 ") != std::string::npos;
}

// The band's position in SacBands; text that is no integer, or a band not in SacBands, gives
// nothing.
std::optional<std::size_t> SacBandIndex(std::string_view band) {
    const std::optional<int> number = ParseInteger(band);
    const auto at = std::ranges::find(SacBands, number.value_or(0));
    if (!number || at == SacBands.end())
        return std::nullopt;
    return static_cast<std::size_t>(at - SacBands.begin());
}

TSacScoring::TSacScoring(TDM1& dm, const TSacInputs& in, const TSacViews& views)
    : dm_(dm), s_(in), v_(views) {}

// Reads s_.Dxc as the last lookup left it, so the call must already have been looked up.
std::string TSacScoring::SacQsoPoints(std::string_view received) {
    return std::to_string(SacPoints(s_.Logg.IsDupe, s_.Dxc, s_.Kind, received));
}

TSacQsoValues TSacScoring::NewQsoValues(std::string_view received) {
    Lookup(s_.CallParser, s_.Dxc, s_.Logg.CurCall);
    return ValuesOf(s_.Logg.IsDupe, received);
}

// The values of one QSO from the country in s_.Dxc, registered on the current band.
TSacQsoValues TSacScoring::ValuesOf(bool dupe, std::string_view received) {
    const TDxc& dxc = s_.Dxc;
    const bool known = dxc.DxccNr != "999";
    TSacQsoValues v;
    // CountryLocator also sets the QRB/QTF buttons and CurGrid; the row's Grid keeps only four
    // characters.
    v.Grid = Utf8Left(CountryLocator(), 4);
    if (!known)
        v.NDx = "?";
    else if (IsNewDxcc(dm_.tblWkdDxcc, s_.Kind, dxc, s_.Logg.Band))
        v.NDx = "*";
    v.DxNr = ParseInteger(dxc.DxccNr).value_or(0);
    v.Po = SacPoints(dupe, dxc, s_.Kind, received);
    // A country worked without a valid number is registered on the band all the same.
    if (v.NDx == "*" && IsValidSacNumber(s_.Kind, received)) {
        v.Mu = s_.Logg.Band + dxc.DxPrefix;
        v.Mul = 1;
    }
    return v;
}

// The locator of the country's position, with distance and bearing to it from the own
// locator; "??????" and no distance for an unknown country.
std::string TSacScoring::CountryLocator() {
    if (s_.Dxc.DxccNr == "999") {
        ClearQrbQtf(s_.Locator);
        return std::string(UnknownLocator);
    }
    // The own locator is the station setting, trimmed; CurGrid gets the first four characters of
    // the country's locator.
    const std::string loc = LatLonToLoc(s_.Dxc.DxLon, s_.Dxc.DxLat);
    SetQRB(s_.Locator, v_.Status, Trim(s_.Station.edLocator), loc);
    s_.Logg.CurGrid = Trim(Utf8Left(loc, 4));
    return loc;
}

// Counters change only for a SAC band, but the panel is redrawn either way. Example: band "40", po
// 0, mul 1 adds one QSO, one multiplier and one zero-point QSO on 40 m.
void TSacScoring::CountNewQso(std::string_view band, int po, int mul) {
    TSacCounters& c = s_.Sac;
    if (const auto b = SacBandIndex(band)) {
        ++c.SacQso[*b];
        c.SacPts[*b] += po;
        c.SacMul[*b] += mul;
        c.SacZero[*b] += po == 0 ? 1 : 0;
        c.SacPtsTotal += po;
    }
    DrawSacPts();
}

void TSacScoring::Show(SacLabel label, int value) {
    v_.Panel.setSacText(label, std::to_string(value));
}

void TSacScoring::DrawSacPts() {
    const TSacCounters& c = s_.Sac;
    for (std::size_t b = 0; b < BandFields.size(); ++b) {
        Show(BandFields[b].M, c.SacMul[b]);
        Show(BandFields[b].Q, c.SacQso[b]);
        Show(BandFields[b].P, c.SacPts[b]);
        Show(BandFields[b].D, c.SacZero[b]);
    }
    const int qsos = Sum(c.SacQso);
    const int m = Sum(c.SacMul);
    const int p = Sum(c.SacPts);
    Show(SacLabel::lblDtot, Sum(c.SacZero));
    Show(SacLabel::sQTot, qsos);
    Show(SacLabel::sMTot, m);
    Show(SacLabel::sPTot, p);
    Show(SacLabel::sScore, m * p);

    // What the next QSO is worth. nearbyint rounds half to even.
    Show(SacLabel::lblEuQSOPts, 2 * m);
    Show(SacLabel::lblDxQsoPts, 3 * m);
    // Example with m = 10 and p = 50: an EU QSO shows 20 and a DX QSO 30, a = 25, newEuMult = 72,
    // newDxMult = 83, b = nearbyint(77.5) = 78, and 78/25 is shown with no decimals. With m = 1, a
    // = nearbyint(2.5) = 2.
    double a = std::nearbyint(5.0 * m / 2);
    // With no multiplier a would be 0; 2.5 keeps b / a finite.
    if (a == 0)
        a = 2.5;
    const int newEuMult = p + 2 * (m + 1);
    const int newDxMult = p + 3 * (m + 1);
    Show(SacLabel::lblNewMultPts, newEuMult);
    Show(SacLabel::NewDxMultPts, newDxMult);
    const double b = std::nearbyint((newEuMult + newDxMult) / 2.0);
    v_.Panel.setSacText(SacLabel::lblEuQvsMul, FormatDecimal(b / a, 0));
    if (qsos > 0 && m > 0)
        v_.Panel.setSacText(SacLabel::lblQsoPerMult,
                            FormatDecimal(static_cast<double>(qsos) / m, 2));
}

// Zeroes every counter, totals included, and shows the zeros.
void TSacScoring::NollaSacPts() {
    s_.Sac = {};
    DrawSacPts();
}

// Counts from the stored Po and Mul of each row, with no lookups or dupe checks; rows on a band
// outside SacBands are skipped. An empty log leaves the counters, the table and the panel as they
// were.
void TSacScoring::ReCalcSac() {
    const TMemTable& log = dm_.Logg;
    if (log.RowCount() == 0)
        return;
    const auto field = [&log](std::string_view name) {
        return static_cast<std::size_t>(log.FieldIndex(name));
    };
    const std::size_t band = field("Band"), po = field("Po"), mul = field("Mul");
    TSacCounters c;
    for (const TRow* row : log.RowsInOrder()) {
        const auto b = SacBandIndex(TextOf(row->Values[band]));
        if (!b)
            continue;
        const int points = IntOf(row->Values[po]);
        ++c.SacQso[*b];
        c.SacMul[*b] += IntOf(row->Values[mul]);
        c.SacPts[*b] += points;
        c.SacZero[*b] += points == 0 ? 1 : 0;
    }
    c.SacPtsTotal = Sum(c.SacPts);
    s_.Sac = c;
    FyllMultisTabell();
    DrawSacPts();
}

// Rebuilds tblWkdDxcc in log order from the rows whose Mul is exactly 1, so it holds only the
// countries counted as multipliers.
void TSacScoring::FyllMultisTabell() {
    const TMemTable& log = dm_.Logg;
    if (log.RowCount() == 0)
        return;
    EmptyTable(dm_.tblWkdDxcc);
    const auto field = [&log](std::string_view name) {
        return static_cast<std::size_t>(log.FieldIndex(name));
    };
    const std::size_t call = field("Call"), band = field("Band"), mul = field("Mul"),
                      dxNr = field("DxNr");
    TDxc dxc;
    for (const TRow* row : log.RowsInOrder()) {
        const std::vector<TValue>& v = row->Values;
        if (IntOf(v[mul]) != 1)
            continue;
        Lookup(s_.CallParser, dxc, TextOf(v[call]));
        dxc.DxccNr = std::to_string(IntOf(v[dxNr])); // the row's country number counts
        IsNewDxcc(dm_.tblWkdDxcc, s_.Kind, dxc, TextOf(v[band]));
    }
}

void TSacScoring::ReCalculateSac() {
    TMemTable& log = dm_.Logg;
    // Unlike ReCalcSac, an empty log gets a message, and nothing is emptied.
    if (log.RowCount() == 0) {
        v_.Dlg.message("Loggfil är tom!", DlgKind::Information, DlgButtons::Ok);
        return;
    }
    // The band is set row by row below, because ValuesOf registers on s_.Logg.Band and builds Mu
    // from it; it is restored after the pass.
    const std::string keptBand = s_.Logg.Band;
    // Emptied so that every country is new again: the first row of a country on a band, in log
    // order, gets the "*".
    EmptyTable(dm_.MU);
    EmptyTable(dm_.tblWkdDxcc);
    dm_.tblWkdDxcc.SetFilter({});
    v_.Lists.showAllContinents();
    v_.Progress.openProgress("Omräkning av loggen...", static_cast<int>(log.RowCount()));

    const auto field = [&log](std::string_view name) {
        return static_cast<std::size_t>(log.FieldIndex(name));
    };
    const std::size_t call = field("Call"), band = field("Band"), numRe = field("NumRe"),
                      po = field("Po"), mul = field("Mul"), mu = field("Mu"), grid = field("Grid"),
                      dxNr = field("DxNr"), nDx = field("NDx");
    // Text is cut to the column's size, and empty text is stored as no value.
    const auto fit = [&log](std::size_t f, const std::string& text) {
        return TextValue(Utf8Left(text, static_cast<std::size_t>(log.FieldDefs()[f].Size)));
    };
    // Dupes come from this fresh list, not from the session's IsDupe; the list replaces tblWS
    // after the pass.
    TWorkedList worked;
    worked.Reserve(log.RowCount());
    int done = 0;
    log.UpdateRows([&](TRow& row) {
        std::vector<TValue>& v = row.Values;
        const std::string callText = TextOf(v[call]);
        s_.Logg.Band = TextOf(v[band]);
        Lookup(s_.CallParser, s_.Dxc, callText);
        const bool dupe = worked.IsQsoB4(callText, Trim(s_.Logg.Band));
        const TSacQsoValues values = ValuesOf(dupe, TextOf(v[numRe]));
        v[dxNr] = std::int32_t{values.DxNr};
        v[grid] = fit(grid, values.Grid);
        v[po] = std::int32_t{values.Po};
        v[nDx] = fit(nDx, values.NDx);
        v[mu] = fit(mu, values.Mu);
        v[mul] = std::int32_t{values.Mul};
        v_.Progress.setProgress(++done);
    });
    worked.StoreIn(dm_.tblWS);

    v_.Progress.closeProgress();
    s_.Logg.Band = keptBand;
    v_.Lists.refreshWorkedLists();
    // Recounts from the rewritten rows and rebuilds tblWkdDxcc from their Mul.
    ReCalcSac();
}

// Shows the looked-up country name, replaced by tblWkdDxcc's Country text when that country number
// is there, and marks "X" for each band on which the country or the call was worked.
void TSacScoring::ShowSacWorked(std::string_view call) {
    TMemTable& countries = dm_.tblWkdDxcc;
    countries.SetFilter({});
    v_.Lists.showAllContinents();
    Lookup(s_.CallParser, s_.Dxc, call);
    SacWorkedView& view = v_.Worked;
    view.setWorkedText(SacWorkedField::wCountry, s_.Dxc.DxName);
    const int country =
        FindRow(countries, "AdifNr", TValue{std::int32_t{ParseInteger(s_.Dxc.DxccNr).value_or(0)}});
    if (country >= 0)
        view.setWorkedText(
            SacWorkedField::wCountry,
            TextOf(countries.RowAt(country)
                       ->Values[static_cast<std::size_t>(countries.FieldIndex("Country"))]));
    const TMemTable& stations = dm_.tblWS;
    const int station = FindRow(stations, "Call", TValue{std::string(call)});
    if (station >= 0)
        view.setWorkedText(
            SacWorkedField::b_Call,
            TextOf(stations.RowAt(station)
                       ->Values[static_cast<std::size_t>(stations.FieldIndex("Call"))]));
    // Only an exact "X" is shown; any other text, or a missing row, clears the field.
    const auto mark = [](const TMemTable& table, int row, std::string_view column) {
        if (row < 0)
            return std::string();
        const int f = table.FieldIndex(column);
        return TextOf(table.RowAt(row)->Values[static_cast<std::size_t>(f)]) == "X"
                   ? std::string("X")
                   : std::string();
    };
    for (const SacBandFields& b : BandFields) {
        view.setWorkedText(b.Country, mark(countries, country, b.Column));
        view.setWorkedText(b.Station, mark(stations, station, b.Column));
    }
}

} // namespace tarvo
