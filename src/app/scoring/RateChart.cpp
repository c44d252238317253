/*
 * Shows the QSO rate per hour over 24 hours as a stacked bar chart with one bar set per hour.
 * showHourChart replaces every set's values and title in one pass and rescales the rate axis to
 * the highest count. clearSeries empties the sets but leaves the titles and the axis range as they
 * were.
 */
#include "scoring/RateChart.h"

#include "scoring/PanelCells.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace tarvo {

namespace {

// Must match the 24-entry arrays that showHourChart takes.
constexpr int Hours = 24;

} // namespace

TRateChart::TRateChart(QWidget* parent) : QChartView(parent) {
    setObjectName("Ch1");
    setRenderHint(QPainter::Antialiasing);
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    auto* hours = new QBarCategoryAxis(chart);
    // The category captions run from 1 to 24, so slot k is labelled k+1.
    for (int k = 1; k <= Hours; ++k)
        hours->append(QString::number(k));
    hours->setTitleText(QStringLiteral("Timmar från 12.00z"));
    hours->setTruncateLabels(false);
    rate_ = new QValueAxis(chart);
    rate_->setTitleText(QStringLiteral("Rate per timme"));
    rate_->setLabelFormat(QStringLiteral("%d"));
    // This is the starting range, used until the first showHourChart.
    rate_->setRange(0, 10);
    chart->addAxis(hours, Qt::AlignBottom);
    chart->addAxis(rate_, Qt::AlignLeft);
    // Each hour's set holds its count at its own hour and nothing elsewhere, so that a
    // slot shows one bar in the hour's own colour and the legend names every hour.
    series_ = new QStackedBarSeries(chart);
    series_->setBarWidth(0.8);
    for (QBarSet*& bar : bars_) {
        bar = new QBarSet(QString(), series_);
        series_->append(bar);
    }
    chart->addSeries(series_);
    series_->attachAxis(hours);
    series_->attachAxis(rate_);
    setChart(chart);
}

void TRateChart::showHourChart(const std::array<int, 24>& counts,
                               const std::array<std::string_view, 24>& labels) {
    int highest = 0;
    for (std::size_t k = 0; k < bars_.size(); ++k) {
        QBarSet* bar = bars_[k];
        const QString title = Q(labels[k]);
        bar->setLabel(title);
        // For hour 3 with 12 QSOs, the set holds 24 values: 12 at index 3 and 0 in every other
        // slot, so stacking adds nothing to the other hours.
        QList<qreal> values(Hours, 0);
        values[static_cast<qsizetype>(k)] = counts[k];
        // The old values are removed before the new ones are appended. Appending alone would grow
        // the set past 24.
        bar->remove(0, bar->count());
        bar->append(values);
        highest = std::max(highest, counts[k]);
    }
    // The top is at least 1, so an empty log still gives a valid 0..1 range. applyNiceNumbers then
    // rounds the ends to tidy ticks.
    rate_->setRange(0, std::max(highest, 1));
    rate_->applyNiceNumbers();
}

void TRateChart::clearSeries() {
    for (QBarSet* bar : bars_)
        bar->remove(0, bar->count());
}

} // namespace tarvo
