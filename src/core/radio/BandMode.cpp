#include "radio/BandMode.h"

#include <string>

namespace tarvo {

namespace {

bool Occurs(std::string_view needle, std::string_view haystack) {
    return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

} // namespace

TBandMode::TBandMode(TSession& session, EntryLineView& entry, StatusBarView& status)
    : s_(session), entry_(entry), status_(status) {}

void TBandMode::SetMode(std::string_view mode) {
    if (mode == "CW")
        SetModeCW();
    else
        SetModePhone();
}

void TBandMode::SetModeCW() {
    TLogg& L = s_.Logg;
    entry_.setText(Field::edRSTSe, "599");
    entry_.setText(Field::edRstRe, "599");
    L.Mode = "CW";
    L.CwOn = true;
    L.ModeIsPhone = false;
    L.VoiceKeyerOn = false;
    status_.setButtonText(Button::btnMode, "CW");
    RefreshReportFields();
}

void TBandMode::SetModePhone() {
    TLogg& L = s_.Logg;
    L.CwOn = false;
    L.ModeIsPhone = true;
    L.VoiceKeyerOn = s_.Station.cbxVKEnabled;
    const ContestKindCode kind = s_.ContestKind;
    const bool phoneCoded = kind == ckMT || kind == ckSAC || kind == ckNRAU;
    const std::string chosen = phoneCoded ? "PH" : "CW";
    const bool sectionD = kind == ckNAC && s_.NacSection == 3;
    const std::string_view rst = sectionD ? "599" : "59";
    entry_.setText(Field::edRSTSe, rst);
    entry_.setText(Field::edRstRe, rst);
    if (kind != ckNAC) {
        L.Mode = chosen;
        status_.setButtonText(Button::btnMode, chosen);
    }
    RefreshReportFields();
}

void TBandMode::RefreshReportFields() {
    const TLogg& L = s_.Logg;
    if (Occurs(L.Mode, "CW DIG")) {
        entry_.setText(Field::edRSTSe, L.DefRstSe);
        entry_.setText(Field::edRstRe, L.DefRstRe);
    } else if (Occurs(L.Mode, "PH SSB FM AM")) {
        const std::string aurora = L.PropMode == "AUR" ? "A" : "";
        entry_.setText(Field::edRSTSe, L.DefRstSe.substr(0, 2) + aurora);
        entry_.setText(Field::edRstRe, L.DefRstRe.substr(0, 2) + aurora);
    }
}

void TBandMode::SetBand(int index, int how) {
    const ContestKindCode kind = s_.ContestKind;
    const bool twoBand = kind == ckMT || kind == ckJultest || kind == ckNRAU;
    int next = bandTag_;
    if (how == 9 && twoBand)
        next = index;
    else if (kind == ckSAC && index > 0)
        next = index;
    else if (how == 1)
        next = bandTag_ + 1;
    else if (how == 0)
        next = bandTag_ - 1;

    if (twoBand)
        next = next > 1 ? 0 : (next < 0 ? 1 : next);
    else if (kind == ckSAC)
        next = next > 4 ? 0 : (next < 0 ? 4 : next);
    SelectBandIndex(next);
}

void TBandMode::SelectBandIndex(int index) {
    if (index < 0 || index > 4)
        return;
    bandTag_ = index;
    s_.Logg.Band = std::string(HfBands[static_cast<std::size_t>(index)]);
    status_.setButtonText(Button::btnBand, s_.Logg.Band);
}

void TBandMode::SetNacBand(int index) {
    if (index < 0 || index > 4)
        return;
    s_.Logg.Band = std::string(NacBands[static_cast<std::size_t>(index)]);
    s_.Logg.CurFreq = std::string(NacBandStartHz[static_cast<std::size_t>(index)]);
    status_.setButtonText(Button::btnBand, s_.Logg.Band);
}

} // namespace tarvo
