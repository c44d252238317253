#pragma once

#include <string_view>

namespace tarvo {

// What the rest of the program does when the log changes: scoring, the multiplier and
// worked-station windows, the rate chart and the serial number. The log store decides
// when each runs; the subsystems that own them implement it.
class LogEvents {
public:
    virtual ~LogEvents() = default;
    // Recompute the whole log of the active contest and refresh its score panel.
    virtual void RecalculateLog() = 0;
    // Compute the points of the QSO just posted and refresh the score panel.
    virtual void ScoreLastQso() = 0;
    virtual void RefreshMultiplierWindow() = 0;
    virtual void RebuildWorkedStations() = 0;
    // A QSO was logged: its station marked among the worked stations, the lists shown.
    virtual void StationWorked(std::string_view call, std::string_view band,
                               std::string_view date) = 0;
    virtual void ClearRateChart() = 0;
    // Compute the next serial number and show it in the entry line.
    virtual void ShowNextSerial() = 0;
};

} // namespace tarvo
