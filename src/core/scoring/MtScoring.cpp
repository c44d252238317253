/*
 * Scores contests worked on 80 and 40 m from the log. NewQsoValues sets the points and multiplier
 * of a new QSO, and RecalculateRows rescores every row and rebuilds the MU table. CalcPoints
 * totals the rows into s_.Score, and DrawPoints or UpdatePoints writes the panel labels.
 * CalcPoints counts only the row from AppendedSince when the counters still equal what the last
 * count left; otherwise it clears them and recounts tblShadow.
 */
#include "scoring/MtScoring.h"

#include "geo/Locator.h"
#include "scoring/MtSquares.h"
#include "scoring/NrauScoring.h"
#include "scoring/RowValues.h"
#include "scoring/WorkedStations.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <cmath>
#include <strings.h>
#include <unordered_set>

namespace tarvo {

namespace {

// The first four characters, trimmed.
std::string Square(std::string_view text) {
    return Trim(Utf8Left(text, 4));
}

} // namespace

TMtScoring::TMtScoring(TDM1& dm, const TMtInputs& in, ScorePanelView& panel)
    : dm_(dm), s_(in), panel_(panel) {}

// NAC and SAC accept any square; other kinds only those in the MT list.
bool TMtScoring::IsMTSquare(std::string_view square) const {
    return s_.Logg.IsNac || s_.Kind == ckSAC || IsInMtSquares(square);
}

// Returns an empty string when the square does not count; otherwise it stores the whole locator in
// CurGrid and returns its first four characters.
std::string TMtScoring::CheckLocGrid(std::string_view locator) {
    const std::string square = Utf8Left(locator, 4);
    if (!IsMTSquare(square))
        return {};
    s_.Logg.CurGrid = std::string(locator);
    return square;
}

// NRAU uses its own rule. Otherwise an empty square or one containing '?' is never new, and the
// station's own square is not new except in NAC.
bool TMtScoring::IsNewMult(std::string_view square, std::string_view band, std::string_view call) {
    if (s_.Kind == ckNRAU)
        return IsNewNrauMult(dm_.MU, square, band, call);
    if (square.empty() || Contains(square, "?"))
        return false;
    if (square == Square(Trim(s_.Station.edLocator)) && !s_.Logg.IsNac)
        return false;
    return RegisterMultiplier(dm_.MU, square, band, call);
}

// The dupe flag is dropped when the previous QSO scored zero. A '?' anywhere in the received text
// clears points and multiplier. For example, band "80" and square "KP20" give Mu "80KP20" and Mul
// 1.
TMtQsoValues TMtScoring::NewQsoValues(std::string_view received) {
    TLogg& L = s_.Logg;
    L.CurGrid = received != "?" ? Square(received) : "";
    L.IsDupe = L.IsDupe && !L.PrevQsoZeroPoints;
    // A duplicate claims no square: the recalculations give it none either.
    L.NewMult = !L.IsDupe && IsNewMult(L.CurGrid, L.Band, L.CurCall);
    TMtQsoValues v;
    v.Mu = L.NewMult ? L.Band + L.CurGrid : "";
    v.Mul = L.NewMult ? 1 : 0;
    v.Po = L.IsDupe ? 0 : 2;
    // Working one's own square keeps Mu but sets Mul to 0.
    if (Utf8Left(Trim(s_.Station.edLocator), 4) == Utf8Left(received, 4))
        v.Mul = 0;
    if (Contains(received, "?")) {
        v.Po = 0;
        v.Mu.clear();
        v.Mul = 0;
    }
    v.MsgRe = Trim(received);
    return v;
}

// MtScore is the product of all multipliers and all points; Mul 3 + 2 and Pts 20 + 10 give 150.
void TMtScoring::CalcPoints() {
    const TMemTable& log = dm_.Logg;
    const TRow* appended = log.AppendedSince(counted_);
    const TCountedFields f{log.FieldIndex("Band"), log.FieldIndex("Po"), log.FieldIndex("Mul")};
    if (appended != nullptr && s_.Score == countedScore_) {
        CountRow(f, *appended);
    } else {
        ClrPts();
        for (const TRow* row : dm_.tblShadow.Rows())
            CountRow(f, *row);
    }
    TScoreCounters& c = s_.Score;
    c.MtScore = (c.Mul40 + c.Mul80) * (c.Pts40 + c.Pts80);
    counted_ = log.Version();
    countedScore_ = c;
    DrawPoints();
}

// Rows on bands other than "80" or "40" are not counted.
void TMtScoring::CountRow(const TCountedFields& f, const TRow& row) {
    TScoreCounters& c = s_.Score;
    const std::vector<TValue>& v = row.Values;
    const std::string_view band = TrimView(TextRef(v[static_cast<std::size_t>(f.Band)]));
    const int points = IntOf(v[static_cast<std::size_t>(f.Po)]);
    const int mults = IntOf(v[static_cast<std::size_t>(f.Mul)]);
    if (band == "80") {
        ++c.Qso80;
        c.Pts80 += points;
        c.Mul80 += mults;
    } else if (band == "40") {
        ++c.Qso40;
        c.Pts40 += points;
        c.Mul40 += mults;
    }
}

// Zeroes both the counters and every panel label that shows them.
void TMtScoring::ClrPts() {
    TScoreCounters& c = s_.Score;
    c.Qso80 = c.Qso40 = c.Mul80 = c.Mul40 = c.Pts80 = c.Pts40 = 0;
    for (ScoreLabel label : {ScoreLabel::q80, ScoreLabel::q40, ScoreLabel::qTot, ScoreLabel::m80,
                             ScoreLabel::m40, ScoreLabel::mTot, ScoreLabel::lbl80p,
                             ScoreLabel::lbl40p, ScoreLabel::Pts, ScoreLabel::Score})
        Show(label, 0);
}

void TMtScoring::Show(ScoreLabel label, int value) {
    panel_.setScoreText(label, std::to_string(value));
}

void TMtScoring::ShowCounts() {
    const TScoreCounters& c = s_.Score;
    Show(ScoreLabel::q40, c.Qso40);
    Show(ScoreLabel::q80, c.Qso80);
    Show(ScoreLabel::m40, c.Mul40);
    Show(ScoreLabel::m80, c.Mul80);
    Show(ScoreLabel::lbl40p, c.Pts40);
    Show(ScoreLabel::lbl80p, c.Pts80);
    Show(ScoreLabel::qTot, c.Qso80 + c.Qso40);
    Show(ScoreLabel::mTot, c.Mul80 + c.Mul40);
    Show(ScoreLabel::Pts, c.Pts80 + c.Pts40);
}

// The Score label is written only for MT, NRAU and Jultest; other kinds leave it as it was.
void TMtScoring::DrawPoints() {
    ShowCounts();
    const TScoreCounters& c = s_.Score;
    if (s_.Kind == ckMT || s_.Kind == ckNRAU)
        Show(ScoreLabel::Score, (c.Mul80 + c.Mul40) * (c.Pts80 + c.Pts40));
    else if (s_.Kind == ckJultest)
        Show(ScoreLabel::Score, c.Pts80 + c.Pts40);
}

// The score is read back from the labels ShowCounts has just written, so it matches the panel.
void TMtScoring::UpdatePoints() {
    ShowCounts();
    // The score is taken from what the panel shows.
    const auto shown = [this](ScoreLabel label) {
        return std::atoi(panel_.scoreText(label).c_str());
    };
    if (s_.Kind == ckMT || s_.Kind == ckNRAU)
        Show(ScoreLabel::Score, shown(ScoreLabel::mTot) * shown(ScoreLabel::Pts));
    else if (s_.Kind == ckJultest)
        Show(ScoreLabel::Score, shown(ScoreLabel::Pts));
}

// TBatchedChanges holds the MU redraws until the end of the scope. Each row gets its Grid from the
// message and its points and multiplier recomputed. An invalid locator or a duplicate scores zero.
// NAC scores whole km of QRB, or 0 when QRB holds no double.
void TMtScoring::RecalculateRows() {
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
                      grid = field("Grid"), po = field("Po"), mul = field("Mul"), mu = field("Mu"),
                      qrb = field("QRB");
    // Once a square has been looked at on a band, it is no longer new there: the rows
    // after need not ask the multiplier table again.
    std::unordered_set<std::string> asked;
    // The band-and-square key is separated by a tab. NRAU bypasses this cache because
    // IsNewNrauMult also depends on the call.
    const auto newMult = [&](const std::string& square, const std::string& bandText,
                             const std::string& callText) {
        if (s_.Kind == ckNRAU)
            return IsNewMult(square, bandText, callText);
        return asked.insert(bandText + '\t' + square).second &&
               IsNewMult(square, bandText, callText);
    };
    log.UpdateRows([&](TRow& row) {
        std::vector<TValue>& v = row.Values;
        const std::string& callText = TextRef(v[call]);
        const std::string& bandText = TextRef(v[band]);
        const std::string& message = TextRef(v[msgRe]);
        const std::string square = Utf8Left(message, 4);
        // Grid is rewritten only when it differs.
        if (square != TextRef(v[grid]))
            v[grid] = TextValue(square);
        v[po] = std::int32_t{0};
        v[mu] = TValue{};
        v[mul] = std::int32_t{0};
        if (!IsValidLocator(message))
            return;
        // A duplicate scores nothing and claims no square, so the square stays new for
        // the next station in it.
        if (worked.IsQsoB4(callText, TrimView(bandText)))
            return;
        const auto* distance = std::get_if<double>(&v[qrb]);
        v[po] = s_.Logg.IsNac ? std::int32_t{WholeKm(distance ? *distance : 0)} : std::int32_t{2};
        if (newMult(square, bandText, callText)) {
            v[mu] = TextValue(bandText + square);
            v[mul] = std::int32_t{1};
        }
    });
    worked.StoreIn(dm_.tblWS);
}

// SAC is not recalculated at all. Rows are rescored before the totals are counted.
void TMtScoring::ReCalculateAll() {
    if (s_.Kind == ckSAC)
        return;
    RecalculateRows();
    CalcPoints();
}

} // namespace tarvo
