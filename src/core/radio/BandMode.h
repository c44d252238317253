#pragma once

#include "platform/Dialogs.h"
#include "radio/RadioLink.h"
#include "settings/ReportFields.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/EntryLineView.h"
#include "state/StatusBarView.h"
#include "state/TLogg.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

namespace tarvo {

inline constexpr std::array<std::string_view, 5> HfBands{"80", "40", "20", "15", "10"};
inline constexpr std::array<std::string_view, 5> NacBands{"10", "6", "2", "07", "02"};
inline constexpr std::array<std::string_view, 5> NacBandStartHz{"28000000", "50000000", "144000000",
                                                                "432000000", "1296000000"};

// The session's fields that band and mode switching reads and writes. The contest kind and
// the NAC section change during a session, so they are the session's own fields.
struct TBandModeInputs {
    TLogg& Logg;
    const ContestKindCode& ContestKind;
    const NacSectionCode& NacSection;
    const TStationSettings& Station;
    TRigCtrl& RigCtrl;
};

// The one place where the current band and mode change: the session's band and mode, the
// buttons and report fields, and radio 1 when it is online and radio control is on.
class TBandMode : public ReportFields {
public:
    // Runs `then` once `wait` has passed, without blocking: a radio needs time to reach
    // a new frequency.
    using Later = std::function<void(std::chrono::milliseconds wait, std::function<void()> then)>;

    // Without a radio link (or a dialog service) no radio is ever online.
    TBandMode(const TBandModeInputs& inputs, EntryLineView& entry, StatusBarView& status,
              RadioLink* radio = nullptr, Dialogs* dialogs = nullptr, Later later = {});

    void SetMode(std::string_view mode);
    // how: 1 band up, 0 band down, 3 keep the index, 9 select index directly.
    void SetBand(int index, int how);
    // Goes straight to HF band index 0..4 ("80" .. "10").
    void SelectBandIndex(int index);
    // The band button's tag, as the radio's frequency gives it; the band is not changed.
    void SetBandTag(int index) { bandTag_ = index; }
    void SetNacBand(int index);
    void RefreshReportFields() override;
    int ModeTag() const { return modeTag_; }
    void SetModeTag(int tag) { modeTag_ = tag; }
    bool RadioOn() const;

private:
    void SetModeCW();
    void SetModePhone();
    void Tune(std::int64_t hz);
    void CheckNacFrequency(std::int64_t sent);
    void ReadTransverterIf(int nacIndex);

    TBandModeInputs s_;
    EntryLineView& entry_;
    StatusBarView& status_;
    RadioLink* radio_;
    Dialogs* dialogs_;
    Later later_;
    int bandTag_ = 1; // "40"
    int modeTag_ = 0; // btnMode's tag: 0 CW, 1 SSB, 2 FM, 3 DIG
};

} // namespace tarvo
