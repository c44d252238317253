#pragma once

#include "logstore/LogEvents.h"

#include <string>
#include <vector>

namespace tarvo::test {

// Records what the log store asks of scoring and the windows, in order.
struct RecordingLogEvents final : LogEvents {
    std::vector<std::string> calls;

    void RecalculateLog() override { calls.push_back("RecalculateLog"); }
    void ScoreLastQso() override { calls.push_back("ScoreLastQso"); }
    void RefreshMultiplierWindow() override { calls.push_back("RefreshMultiplierWindow"); }
    void RebuildWorkedStations() override { calls.push_back("RebuildWorkedStations"); }
    void StationWorked(std::string_view, std::string_view, std::string_view) override {
        calls.push_back("StationWorked");
    }
    void ClearRateChart() override { calls.push_back("ClearRateChart"); }
    void ShowNextSerial() override { calls.push_back("ShowNextSerial"); }
};

} // namespace tarvo::test
