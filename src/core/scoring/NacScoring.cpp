/*
 * Scores the NAC: each QSO row gets its distance points, square multiplier and duplicate and
 * country marks, either one QSO at a time from the entry line (NewQsoValues) or for the whole log
 * at once (ReCalcAllNAC). Squares are registered through the shared MT scoring, countries in
 * tblWkdDxcc, and worked stations in a TWorkedList stored into tblWS. CalcNac then sums the rows
 * into the session's TNacPts. When the counts are unchanged since the last count, it adds only a
 * newly appended row. DrawNacPts shows the counts on the panel with 500 bonus points a square.
 */
#include "scoring/NacScoring.h"

#include "geo/Locator.h"
#include "scoring/RowValues.h"
#include "scoring/SacScoring.h"
#include "scoring/WorkedStations.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace tarvo {

namespace {

// Only DrawNacPts uses it, multiplying it by the number of squares: 12 squares give 6000 bonus
// points.
constexpr int SquareBonus = 500;
// This is stored as the received message of a row whose locator is missing, invalid or unsure, so
// the log shows that the row scored nothing.
constexpr std::string_view NoLocator = "------";
// A longer list would not fit on the screen.
constexpr std::size_t MaxListedRows = 30;

// The distance rounded up; a QSO in the own sub-square still gives a point.
int DistancePoints(double qrb) {
    return std::max(1, WholeKm(qrb));
}

// Half to even, as everywhere in the program.
int Bearing(double qtf) {
    // std::nearbyint follows the current rounding mode, which is round-to-nearest-even by default:
    // 44.5 gives 44 and 45.5 gives 46.
    return static_cast<int>(std::nearbyint(qtf));
}

// A linear scan by ADIF number; it returns -1 when the country has no row yet.
int FindCountry(const TMemTable& countries, int adifNr) {
    const int f = countries.FieldIndex("AdifNr");
    for (int r = 0; r < countries.RecordCount(); ++r)
        if (IntOf(countries.RowAt(r)->Values[static_cast<std::size_t>(f)]) == adifNr)
            return r;
    return -1;
}

// The first QSO with a country appends its row with only this band marked "X". A later QSO is new
// only while that band's column is blank. The table's cursor is left on the country's row.
bool MarkCountry(TMemTable& countries, int adifNr, const TDxc& country, std::string_view band) {
    const int found = FindCountry(countries, adifNr);
    if (found < 0) {
        countries.Append();
        countries.SetValue("AdifNr", std::int32_t{adifNr});
        countries.SetText("Country", country.DxName);
        countries.SetText("Prefix", country.DxPrefix);
        countries.SetText("Continent", country.DxContinent);
        countries.SetText(band, "X");
        countries.Post();
        return true;
    }
    countries.MoveTo(found);
    // A non-blank mark means the country has already been counted on this band.
    if (!Trim(countries.Text(band)).empty())
        return false;
    countries.Edit();
    countries.SetText(band, "X");
    countries.Post();
    return true;
}

// The section letter belongs to the contest commands.
void ZeroCounts(TNacPts& n) {
    // The section is copied out first because TNacPts{} would blank it with everything else.
    const std::string section = n.NacSect;
    n = TNacPts{};
    n.NacSect = section;
}

// If no row is the given one, the cursor stays where it is.
void MoveToRow(TDataSet& table, const TRow* row) {
    for (int r = 0; r < table.RecordCount(); ++r)
        if (table.RowAt(r) == row)
            table.MoveTo(r);
}

std::string NoLocatorText(const std::vector<std::string>& rows) {
    std::string text = "Dessa QSO saknar giltig lokator och ger 0 poäng:\r\n";
    // With 35 rows the text holds the heading, 30 listed rows and "... och 5 till".
    for (std::size_t i = 0; i < rows.size() && i < MaxListedRows; ++i)
        text += "\r\n" + rows[i];
    if (rows.size() > MaxListedRows)
        text += "\r\n... och " + std::to_string(rows.size() - MaxListedRows) + " till";
    return text;
}

// The log fields a recalculation reads and writes.
struct LogFields {
    // Each column's index is looked up once, so the row loops can index Values directly instead of
    // going by name.
    explicit LogFields(const TDataSet& log)
        : Call(At(log, "Call")), Band(At(log, "Band")), MsgRe(At(log, "MsgRe")), Po(At(log, "Po")),
          Mul(At(log, "Mul")), Grid(At(log, "Grid")), Mu(At(log, "Mu")), Qrb(At(log, "QRB")),
          Qtf(At(log, "QTF")), DxNr(At(log, "DxNr")), NDx(At(log, "NDx")) {}

    static std::size_t At(const TDataSet& log, std::string_view name) {
        return static_cast<std::size_t>(log.FieldIndex(name));
    }

    std::size_t Call, Band, MsgRe, Po, Mul, Grid, Mu, Qrb, Qtf, DxNr, NDx;
};

// One row into the counts and its dot on the map.
void CountRow(TNacPts& n, NacMapView& map, const LogFields& f, const TRow& row) {
    const std::vector<TValue>& v = row.Values;
    // Po holds the distance points, so the ODX is the row with the most points.
    const int points = IntOf(v[f.Po]);
    if (IntOf(v[f.Mul]) == 1)
        ++n.NacSquares;
    // On equal distances the earlier QSO stays the ODX.
    if (points > n.OdxDist) {
        n.OdxCall = TextOf(v[f.Call]);
        n.OdxLoc = TextOf(v[f.MsgRe]);
        n.OdxDist = points;
        n.OdxQtf = IntOf(v[f.Qtf]);
    }
    ++n.NacQsos;
    n.NacPoints += points;
    // Every counted row places a dot, including duplicates and rows without a locator, using
    // whatever MsgRe holds (possibly "------").
    map.setDxDot(TextRef(v[f.MsgRe]));
    const std::string& mark = TextRef(v[f.NDx]);
    if (mark == "*")
        ++n.NewDxccs;
    else if (mark == "D")
        ++n.NacDupes;
}

} // namespace

bool IsNewDxcc(TMemTable& tblWkdDxcc, ContestKindCode kind, const TDxc& country,
               std::string_view band) {
    const std::optional<int> number = ParseInteger(country.DxccNr);
    // A number that does not parse, the number "999" or, in SAC, a Scandinavian country returns
    // before the table is opened or touched, so nothing is registered.
    if (!number || country.DxccNr == "999" || (kind == ckSAC && IsScandinavian(country.DxccNr)))
        return false;
    if (!tblWkdDxcc.Active())
        tblWkdDxcc.Open();
    // The current row is remembered by pointer because MarkCountry moves the cursor; MoveToRow
    // puts it back.
    const TRow* current = tblWkdDxcc.RowAt(tblWkdDxcc.RecNo());
    const bool isNew = MarkCountry(tblWkdDxcc, *number, country, Trim(band));
    MoveToRow(tblWkdDxcc, current);
    return isNew;
}

TNacScoring::TNacScoring(TDM1& dm, const TNacInputs& in, TMtScoring& mt, NacPanelView& panel,
                         NacMapView& map, Dialogs& dialogs)
    : dm_(dm), s_(in), mt_(mt), panel_(panel), map_(map), dialogs_(dialogs) {}

bool TNacScoring::IsNewGrid(std::string_view square) const {
    // An empty square or one containing "?" is never new, so an unsure QSO cannot claim a square.
    if (square.empty() || Contains(square, "?"))
        return false;
    const TMemTable& log = dm_.Logg;
    const std::size_t grid = LogFields::At(log, "Grid");
    const std::size_t mark = LogFields::At(log, "NDx");
    // A duplicate ("D") claimed no square.
    for (const TRow* row : log.KeyRange(static_cast<int>(grid), square, false))
        if (TextOf(row->Values[grid]) == square && TextOf(row->Values[mark]) != "D")
            return false;
    return true;
}

std::string TNacScoring::CountryMark(std::string_view band) {
    // IsNewDxcc runs before any mark is chosen, so a country is registered on the band even for a
    // row whose mark later becomes "D".
    const bool isNew = IsNewDxcc(dm_.tblWkdDxcc, s_.Kind, s_.Dxc, band);
    if (s_.Dxc.DxccNr == "999")
        return "?";
    return isNew ? "*" : "";
}

TNacQsoValues TNacScoring::NewQsoValues(std::string_view received) {
    TLogg& L = s_.Logg;
    const std::string message = Trim(received);
    const bool unsure = Contains(message, "?");
    // CurGrid is the first four characters of the message, or "" for a bare "?". An unsure message
    // keeps its "?", which makes IsNewGrid reject it.
    L.CurGrid = message != "?" ? Trim(Utf8Left(message, 4)) : "";
    // A repeat of a QSO that scored zero points is not a duplicate, so it can still score.
    L.IsDupe = L.IsDupe && !L.PrevQsoZeroPoints;
    L.NewMult = !L.IsDupe && mt_.IsNewMult(L.CurGrid, L.Band, L.CurCall);

    TNacQsoValues v;
    // This runs before the caller appends the row, so the square counts as new when no earlier
    // non-duplicate row has it.
    const bool newSquare = IsNewGrid(L.CurGrid);
    v.Mu = newSquare ? L.CurGrid : "";
    v.Mul = newSquare ? 1 : 0;
    v.NDx = CountryMark(L.Band);
    v.DxNr = ParseInteger(s_.Dxc.DxccNr).value_or(0);
    v.Grid = IsValidLocator(message) ? Utf8Left(message, 4) : "";
    if (unsure)
        ClearQrbQtf(s_.Locator);
    v.Qrb = StoredQrb(s_.Locator.Qrb);
    v.Qtf = Bearing(s_.Locator.Qtf);
    v.Po = L.IsDupe ? 0 : DistancePoints(s_.Locator.Qrb);
    // A missing or unsure locator overrides everything above: no points and no square, and MsgRe
    // becomes "------". The country mark stays.
    if (v.Grid.empty() || unsure) {
        v.MsgRe = NoLocator;
        v.Mu.clear();
        v.Mul = 0;
        v.Po = 0;
    } else {
        v.MsgRe = message;
    }
    // A duplicate keeps its MsgRe and distance fields but loses its square and is marked "D"; its
    // Po is already 0.
    if (L.IsDupe) {
        v.NDx = "D";
        v.Mu.clear();
        v.Mul = 0;
    }
    return v;
}

void TNacScoring::CalcNac() {
    TNacPts& n = s_.NacPts;
    const TMemTable& log = dm_.Logg;
    const TRow* appended = log.AppendedSince(counted_);
    const LogFields f(log);
    // The row is added alone only when exactly that row is new and the counts are still those of
    // the last count. Otherwise every row of tblShadow is counted from zero.
    if (appended != nullptr && n == countedPts_) {
        CountRow(n, map_, f, *appended);
    } else {
        ZeroCounts(n);
        for (const TRow* row : dm_.tblShadow.Rows())
            CountRow(n, map_, f, *row);
    }
    // Remembering the version and the counts lets the next call tell whether only one row was
    // added.
    counted_ = log.Version();
    countedPts_ = n;
    DrawNacPts();
}

void TNacScoring::Show(NacLabel label, std::string_view text) {
    panel_.setNacText(label, text);
}

void TNacScoring::DrawNacPts() {
    const TNacPts& n = s_.NacPts;
    // For example, 12 squares and 3456 distance points show a bonus of 6000 and a score of 9456.
    const int bonus = n.NacSquares * SquareBonus;
    Show(NacLabel::nQso, std::to_string(n.NacQsos));
    Show(NacLabel::Sq, std::to_string(n.NacSquares));
    Show(NacLabel::qPts, std::to_string(n.NacPoints));
    Show(NacLabel::pBonus, std::to_string(bonus));
    Show(NacLabel::tScore, std::to_string(bonus + n.NacPoints));
    Show(NacLabel::lblODXd, std::to_string(n.OdxDist));
    Show(NacLabel::lblODXC, n.OdxCall);
    Show(NacLabel::lblODxL, n.OdxLoc);
    Show(NacLabel::lblODXb, std::to_string(n.OdxQtf));
    Show(NacLabel::lblCDXCs, std::to_string(n.NewDxccs));
}

void TNacScoring::ClrNacPts() {
    // The counts now differ from countedPts_ (unless they were already zero), so the next CalcNac
    // recounts the whole log.
    ZeroCounts(s_.NacPts);
    DrawNacPts();
}

void TNacScoring::ReCalcAllNAC() {
    // The multipliers are registered one by one; their grids are redrawn once.
    const TBatchedChanges batch(dm_.MU);
    // Both tables start empty; the squares are registered again by mt_.IsNewMult as the rows are
    // walked.
    EmptyTable(dm_.MU);
    EmptyTable(dm_.tblWkdDxcc);
    TWorkedList worked;
    std::vector<std::string> withoutLocator;
    const std::string own = Trim(s_.Station.edLocator);
    TMemTable& log = dm_.Logg;
    worked.Reserve(log.RowCount());
    const LogFields f(log);
    int number = 0;
    // Rows are walked in log order, so the first scoring QSO with a call on a band wins and later
    // ones become duplicates.
    log.UpdateRows([&](TRow& row) {
        std::vector<TValue>& v = row.Values;
        // The 1-based row number is used only in the warning list.
        ++number;
        const std::string message = AsciiUpper(TextOf(v[f.MsgRe]));
        const std::string call = AsciiUpper(TextOf(v[f.Call]));
        const std::string band = Trim(TextOf(v[f.Band]));
        const bool valid = IsValidLocator(message);
        if (!valid)
            withoutLocator.push_back(
                Trim("Rad " + std::to_string(number) + ": " + call + " " + message));

        // This overwrites the session's country record; after the loop it holds the last row's
        // country.
        TCallParser::ClearCountry(s_.Dxc);
        s_.CallParser.LookupCountry(s_.Dxc, call);
        // A local record: the entry line keeps the distance it showed.
        TLocator distance;
        if (valid)
            CalcQrbQtf(distance, own, message);
        // A row without a locator scored nothing, so it does not make the next QSO with
        // the call a duplicate; it is one itself after a QSO that scored.
        const bool dupe = valid ? worked.IsQsoB4(call, band) : worked.IsWorked(call, band);
        const std::string square = valid ? Utf8Left(message, 4) : "";

        v[f.DxNr] = std::int32_t{ParseInteger(s_.Dxc.DxccNr).value_or(0)};
        v[f.MsgRe] = TextValue(message);
        v[f.Call] = TextValue(call);
        v[f.Qrb] = StoredQrb(distance.Qrb);
        v[f.Qtf] = std::int32_t{Bearing(distance.Qtf)};
        // Only a valid, non-duplicate row scores distance points.
        v[f.Po] = std::int32_t{valid && !dupe ? DistancePoints(distance.Qrb) : 0};
        v[f.Grid] = TextValue(square);
        const bool newSquare = valid && !dupe && mt_.IsNewMult(square, band, call);
        v[f.Mu] = TextValue(newSquare && !dupe ? square : "");
        v[f.Mul] = std::int32_t{newSquare && !dupe ? 1 : 0};
        const std::string mark = CountryMark(band);
        // Every row registers its country, duplicates included, but a duplicate shows "D" instead
        // of its country mark.
        v[f.NDx] = TextValue(dupe ? "D" : mark);
    });
    worked.StoreIn(dm_.tblWS);
    // All rows without a valid locator are reported together in one warning after the loop.
    if (!withoutLocator.empty())
        dialogs_.message(NoLocatorText(withoutLocator), DlgKind::Warning, DlgButtons::Ok,
                         "Ogiltig Lokator!");
    CalcNac();
}

} // namespace tarvo
