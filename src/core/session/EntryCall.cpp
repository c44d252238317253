#include "geo/Locator.h"
#include "scoring/RowValues.h"
#include "session/CallFilters.h"
#include "session/EntryChecks.h"
#include "session/EntryLogic.h"
#include "session/QsoServices.h"
#include "text/Text.h"

#include <cstdio>

namespace tarvo {

namespace {

constexpr SacWorkedField SacWorkedBands[] = {SacWorkedField::w80, SacWorkedField::w40,
                                             SacWorkedField::w20, SacWorkedField::w15,
                                             SacWorkedField::w10, SacWorkedField::wCountry};

std::string Fixed(const char* format, double v) {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// A locator typed into the callsign field, completed to six characters.
std::string CompletedLocator(std::string_view text) {
    std::string loc(text);
    if (loc.size() == 4)
        loc += "MM";
    else if (loc.size() == 5)
        loc += "M";
    return loc;
}

} // namespace

void TEntryLogic::ShowNextSerial() {
    v_.setText(Field::edNumSe,
               s_.Logg.LogOpen ? HaeNro(dm_.Logg, s_.Station.NollRG) : std::string());
    v_.setLabelText(Label::lblNumSe, Text(Field::edNumSe));
}

void TEntryLogic::edCallChange() {
    if (s_.ContestKind == ckNRAU) {
        NrauCallChange();
        return;
    }
    TLogg& L = s_.Logg;
    const std::string call = Text(Field::edCall);
    if (sender_.AutoCqOn() && !call.empty()) {
        sender_.StopSending();
        return;
    }
    if (s_.ContestKind != ckJultest && IsLocOrCall(call, L)) {
        ShowLocatorDistance(call);
        return;
    }
    if (L.LastFieldKind == "Call") {
        SetCallFilters(dm_, s_.Master, call, L.Band);
        L.PrevQsoZeroPoints = dm_.DU.RecordCount() == 1 && dm_.DU.Text("Po") == "0";
        if (call.size() > 2)
            ListMasterCalls(call);
        if (s_.ContestKind == ckSAC) {
            if (call.size() < 3)
                for (SacWorkedField f : SacWorkedBands)
                    sacWorked_.setWorkedText(f, "");
            else
                scoring_.Sac().ShowSacWorked(call);
        }
    }
    MarkDupe(call);
    if (s_.ContestKind != ckJultest && s_.ContestKind != ckSAC && ShowEarlierExchange(call))
        return;
    if (!L.MsgTouched)
        v_.setText(Field::edMsgRe, "");
    ShowMasterData(call);
}

void TEntryLogic::NrauCallChange() {
    TLogg& L = s_.Logg;
    const std::string call = Text(Field::edCall);
    if (L.Transmitting && !call.empty()) {
        sender_.StopSending();
        return;
    }
    SetCallFilters(dm_, s_.Master, call, L.Band);
    L.PrevQsoZeroPoints = dm_.DU.RecordCount() == 1 && dm_.DU.Text("Po") == "0";
    if (call.size() >= 2)
        ListMasterCalls(call);
    MarkDupe(call);
    if (const auto earlier = EarlierMessage(call))
        v_.setText(Field::edMsgRe, *earlier);
    else if (!L.MsgTouched)
        v_.setText(Field::edMsgRe, "");
}

void TEntryLogic::ShowLocatorDistance(std::string_view text) {
    CalcQrbQtf(s_.Locator, Trim(s_.Station.edLocator), CompletedLocator(text));
    v_.setButtonText(Button::btnQRB, "QRB: " + WholeText(s_.Locator.Qrb));
    v_.setButtonText(Button::btnQTF, "Az °: " + WholeText(s_.Locator.Qtf));
}

void TEntryLogic::ListMasterCalls(std::string_view call) {
    sacWorked_.setWorkedText(SacWorkedField::b_Call, call);
    s_.MC.FindPartial(call);
    v_.setMasterList(s_.MC.MatchList());
}

// Yellow with red text for a callsign worked on the band; red with yellow text when the
// duplicate grid holds that QSO with points.
void TEntryLogic::MarkDupe(std::string_view call) {
    TLogg& L = s_.Logg;
    L.IsDupe = IsDupeOnBand(dm_.tblWS, call, L.Band, s_) && !L.PrevQsoZeroPoints;
    v_.setColor(Field::edCall, L.IsDupe ? FieldColor::Yellow : FieldColor::White);
    v_.setTextColor(Field::edCall, L.IsDupe ? TextColor::Red : TextColor::Blue);
    // An empty field matches no row: the whole log need not be read.
    if (call.empty())
        return;
    for (int r = 0; r < dm_.DU.RecordCount(); ++r)
        if (WorkedDupeRow(r, call)) {
            v_.setColor(Field::edCall, FieldColor::Red);
            v_.setTextColor(Field::edCall, TextColor::Yellow);
            return;
        }
}

bool TEntryLogic::IsWorkedDupeRow(int recNo) const {
    return WorkedDupeRow(recNo, Text(Field::edCall));
}

bool TEntryLogic::WorkedDupeRow(int recNo, std::string_view call) const {
    const TDataSet& du = dm_.DU;
    const TRow* row = du.RowAt(recNo);
    if (row == nullptr)
        return false;
    const auto value = [&](std::string_view field) -> const TValue& {
        return row->Values[static_cast<std::size_t>(du.FieldIndex(field))];
    };
    const TValue& po = value("Po");
    const bool zeroPoints = std::holds_alternative<std::int32_t>(po) && IntOf(po) == 0;
    const TLogg& L = s_.Logg;
    return TextOf(value("Call")) == call && Trim(TextOf(value("Band"))) == Trim(L.Band) &&
           (s_.ContestKind != ckJultest ||
            ValueText(value("Date"), TFieldType::Date) == L.LogDate) &&
           !zeroPoints;
}

// The duplicate view shows every callsign that begins with the text; the earlier QSO is
// the first of them with exactly this callsign.
std::optional<std::string> TEntryLogic::EarlierMessage(std::string_view call) const {
    const TDataSet& du = dm_.DU;
    const auto callField = static_cast<std::size_t>(du.FieldIndex("Call"));
    const auto msgField = static_cast<std::size_t>(du.FieldIndex("MsgRe"));
    for (int r = 0; r < du.RecordCount(); ++r)
        if (const TRow* row = du.RowAt(r); TextOf(row->Values[callField]) == call)
            return Trim(TextOf(row->Values[msgField]));
    return std::nullopt;
}

bool TEntryLogic::ShowEarlierExchange(std::string_view call) {
    const std::optional<std::string> earlier = EarlierMessage(call);
    if (!earlier)
        return false;
    const std::string message = *earlier;
    v_.setText(Field::edMsgRe, message);
    if (const auto master = s_.Master.Lookup(call))
        v_.setText(Field::edNamn, master->Name);
    ShowDistanceTo(message);
    return true;
}

void TEntryLogic::ShowMasterData(std::string_view call) {
    TLogg& L = s_.Logg;
    const auto master = s_.Master.Lookup(call);
    if (!master) {
        v_.setButtonText(Button::btnQRB, "QRB ");
        v_.setButtonText(Button::btnQTF, "QTE ");
        if (L.MsgFromMaster)
            v_.setText(Field::edMsgRe, "");
        v_.setText(Field::edNamn, "");
        return;
    }
    if (s_.ContestKind != ckMT && s_.ContestKind != ckNAC)
        return;
    if (s_.ContestKind == ckMT)
        scoring_.Mt().CheckLocGrid(master->Locator);
    v_.setText(Field::edMsgRe, master->Locator);
    L.MsgFromMaster = true;
    v_.setText(Field::edNamn, master->Name);
    if (!master->Locator.empty())
        ShowDistanceTo(master->Locator);
}

void TEntryLogic::ShowDistanceTo(std::string_view locator) {
    CalcQrbQtf(s_.Locator, Trim(s_.Station.edLocator), locator);
    v_.setButtonText(Button::btnQRB, Fixed("QRB : %6.1f km", s_.Locator.Qrb));
    v_.setButtonText(Button::btnQTF, Fixed("QTE : %6.1f deg", s_.Locator.Qtf));
}

bool TEntryLogic::edCallKeyDown(const TKeyStroke& key) {
    TLogg& L = s_.Logg;
    std::string call = Text(Field::edCall);
    if (call.empty()) {
        L.LastFieldKind = "Call";
        SetCallFilters(dm_, s_.Master, "", L.Band);
    }
    if ((key.Key == EntryKey::Up || key.Key == EntryKey::Down) && !key.Ctrl) {
        logTime_.StepMinute(key.Key == EntryKey::Up);
        return true;
    }
    if (key.Key != EntryKey::Enter)
        return false;
    if (key.Ctrl) {
        if (!call.empty() && logger_.LogQso())
            v_.setText(Field::edCall, "");
        return true;
    }
    if (!L.LogOpen) {
        dialogs_.message("Öppna Loggen först!", DlgKind::Information, DlgButtons::Ok, "OK");
        return true;
    }
    if (s_.ContestKind == ckSAC)
        for (std::size_t b = 0; b < SacBands.size(); ++b)
            if (call == std::to_string(SacBands[b])) {
                bandMode_.SelectBandIndex(static_cast<int>(b));
                v_.setText(Field::edCall, "");
                v_.setFocus(Field::edCall);
                return true;
            }
    if (s_.Station.CCCB && !call.empty() && s_.Master.MasterFilter.RecordCount() > 0) {
        s_.Master.MasterFilter.First();
        call = Trim(s_.Master.MasterFilter.Text("Call"));
        v_.setText(Field::edCall, call);
    }
    if (Cw() && L.SearchAndPounce) {
        Send("%O");
        v_.setFocus(call.empty() ? Field::edCall : NextAfterCall());
    }
    return false;
}

void TEntryLogic::edCallEnterChar() {
    TLogg& L = s_.Logg;
    const std::string call = Text(Field::edCall);
    if (call.empty()) {
        if (L.SimulatorMode || L.SearchAndPounce)
            return;
        if (Cw() && L.CwOn)
            sender_.RunCwKey(1);
        else if (IsPhoneMode(L.Mode) && L.VoiceKeyerOn)
            sender_.RunVoiceKey(1);
        return;
    }
    if (!Cw() || L.SearchAndPounce) {
        v_.setFocus(NextAfterCall());
        return;
    }
    const TStationSettings& st = s_.Station;
    if (L.IsDupe && st.chbQSOB4) {
        if (L.SimulatorMode)
            return;
        Send(st.edQSOB4);
        v_.setFocus(Field::edNumRe);
        L.SentQsoB4 = true;
        return;
    }
    v_.setFocus(NextAfterCall());
    if (st.edExc.empty())
        return;
    v_.setText(Field::edNumSe, HaeNro(dm_.Logg, st.NollRG));
    if (L.SimulatorMode)
        return;
    sender_.ClearCwBuffer();
    L.Transmitting = true;
    Send(st.edExc);
    v_.setLabelText(Label::lblNumSe, Text(Field::edNumSe));
}

} // namespace tarvo
