#pragma once

#include "cw/AutoCq.h"

#include <string_view>

namespace tarvo::test {

// Auto-CQ's controls, keeping only whether its timer runs.
struct FakeAutoCqView final : AutoCqView {
    bool timer = false;
    void setBarMax(int) override {}
    void setBarPosition(int) override {}
    void setBarStartColor(int) override {}
    void setBarEndColor(int) override {}
    void setRptMin(std::string_view) override {}
    void setDelayLabel(std::string_view) override {}
    void setControlsEnabled(bool) override {}
    void setTimerRunning(bool on) override { timer = on; }
    void showDelaySetting(std::string_view) override {}
};

} // namespace tarvo::test
