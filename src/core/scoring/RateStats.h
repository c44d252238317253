#pragma once

#include "logstore/TDM1.h"
#include "platform/Clock.h"
#include "state/TLogg.h"

#include <array>
#include <string>
#include <string_view>

namespace tarvo {

// SAC runs 24 hours from 12:00 UTC: the clock hour of each contest hour, in contest order.
inline constexpr std::array<std::string_view, 24> HourLabels{
    "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23",
    "00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"};

// The rate panel and the hourly chart of the SAC tab.
class RateView {
public:
    virtual ~RateView() = default;
    virtual void lblL10(std::string_view text) = 0;      // QSOs in the last 10 minutes
    virtual void lbl10Rate(std::string_view text) = 0;   // that count per hour
    virtual void lblL60(std::string_view text) = 0;      // QSOs in the last 60 minutes
    virtual void lbl10QRate(std::string_view text) = 0;  // rate over the last 10 QSOs
    virtual void lbl100QRate(std::string_view text) = 0; // rate over the last 100 QSOs
    // Replaces every bar: series k is titled labels[k] and has one bar of height counts[k].
    virtual void showHourChart(const std::array<int, 24>& counts,
                               const std::array<std::string_view, 24>& labels) = 0;
};

// QSO rates of a SAC log, read through tblShadow so that the log grid stays where it is.
// Every computation sees the whole log and gives tblShadow back its filter and index.
// Without an open log that has rows, nothing happens.
class TRateStats {
public:
    TRateStats(TDM1& dm, const TLogg& logg, const Clock& clock, RateView& view);

    // QSOs of the last 10 and 60 minutes.
    void Kollatiden1Click();
    // Rates over the last 10 and 100 QSOs, and the QSOs of each contest hour.
    void CalcQPH();
    // Fills tblRate: QSOs per clock hour and band with running totals.
    void CalcHourRate();
    // Appends the row of one hour from the rows tblShadow shows.
    void WriteToRateTable(std::string_view label);

    // The chart's counters from the last CalcQPH; counter k is contest hour k + 1.
    const std::array<int, 24>& HourCounts() const { return hourCounts_; }

private:
    bool HasRows() const;

    TDM1& dm_;
    const TLogg& logg_;
    const Clock& clock_;
    RateView& view_;
    std::array<int, 24> hourCounts_{};
    int accumulated_ = 0;
};

} // namespace tarvo
