#include "radio/BandMode.h"

#include "radio/Frequencies.h"
#include "radio/RigFormat.h"

#include <cstdlib>
#include <string>

namespace tarvo {

namespace {

bool Occurs(std::string_view needle, std::string_view haystack) {
    return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

bool LowBand(std::string_view band) {
    return band == "80" || band == "40";
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return text;
}

} // namespace

TBandMode::TBandMode(const TBandModeInputs& inputs, EntryLineView& entry, StatusBarView& status,
                     RadioLink* radio, Dialogs* dialogs, Later later)
    : s_(inputs), entry_(entry), status_(status), radio_(radio), dialogs_(dialogs),
      later_(std::move(later)) {}

bool TBandMode::RadioOn() const {
    return radio_ != nullptr && s_.RigCtrl.RigCtrlOn && radio_->Rig1Online();
}

// Where no table gives a frequency, the radio stays where it is.
void TBandMode::Tune(std::int64_t hz) {
    if (hz >= MinTuneHz && hz <= MaxTuneHz)
        radio_->SetSimplexFrequency(hz);
}

void TBandMode::SetMode(std::string_view mode) {
    if (mode == "CW")
        SetModeCW();
    else
        SetModePhone();
}

void TBandMode::SetModeCW() {
    TLogg& L = s_.Logg;
    const ContestKindCode kind = s_.ContestKind;
    if (RadioOn()) {
        radio_->SetMode(RigMode::CwUpper);
        if (kind == ckMT || kind == ckNRAU || kind == ckSAC)
            if (const auto hz = DefaultFrequency(kind == ckSAC, L.Band, false))
                Tune(*hz);
    }
    modeTag_ = 0;
    entry_.setText(Field::edRSTSe, "599");
    entry_.setText(Field::edRstRe, "599");
    L.Mode = "CW";
    L.CwOn = true;
    L.ModeIsPhone = false;
    L.VoiceKeyerOn = false;
    status_.setButtonText(Button::btnMode, "CW");
    s_.RigCtrl.Rig1ModeText = "CW";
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
    if (phoneCoded) {
        L.Mode = "PH";
        status_.setButtonText(Button::btnMode, "PH");
    }
    if (RadioOn()) {
        if (kind == ckMT && LowBand(L.Band)) {
            radio_->SetMode(RigMode::SsbLower);
            Tune(*DefaultFrequency(false, L.Band, true));
        } else if (kind == ckNAC) {
            radio_->SetMode(s_.NacSection == 2 ? RigMode::Fm : RigMode::SsbUpper);
            if (s_.NacSection == 3)
                radio_->SetMode(RigMode::DataUpper);
        } else if (kind == ckSAC) {
            radio_->SetMode(LowBand(L.Band) ? RigMode::SsbLower : RigMode::SsbUpper);
            if (const auto hz = DefaultFrequency(true, L.Band, true))
                Tune(*hz);
        }
    }
    const bool sectionD = kind == ckNAC && s_.NacSection == 3;
    const std::string_view rst = sectionD ? "599" : "59";
    entry_.setText(Field::edRSTSe, rst);
    entry_.setText(Field::edRstRe, rst);
    if (kind != ckNAC) {
        L.Mode = chosen;
        status_.setButtonText(Button::btnMode, chosen);
        s_.RigCtrl.Rig1ModeText = chosen;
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
    if (next < 0 || next > 4)
        return;

    const std::string band(HfBands[static_cast<std::size_t>(next)]);
    const std::string key = Lower(s_.Logg.Mode);
    const bool phone = key == "ph";
    std::int64_t hz = 0; // what the program sends where no table applies
    if (RadioOn() && (key == "cw" || phone)) {
        const bool byIndex = how == 3 && kind == ckSAC && index >= 0 && index <= 4;
        const std::string_view tableBand =
            byIndex ? HfBands[static_cast<std::size_t>(index)] : std::string_view(band);
        if (kind == ckMT || kind == ckSAC)
            hz = DefaultFrequency(kind == ckSAC, tableBand, phone).value_or(0);
    }
    SelectBandIndex(next);
    if (RadioOn()) {
        if (phone)
            radio_->SetMode(LowBand(band) ? RigMode::SsbLower : RigMode::SsbUpper);
        Tune(hz);
    }
}

void TBandMode::SelectBandIndex(int index) {
    if (index < 0 || index > 4)
        return;
    bandTag_ = index;
    s_.Logg.Band = std::string(HfBands[static_cast<std::size_t>(index)]);
    status_.setButtonText(Button::btnBand, s_.Logg.Band);
    s_.RigCtrl.Rig1BandText = s_.Logg.Band;
}

void TBandMode::ReadTransverterIf(int nacIndex) {
    // 28 MHz has no transverter; 50, 144, 432 and 1296 MHz have one each.
    if (nacIndex == 0) {
        s_.RigCtrl.TransverterIf = 0;
        return;
    }
    const std::string& text = s_.Station.edIf[static_cast<std::size_t>(nacIndex - 1)];
    const auto hz = ParseTransverterIf(text);
    s_.RigCtrl.TransverterIf = hz.value_or(0);
    if (!hz && dialogs_ != nullptr)
        dialogs_->message("\"" + text + "\" är ingen giltig transverter-MF (t.ex. +0028.000.000).",
                          DlgKind::Error, DlgButtons::Ok);
}

void TBandMode::SetNacBand(int index) {
    if (index < 0 || index > 4)
        return;
    const auto i = static_cast<std::size_t>(index);
    TLogg& L = s_.Logg;
    L.Band = std::string(NacBands[i]);
    status_.setButtonText(Button::btnBand, L.Band);
    const std::int64_t start = std::atoll(std::string(NacBandStartHz[i]).c_str());
    ReadTransverterIf(index);
    if (!s_.RigCtrl.RigCtrlOn) {
        L.CurFreq = std::string(NacBandStartHz[i]);
        return;
    }
    if (!RadioOn())
        return;
    std::int64_t sent = NacDefaultFrequency(Lower(L.Mode) + std::string(NacBands[i])).value_or(0);
    if (sent < MinTuneHz || sent > MaxTuneHz)
        sent = start;
    Tune(sent);
    if (later_)
        later_(std::chrono::milliseconds(500), [this, sent] { CheckNacFrequency(sent); });
}

// The radio told to go to `sent` half a second ago: one that did not get there may lose
// radio control.
void TBandMode::CheckNacFrequency(std::int64_t sent) {
    TLogg& L = s_.Logg;
    if (!RadioOn() || std::llabs(radio_->ReceiveFrequency() - sent) <= 100'000 ||
        dialogs_ == nullptr)
        return;
    const DlgResult answer = dialogs_->message(
        "Verkar som frekvensen på din radio inte är lika som du försökte flytta till!\r\n"
        "Detta kan bero på att din radio går inte att använda på denna band,\r\n"
        "eller för att radion inte hann ställa sig på begärd frekvens!\r\n"
        "Även AntiVirus programmet kan fördröja svaret från riggen!\r\n"
        "Vill du stänga av radiostyrningen?",
        DlgKind::Error, DlgButtons::YesNo, "Frekvensfel!");
    if (answer != DlgResult::Yes)
        return;
    radio_->DisableRigControl();
    s_.RigCtrl.RigCtrlOn = false;
    L.CurFreq = std::to_string(sent);
    dialogs_->message(
        "Radiostyrning är nu urkopplad!\r\nKontrollera att du har rätt band och mode! \r\n"
        "Står det fel band t.ex. NAC Test där bandbyte inte är tillåten så välj Contest på "
        "nytt\r\nnu när radiostyrningen är urkopplad!\r\n\r\nRigstyrning kan kopplas på igen "
        "genom att öppna Visa -> Visa Radiopanelen och klicka på\r\nÖppna rigctld Dialog -> OK!  ",
        DlgKind::Information, DlgButtons::Ok);
}

} // namespace tarvo
