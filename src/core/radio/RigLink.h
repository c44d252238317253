#pragma once

#include "radio/BandMode.h"
#include "radio/RadioLink.h"
#include "rig/RigctldRadio.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/StatusBarView.h"
#include "state/TLogg.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

// The value labels of one radio on the rig panel.
enum class RigLabel { Modell, Status, Freq, TxFrq, Rit, Mode };

class RigPanelView {
public:
    virtual ~RigPanelView() = default;
    virtual void setRigLabel(int radio, RigLabel label, std::string_view text) = 0;
};

struct TRigLinkInputs {
    TLogg& Logg;
    TRigCtrl& RigCtrl;
    const ContestKindCode& ContestKind;
    const TStationSettings& Station;
};

// The radio link: both radios followed on the rig panel, radio 1 driving the logger's
// frequency, band and mode, and the writes of band and mode switching sent to radio 1.
class TRigLink : public RadioLink {
public:
    // Connects one radio (1 or 2) to its server; `changed` is then called on a thread of
    // the radio's own.
    using Connect =
        std::function<std::unique_ptr<TRigctldRadio>(int radio, TRigctldRadio::Changed changed)>;
    // Runs a call on the user-interface thread.
    using Post = std::function<void(std::function<void()>)>;

    TRigLink(const TRigLinkInputs& inputs, RigPanelView& panel, StatusBarView& status,
             TBandMode& bandMode, Connect connect, Post post);
    ~TRigLink() override;
    TRigLink(const TRigLink&) = delete;
    TRigLink& operator=(const TRigLink&) = delete;

    // Connects both radios and switches radio control on; a server not up yet leaves it
    // on, the radio offline until the server answers.
    void CreateRigControl();
    // Drops both connections; radio 1 is then offline.
    void Disconnect();
    // While a log is written by hand the radios are not followed: the link is dropped, and
    // made again afterwards while radio control is on.
    void FollowManualEntry(bool manual);

    // A radio's new state, on the user-interface thread.
    void RigChanged(int radio, const TRigState& state);
    void SetModeFromRig(std::string_view text);

    bool Rig1Online() const override;
    void SetMode(RigMode mode) override;
    void SetSimplexFrequency(std::int64_t hz) override;
    std::int64_t ReceiveFrequency() override;
    void DisableRigControl() override;

private:
    void Radio1Changed(const TRigState& state);
    void Radio2Changed(const TRigState& state);
    void ShowOffline(int radio, bool withStatus);
    bool WritesAllowed() const;

    TRigLinkInputs s_;
    RigPanelView& panel_;
    StatusBarView& status_;
    TBandMode& bandMode_;
    Connect connect_;
    Post post_;
    std::array<std::unique_ptr<TRigctldRadio>, 2> radios_;
    std::shared_ptr<TRigLink*> alive_; // posted calls find the link gone, or its radios
};

} // namespace tarvo
