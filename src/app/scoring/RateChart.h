#pragma once

#include <QChartView>

#include <array>
#include <string_view>

class QStackedBarSeries;
class QBarSet;
class QValueAxis;

namespace tarvo {

// The hourly chart `Ch1` on the SAC tab: 24 bar series, one per contest hour, each titled
// with the hour's clock label and holding one bar at its hour. The series are the 24 bar
// sets of one stacked bar series, so that each bar fills its hour's slot.
class TRateChart : public QChartView {
    Q_OBJECT
public:
    explicit TRateChart(QWidget* parent = nullptr);

    void showHourChart(const std::array<int, 24>& counts,
                       const std::array<std::string_view, 24>& labels);
    // Every series without bars, as after closing the log.
    void clearSeries();

private:
    QStackedBarSeries* series_ = nullptr;
    std::array<QBarSet*, 24> bars_{};
    QValueAxis* rate_ = nullptr;
};

} // namespace tarvo
