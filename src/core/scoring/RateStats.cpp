#include "scoring/RateStats.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace tarvo {

namespace {

using Minute = std::int64_t; // minutes since day 0 of the log's dates
constexpr Minute MinutesPerDay = 24 * 60;
constexpr std::chrono::sys_days DayZero{std::chrono::year{1899} / 12 / 30};

// The bands of tblRate's columns, in their order.
constexpr std::array<std::string_view, 5> RateBands{"80", "40", "20", "15", "10"};

struct QsoTime {
    Minute Day;
    int ClockMinutes;
    Minute At() const { return Day * MinutesPerDay + ClockMinutes; }
    int Hour() const { return ClockMinutes / 60; }
};

Minute MinuteOf(std::chrono::system_clock::time_point t) {
    return std::chrono::floor<std::chrono::minutes>(t - DayZero).count();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "hhmm", perhaps followed by seconds, which do not count.
std::optional<int> ClockMinutesOf(const TValue& utc) {
    const auto* text = std::get_if<std::string>(&utc);
    if (text == nullptr || text->size() < 4)
        return std::nullopt;
    const std::string& s = *text;
    for (int i = 0; i < 4; ++i)
        if (!IsDigit(s[i]))
            return std::nullopt;
    const int hour = (s[0] - '0') * 10 + (s[1] - '0');
    const int minute = (s[2] - '0') * 10 + (s[3] - '0');
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return hour * 60 + minute;
}

// Shows a scan the whole log in log order through tblShadow, and gives tblShadow back its
// filter and index when the scan ends.
class ShadowScan {
public:
    explicit ShadowScan(TDataSet& shadow)
        : shadow_(shadow), filter_(shadow.Filter()), indexName_(shadow.IndexName()),
          indexFields_(shadow.IndexFieldNames()), date_(shadow.FieldIndex("Date")),
          utc_(shadow.FieldIndex("UTC")) {
        // Rows in log order; only what is set is changed, as a new filter moves the cursor.
        if (!filter_.empty())
            shadow_.SetFilter({});
        if (!indexName_.empty() || !indexFields_.empty())
            shadow_.SetIndexFieldNames("");
    }
    ~ShadowScan() {
        if (shadow_.IndexName() != indexName_ || shadow_.IndexFieldNames() != indexFields_) {
            if (indexName_.empty())
                shadow_.SetIndexFieldNames(indexFields_);
            else
                shadow_.SetIndexName(indexName_);
        }
        if (!filter_.empty())
            shadow_.SetFilter(filter_);
    }
    ShadowScan(const ShadowScan&) = delete;
    ShadowScan& operator=(const ShadowScan&) = delete;

    int Count() const { return shadow_.RecordCount(); }

    // Nothing for a row without a date or a readable time.
    std::optional<QsoTime> TimeAt(int recNo) const {
        const TRow* row = shadow_.RowAt(recNo);
        if (row == nullptr || date_ < 0 || utc_ < 0)
            return std::nullopt;
        const auto* date = std::get_if<TDateTime>(&row->Values[static_cast<std::size_t>(date_)]);
        const auto clock = ClockMinutesOf(row->Values[static_cast<std::size_t>(utc_)]);
        if (date == nullptr || !clock)
            return std::nullopt;
        return QsoTime{static_cast<Minute>(std::floor(date->Days)), *clock};
    }

private:
    TDataSet& shadow_;
    std::vector<TFilterTerm> filter_;
    std::string indexName_;
    std::string indexFields_;
    int date_;
    int utc_;
};

int CountBetween(const ShadowScan& scan, Minute from, Minute to) {
    int count = 0;
    const int rows = scan.Count();
    for (int r = 0; r < rows; ++r)
        if (const auto t = scan.TimeAt(r); t && t->At() >= from && t->At() <= to)
            ++count;
    return count;
}

std::string RateText(double perHour) {
    char text[32];
    std::snprintf(text, sizeof text, "%3.0f", perHour);
    return text;
}

// The rate over the last `qsos` QSOs: the span runs from the row `qsos` places before the
// last to the last. A span that is not positive has no rate and shows "-".
std::string QsoRateText(const ShadowScan& scan, int qsos) {
    const int last = scan.Count() - 1;
    const auto to = scan.TimeAt(last);
    const auto from = scan.TimeAt(last - qsos);
    if (!to || !from || to->At() <= from->At())
        return "-";
    return RateText(qsos * 60.0 / static_cast<double>(to->At() - from->At()));
}

struct ContestHour {
    bool Outside;
    int Slot; // 1 to 24 inside the contest
};

// Contest hour 1 starts at 12:00 on the first row's date; a QSO on that date before 12:00
// belongs to the next day.
ContestHour ContestHourOf(const QsoTime& t, Minute firstDay) {
    const int hour = t.Hour();
    Minute day = t.Day - firstDay;
    if (day == 0 && hour < 12)
        day = 1;
    return {day < 0 || day > 1, day == 0 ? hour - 11 : hour + 13};
}

// Rows in time order fill hour after hour; a row outside the contest ends the count, and
// one that falls before the current hour leaves the hours after it at 0.
std::array<int, 24> CountHours(const ShadowScan& scan) {
    std::array<int, 24> counts{};
    const auto first = scan.TimeAt(0);
    if (!first)
        return counts;
    const int rows = scan.Count();
    int hour = 1;
    for (int r = 0; r < rows && hour <= 24;) {
        const auto t = scan.TimeAt(r);
        if (!t) {
            ++r;
            continue;
        }
        const ContestHour c = ContestHourOf(*t, first->Day);
        if (c.Outside)
            break;
        if (c.Slot == hour) {
            ++counts[static_cast<std::size_t>(hour - 1)];
            ++r;
        } else {
            ++hour;
        }
    }
    return counts;
}

std::array<int, 5> CountBands(const TDataSet& shadow) {
    std::array<int, 5> counts{};
    const int band = shadow.FieldIndex("Band");
    const int rows = shadow.RecordCount();
    for (int r = 0; r < rows && band >= 0; ++r) {
        const auto* text = std::get_if<std::string>(&shadow.RowAt(r)->Values[band]);
        for (std::size_t b = 0; text != nullptr && b < RateBands.size(); ++b)
            if (*text == RateBands[b])
                ++counts[b];
    }
    return counts;
}

void EmptyTable(TMemTable& table) {
    table.Close();
    table.Open();
}

} // namespace

TRateStats::TRateStats(TDM1& dm, const TLogg& logg, const Clock& clock, RateView& view)
    : dm_(dm), logg_(logg), clock_(clock), view_(view) {}

bool TRateStats::HasRows() const {
    return logg_.LogOpen && dm_.tblShadow.Active() && dm_.Logg.RowCount() > 0;
}

void TRateStats::Kollatiden1Click() {
    if (!HasRows())
        return;
    const ShadowScan scan(dm_.tblShadow);
    const Minute now = MinuteOf(clock_.nowUtc());
    const int last10 = CountBetween(scan, now - 10, now);
    view_.lblL10(std::to_string(last10));
    view_.lbl10Rate(std::to_string(last10 * 6));
    view_.lblL60(std::to_string(CountBetween(scan, now - 60, now)));
}

void TRateStats::CalcQPH() {
    if (!HasRows())
        return;
    const ShadowScan scan(dm_.tblShadow);
    if (scan.Count() > 10)
        view_.lbl10QRate(QsoRateText(scan, 10));
    if (scan.Count() > 100)
        view_.lbl100QRate(QsoRateText(scan, 100));
    hourCounts_ = CountHours(scan);
    view_.showHourChart(hourCounts_, HourLabels);
}

void TRateStats::CalcHourRate() {
    if (!HasRows())
        return;
    EmptyTable(dm_.tblRate);
    accumulated_ = 0;
    const ShadowScan scan(dm_.tblShadow);
    // An index by field names, not a new index of the log, which would be saved with it.
    dm_.tblShadow.SetIndexFieldNames("UTC");
    for (const std::string_view label : HourLabels) {
        const std::string hour(label);
        dm_.tblShadow.SetRange(hour + "00", hour + "59");
        WriteToRateTable(label);
        dm_.tblShadow.CancelRange();
    }
}

void TRateStats::WriteToRateTable(std::string_view label) {
    const std::array<int, 5> bands = CountBands(dm_.tblShadow);
    int total = 0;
    for (const int count : bands)
        total += count;
    accumulated_ += total;
    TMemTable& rate = dm_.tblRate;
    if (!rate.Active())
        rate.Open();
    rate.Append();
    rate.SetText("Hour", label);
    for (std::size_t b = 0; b < RateBands.size(); ++b)
        rate.SetValue(RateBands[b], bands[b]);
    rate.SetValue("Tot", total);
    rate.SetValue("Acc", accumulated_);
    rate.Post();
}

} // namespace tarvo
