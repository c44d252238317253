#include "session/LogQso.h"

#include "geo/Locator.h"
#include "scoring/NacScoring.h"
#include "session/CallFilters.h"
#include "session/QsoServices.h"
#include "session/RandomMessage.h"
#include "text/Cp1252.h"
#include "text/Text.h"
#include "text/TimeText.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

// The entry line as the row takes it: everything trimmed, date and time in the log's form.
struct TQsoLogger::TEntry {
    std::string Date; // "YYYY-MM-DD"
    std::string Time; // "hhmm"
    std::string Call;
    std::string RstSe, NumSe, MsgSe, RstRe, NumRe, MsgRe, Mode;
};

// What the contest makes of the QSO.
struct TQsoLogger::TQsoRow {
    std::string MsgRe, Grid, Mu, NDx;
    int Po = 0;
    int Mul = 0;
    int DxNr = 0;
    double Qrb = 0;
    int Qtf = 0;
    bool Scored = true; // a contest without scoring leaves points, multiplier and message out
};

namespace {

std::string DigitsOfTime(std::string_view hhmmss) {
    return hhmmss.size() >= 5 ? std::string(hhmmss.substr(0, 2)) + std::string(hhmmss.substr(3, 2))
                              : std::string(hhmmss);
}

std::string LogDateText(std::string_view date) {
    if (date.size() < 10)
        return std::string(date);
    return std::string(date.substr(0, 4)) + "-" + std::string(date.substr(5, 2)) + "-" +
           std::string(date.substr(8, 2));
}

std::string LoggedCall(std::string_view typed) {
    std::string call = Trim(typed);
    std::replace(call.begin(), call.end(), '-', '/');
    return call;
}

} // namespace

TQsoLogger::TQsoLogger(TSession& session, TDM1& dm, MainView& view, TScoring& scoring,
                       TLogStore& store, LogEvents& events, SquareMarks& squares, NacMapView& map,
                       const Clock& clock)
    : s_(session), dm_(dm), v_(view), scoring_(scoring), store_(store), events_(events),
      squares_(squares), map_(map), clock_(clock) {}

bool TQsoLogger::LogQso() {
    TLogg& L = s_.Logg;
    // Without an open log a row would go to a table that is never saved.
    if (!L.LogOpen)
        return false;
    TCallParser::ClearCountry(s_.Dxc);
    SetCurFreqFromBand(L, s_.RigCtrl);
    // The country, the multiplier columns and the row all take the call as it is logged.
    L.CurCall = LoggedCall(v_.text(Field::edCall));
    // The SAC scoring looks the country up itself.
    if (s_.ContestKind != ckSAC)
        s_.CallParser.LookupCountry(s_.Dxc, L.CurCall);

    const TEntry e = ReadEntry();
    TQsoRow row;
    ContestValues(e, row);
    if (!AppendRow(e, row))
        return false;

    if (s_.ContestKind != ckSAC && !s_.Master.IsInMaster(e.Call))
        s_.Master.AddToMaster(s_.ContestKind, e.Call, e.MsgRe, s_.Locator, s_.Station.edLocator);
    L.LastUtc = e.Time;
    RefreshOwnExchange();
    ResetReports(L, v_);
    RefreshScores(e, row);
    ClearForNextQso(e);
    return true;
}

TQsoLogger::TEntry TQsoLogger::ReadEntry() {
    TLogg& L = s_.Logg;
    TEntry e;
    if (L.RealTimeClock && !L.ManualEntry) {
        const auto now = clock_.nowUtc();
        e.Time = DigitsOfTime(UtcTimeText(now));
        e.Date = UtcDateText(now);
    } else {
        e.Time = DigitsOfTime(v_.text(Field::lblUTC));
        e.Date = LogDateText(L.LogDate);
    }
    e.Call = LoggedCall(L.CurCall);
    e.RstSe = Trim(v_.text(Field::edRSTSe));
    e.RstRe = Trim(v_.text(Field::edRstRe));
    e.NumSe = Trim(v_.text(Field::edNumSe));
    e.NumRe = Trim(v_.text(Field::edNumRe));
    e.MsgSe = Trim(v_.text(Field::edMsgSe));
    const std::string typed = v_.text(Field::edMsgRe);
    e.MsgRe = Trim(typed);
    e.Mode = Trim(L.Mode);
    if (typed != "?")
        L.CurGrid = Trim(Utf8Left(typed, 4));
    if (s_.ContestKind == ckSAC) {
        e.MsgRe.clear();
        e.MsgSe.clear();
    }
    return e;
}

void TQsoLogger::ContestValues(const TEntry& e, TQsoRow& row) {
    TLogg& L = s_.Logg;
    const ContestKindCode kind = s_.ContestKind;
    if (kind == ckNAC) {
        const TNacQsoValues v = scoring_.Nac().NewQsoValues(e.MsgRe);
        row = {v.MsgRe, v.Grid, v.Mu, v.NDx, v.Po, v.Mul, v.DxNr, v.Qrb, v.Qtf};
        return;
    }
    if (kind == ckSAC) {
        const TSacQsoValues v = scoring_.Sac().NewQsoValues(e.NumRe);
        row = {"", v.Grid, v.Mu, v.NDx, v.Po, v.Mul, v.DxNr};
    } else {
        const bool isNew = IsNewDxcc(dm_.tblWkdDxcc, kind, s_.Dxc, L.Band);
        row.NDx = s_.Dxc.DxccNr == "999" ? "?" : isNew ? "*" : "";
        row.DxNr = ParseInteger(s_.Dxc.DxccNr).value_or(0);
        row.Grid = IsValidLocator(e.MsgRe) ? Utf8Left(e.MsgRe, 4) : "";
        // The distance to this QSO's locator, never one left from an earlier computation.
        if (IsValidLocator(e.MsgRe))
            CalcQrbQtf(s_.Locator, Trim(s_.Station.edLocator), e.MsgRe);
        else
            ClearQrbQtf(s_.Locator);
    }
    switch (kind) {
    case ckMT: {
        const TMtQsoValues v = scoring_.Mt().NewQsoValues(e.MsgRe);
        row.MsgRe = v.MsgRe;
        row.Mu = v.Mu;
        row.Mul = v.Mul;
        row.Po = v.Po;
        break;
    }
    case ckNRAU: {
        const TNrauQsoValues v = scoring_.Nrau().NewQsoValues(e.MsgRe);
        row.MsgRe = v.MsgRe;
        row.Mu = v.Mu;
        row.Mul = v.Mul;
        row.Po = v.Po;
        row.Grid = v.MsgRe;
        row.NDx.clear();
        ClearQrbQtf(s_.Locator);
        break;
    }
    case ckJultest: {
        const TJultestQsoValues v = scoring_.Jultest().NewQsoValues(e.MsgRe, e.NumRe, e.Call);
        row.MsgRe = v.MsgRe;
        row.Po = v.Po;
        row.Grid.clear();
        row.NDx.clear();
        ClearQrbQtf(s_.Locator);
        break;
    }
    case ckSAC:
        break;
    default:
        row.Scored = false;
        break;
    }
    row.Qrb = StoredQrb(s_.Locator.Qrb);
    row.Qtf = static_cast<int>(std::nearbyint(s_.Locator.Qtf));
}

bool TQsoLogger::AppendRow(const TEntry& e, const TQsoRow& row) {
    TMemTable& log = dm_.Logg;
    const TLogg& L = s_.Logg;
    log.CheckBrowseMode();
    log.Append();
    log.SetText("Date", e.Date);
    log.SetText("UTC", e.Time);
    log.SetText("Band", Trim(L.Band));
    log.SetText("Mode", e.Mode);
    log.SetText("Call", e.Call);
    log.SetText("RstSe", e.RstSe);
    log.SetText("NumSe", e.NumSe);
    log.SetText("MsgSe", e.MsgSe);
    log.SetText("RstRe", e.RstRe);
    log.SetText("NumRe", e.NumRe);
    log.SetText("Frq", Trim(L.CurFreq));
    log.SetValue("QRB", TValue{row.Qrb});
    log.SetValue("QTF", TValue{std::int32_t{row.Qtf}});
    log.SetText("Grid", row.Grid);
    log.SetValue("DxNr", TValue{std::int32_t{row.DxNr}});
    log.SetText("NDx", row.NDx);
    log.SetValue("TxNr", TValue{std::int32_t{1}});
    log.SetText("Prop", L.PropMode);
    if (row.Scored) {
        log.SetValue("Po", TValue{std::int32_t{row.Po}});
        log.SetValue("Mul", TValue{std::int32_t{row.Mul}});
        log.SetText("Mu", row.Mu);
        log.SetText("MsgRe", row.MsgRe);
    }
    if (log.Post()) {
        posted_ = log.RowAt(log.RecNo());
        return true;
    }
    log.Cancel();
    return false;
}

void TQsoLogger::RefreshOwnExchange() {
    switch (s_.ContestKind) {
    case ckMT:
        v_.setText(Field::edMsgSe, Trim(s_.Station.edLocator));
        break;
    case ckJultest:
        v_.setText(Field::edMsgSe, SetRandomMessage(clock_));
        break;
    case ckNRAU:
        v_.setText(Field::edMsgSe, s_.Station.edLaen);
        break;
    default:
        break;
    }
}

// The panels after the row is posted. The log's after-post hook has already recounted MT,
// NAC and NRAU, and the MT recount also covers the Jultest's band totals.
void TQsoLogger::RefreshScores(const TEntry& e, const TQsoRow& row) {
    TLogg& L = s_.Logg;
    if (s_.ContestKind == ckSAC) {
        scoring_.Sac().CountNewQso(L.Band, row.Po, row.Mul);
        scoring_.Rate().Kollatiden1Click();
        scoring_.Rate().CalcQPH();
    }
    L.LastFieldKind = "Call";
    L.QuickLog = false;
    L.MsgFromMaster = false;
    L.MsgTouched = false;
    SetCallFilters(dm_, s_.Master, e.Call, L.Band);
    switch (s_.ContestKind) {
    case ckMT:
        if (L.NewMult)
            squares_.SokMultis(L.CurGrid, L.Band);
        map_.setDxDot(e.MsgRe);
        break;
    case ckNAC:
        squares_.SokMultis(L.CurGrid, L.Band);
        break;
    case ckJultest:
        scoring_.Mt().CalcPoints();
        break;
    case ckNRAU:
        scoring_.Nrau().QsoPosted(row.MsgRe);
        break;
    default:
        break;
    }
}

void TQsoLogger::ClearForNextQso(const TEntry& e) {
    TLogg& L = s_.Logg;
    v_.setText(Field::edCall, "");
    v_.setColor(Field::edCall, FieldColor::Lime);
    v_.setText(Field::edNumRe, "");
    v_.setText(Field::edNamn, "");
    L.QuickLog = false;
    L.PrevQsoZeroPoints = false;
    L.SentQsoB4 = false;
    L.IsDupe = false;
    ResetReports(L, v_);
    v_.processEvents();
    v_.setFocus(Field::edCall);
    events_.StationWorked(e.Call, L.Band, e.Date);
    store_.CommitQso(*posted_);
    dm_.Logg.Last();
}

} // namespace tarvo
