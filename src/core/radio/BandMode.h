#pragma once

#include "session/MainView.h"
#include "session/TSession.h"

#include <array>
#include <string_view>

namespace tarvo {

inline constexpr std::array<std::string_view, 5> HfBands{"80", "40", "20", "15", "10"};
inline constexpr std::array<std::string_view, 5> NacBands{"10", "6", "2", "07", "02"};
inline constexpr std::array<std::string_view, 5> NacBandStartHz{"28000000", "50000000", "144000000",
                                                                "432000000", "1296000000"};

// The one place where the current band and mode change. Radio tuning joins it with the
// radio link; until then these are the station-side steps.
class TBandMode {
public:
    TBandMode(TSession& session, EntryLineView& entry, StatusBarView& status);

    void SetMode(std::string_view mode);
    // how: 1 band up, 0 band down, 3 keep the index, 9 select index directly.
    void SetBand(int index, int how);
    // Goes straight to HF band index 0..4 ("80" .. "10").
    void SelectBandIndex(int index);
    void SetNacBand(int index);
    void RefreshReportFields();

private:
    void SetModeCW();
    void SetModePhone();

    TSession& s_;
    EntryLineView& entry_;
    StatusBarView& status_;
    int bandTag_ = 1; // "40"
};

} // namespace tarvo
