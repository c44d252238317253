#include "radio/RigLink.h"

#include "radio/RigFormat.h"

namespace tarvo {

namespace {

constexpr std::string_view NoData = "__";

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

TRigLink::TRigLink(const TRigLinkInputs& inputs, RigPanelView& panel, StatusBarView& status,
                   TBandMode& bandMode, Connect connect, Post post)
    : s_(inputs), panel_(panel), status_(status), bandMode_(bandMode), connect_(std::move(connect)),
      post_(std::move(post)), alive_(std::make_shared<TRigLink*>(this)) {}

TRigLink::~TRigLink() {
    Disconnect();
    alive_.reset();
}

void TRigLink::CreateRigControl() {
    for (int radio = 1; radio <= 2; ++radio) {
        std::weak_ptr<TRigLink*> link = alive_;
        radios_[static_cast<std::size_t>(radio - 1)] =
            connect_(radio, [post = post_, link, radio](const TRigState& state) {
                post([link, radio, state] {
                    if (const auto alive = link.lock())
                        (*alive)->RigChanged(radio, state);
                });
            });
    }
    s_.RigCtrl.RigCtrlOn = true;
}

void TRigLink::Disconnect() {
    for (auto& radio : radios_)
        radio.reset();
    // A state the dropped radios posted before they went finds no link to change.
    alive_ = std::make_shared<TRigLink*>(this);
    s_.RigCtrl.Rig1Online = false;
    s_.RigCtrl.Rig2Online = false;
}

void TRigLink::FollowManualEntry(bool manual) {
    const bool connected = radios_[0] != nullptr;
    if (manual && connected)
        Disconnect();
    else if (!manual && !connected && s_.RigCtrl.RigCtrlOn)
        CreateRigControl();
}

void TRigLink::DisableRigControl() {
    s_.RigCtrl.RigCtrlOn = false;
    Disconnect();
    status_.setButtonText(Button::btnQRG, "No RigCtrl");
}

// The rig-type and status handlers, then the parameters.
void TRigLink::RigChanged(int radio, const TRigState& state) {
    panel_.setRigLabel(radio, RigLabel::Modell, state.RigType);
    panel_.setRigLabel(radio, RigLabel::Status, state.Status);
    if (radio == 1)
        Radio1Changed(state);
    else
        Radio2Changed(state);
}

void TRigLink::Radio1Changed(const TRigState& state) {
    TRigCtrl& rig = s_.RigCtrl;
    if (!state.Online) {
        ShowOffline(1, false);
        rig.Rig1Online = false;
        return;
    }
    const std::string rx = FormatFreq(state.RxHz);
    status_.setButtonText(Button::btnQRG, rx);
    panel_.setRigLabel(1, RigLabel::Freq, rx);
    panel_.setRigLabel(1, RigLabel::TxFrq, FormatFreq(state.TxHz));
    rig.Rig1ModeText = std::string(RigModeText(state.Mode));
    panel_.setRigLabel(1, RigLabel::Mode, rig.Rig1ModeText);
    panel_.setRigLabel(1, RigLabel::Rit, std::to_string(state.RitHz));
    rig.Rig1Freq = state.RxHz;
    const TRigBand band = RigBandOf(state.RxHz);
    rig.Rig1BandText = band.Code;
    if (band.Index >= 0)
        bandMode_.SetBandTag(band.Index);
    s_.Logg.Band = rig.Rig1BandText;
    status_.setButtonText(Button::btnBand, s_.Logg.Band);
    rig.Rig1Online = true;
    SetModeFromRig(rig.Rig1ModeText);
    status_.setButtonText(Button::btnMode, s_.Logg.Mode);
}

// Radio 2 is shown, never followed: a second radio on another mode must not change the
// logger's band or mode.
void TRigLink::Radio2Changed(const TRigState& state) {
    TRigCtrl& rig = s_.RigCtrl;
    if (!state.Online) {
        ShowOffline(2, true);
        rig.Rig2Online = false;
        return;
    }
    panel_.setRigLabel(2, RigLabel::Freq, FormatFreq(state.RxHz));
    panel_.setRigLabel(2, RigLabel::TxFrq, FormatFreq(state.RxHz + state.RitHz));
    rig.Rig2ModeText = std::string(RigModeText(state.Mode));
    panel_.setRigLabel(2, RigLabel::Mode, rig.Rig2ModeText);
    panel_.setRigLabel(2, RigLabel::Rit, FormatFreq(state.RitHz));
    rig.Rig2Freq = state.RxHz;
    rig.Rig2BandText = FreqToBand(state.RxHz);
    rig.Rig2Online = true;
}

void TRigLink::ShowOffline(int radio, bool withStatus) {
    for (RigLabel label :
         {RigLabel::Freq, RigLabel::TxFrq, RigLabel::Mode, RigLabel::Modell, RigLabel::Rit})
        panel_.setRigLabel(radio, label, NoData);
    if (withStatus)
        panel_.setRigLabel(radio, RigLabel::Status, NoData);
}

void TRigLink::SetModeFromRig(std::string_view text) {
    if (!WritesAllowed())
        return;
    TLogg& L = s_.Logg;
    if (Has(text, "CW")) {
        L.Mode = "CW";
        return;
    }
    const ContestKindCode kind = s_.ContestKind;
    if (kind == ckMT || (kind == ckSAC && Has(text, "SB")))
        L.Mode = "PH";
    else
        L.Mode = std::string(text);
    if (!L.IsNac)
        return;
    for (std::string_view m : {"SB", "DIG", "FM", "AM"})
        if (Has(text, m))
            L.Mode = m == "SB" ? "SSB" : std::string(m);
}

bool TRigLink::WritesAllowed() const {
    return s_.RigCtrl.Rig1Online && s_.RigCtrl.RigCtrlOn;
}

bool TRigLink::Rig1Online() const {
    return s_.RigCtrl.Rig1Online;
}

void TRigLink::SetMode(RigMode mode) {
    if (WritesAllowed() && radios_[0])
        radios_[0]->SetMode(mode);
}

void TRigLink::SetSimplexFrequency(std::int64_t hz) {
    if (WritesAllowed() && radios_[0])
        radios_[0]->SetSimplexFrequency(hz);
}

std::int64_t TRigLink::ReceiveFrequency() {
    return radios_[0] ? radios_[0]->State().RxHz : s_.RigCtrl.Rig1Freq;
}

} // namespace tarvo
