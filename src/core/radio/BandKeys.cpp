/*
 * Handles the main window's band and mode buttons and keys, with rules that depend on the contest
 * kind. For NAC, band changes are refused with a message. The NAC mode button steps through CW,
 * SSB, FM and DIG, keeping NacSection, the mode tag, the button caption and the CW and phone flags
 * in step. MT, SAC and NRAU just toggle between CW and PH. For the other kinds, including NAC, a
 * linked radio that is on is set to the mode of the current tag.
 */
#include "radio/BandKeys.h"

#include <array>

namespace tarvo {

namespace {

constexpr const char* BandRefusedKey =
    "Bandbyte ej tillåten i NAC testen! \r\n\r\nVälj under \"Contest\" respektiv test istället, "
    "t.ex. NAC28MHz, NAC50MHz etc!";

// The NAC mode cycle, in the order of the section and of btnMode's tag.
constexpr std::array<std::string_view, 4> NacModes{"CW", "SSB", "FM", "DIG"};
// Indexed by the mode tag, so its order must match NacModes.
constexpr std::array<RigMode, 4> NacRigModes{RigMode::CwUpper, RigMode::SsbUpper, RigMode::Fm,
                                             RigMode::DataUpper};

} // namespace

TBandKeys::TBandKeys(const TBandKeysInputs& inputs, MainView& view, Dialogs& dialogs,
                     TBandMode& bandMode, RadioLink* radio)
    : s_(inputs), v_(view), dialogs_(dialogs), bandMode_(bandMode), radio_(radio) {}

void TBandKeys::FocusCall() {
    if (v_.isPanelEnabled(Panel::pnlEntry))
        v_.setFocus(Field::edCall);
}

void TBandKeys::btnBandClick() {
    if (s_.ContestKind == ckNAC)
        dialogs_.message("Bandbyte på NAC testen ej tillåtet.\r\nVälj rätt band på \"Contest\" "
                         "menyn!",
                         DlgKind::Error, DlgButtons::Ok, "Bandbyte nekas");
    else
        bandMode_.SetBand(0, 1);
    FocusCall();
}

void TBandKeys::actBandUpExecute() {
    if (s_.ContestKind == ckNAC)
        dialogs_.message(BandRefusedKey, DlgKind::Error, DlgButtons::Ok);
    else
        bandMode_.SetBand(0, 1);
}

void TBandKeys::actBandDnExecute() {
    if (s_.ContestKind == ckNAC)
        dialogs_.message(BandRefusedKey, DlgKind::Error, DlgButtons::Ok);
    else
        bandMode_.SetBand(0, 0);
}

void TBandKeys::btnModeClick() {
    TLogg& L = s_.Logg;
    const ContestKindCode kind = s_.ContestKind;
    // An empty mode counts as CW, so the first click moves NAC to SSB and MT, SAC and NRAU to PH.
    if (L.Mode.empty())
        L.Mode = "CW";
    if (kind == ckMT || kind == ckSAC || kind == ckNRAU) {
        bandMode_.SetMode(L.Mode != "CW" ? "CW" : "PH");
        return;
    }
    if (kind == ckNAC && L.IsNac28) {
        dialogs_.message("Förvalt mode kan ej bytas under NAC28 MHz test!\r\nHar du valt fel mode "
                         "från början, stäng loggen och byt test under menyn \"Contest\".",
                         DlgKind::Information, DlgButtons::Ok);
        return;
    }
    if (kind == ckNAC) {
        // Example: "FM" matches i = 2 and gives next = 3 (DIG), "DIG" wraps to 0, and a mode not
        // in the list gives 0 (CW).
        std::size_t next = 0;
        for (std::size_t i = 0; i < NacModes.size(); ++i)
            if (L.Mode == NacModes[i])
                next = (i + 1) % NacModes.size();
        L.Mode = std::string(NacModes[next]);
        // These casts rely on NacSectionCode and the mode tag sharing the NacModes order.
        s_.NacSection = static_cast<NacSectionCode>(next);
        bandMode_.SetModeTag(static_cast<int>(next));
        v_.setButtonText(Button::btnMode, L.Mode);
        L.CwOn = next == 0;
        L.ModeIsPhone = next == 1 || next == 2;
    }
    if (radio_ != nullptr && bandMode_.RadioOn()) {
        // For NAC the tag was just set from next; for other kinds it is whatever tag bandMode_
        // holds.
        radio_->SetMode(NacRigModes[static_cast<std::size_t>(bandMode_.ModeTag())]);
        // SetNacBand receives the index of L.Band in NacBands and is not called when the band is
        // not listed.
        for (std::size_t i = 0; i < NacBands.size(); ++i)
            if (NacBands[i] == L.Band)
                bandMode_.SetNacBand(static_cast<int>(i));
    }
    s_.RigCtrl.Rig1ModeText = L.Mode;
    bandMode_.RefreshReportFields();
    FocusCall();
}

} // namespace tarvo
