#include "logstore/DateNumber.h"

#include "text/Text.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tarvo {

namespace {

using namespace std::chrono;

constexpr sys_days DayZero{year{1899} / December / 30};

std::optional<int> Number(std::string_view s, std::size_t minDigits, std::size_t maxDigits) {
    if (s.size() < minDigits || s.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string DateNumberText(double days) {
    if (!std::isfinite(days) || std::fabs(days) > 3e6)
        return {};
    const year_month_day ymd{DayZero + std::chrono::days{static_cast<int>(std::floor(days))}};
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

std::optional<double> ParseDateText(std::string_view text) {
    const std::string t = Trim(text);
    const auto dash1 = t.find('-');
    const auto dash2 = dash1 == std::string::npos ? dash1 : t.find('-', dash1 + 1);
    if (dash2 == std::string::npos)
        return std::nullopt;
    const std::string_view s(t);
    const auto y = Number(s.substr(0, dash1), 4, 4);
    const auto m = Number(s.substr(dash1 + 1, dash2 - dash1 - 1), 1, 2);
    const auto d = Number(s.substr(dash2 + 1), 1, 2);
    if (!y || !m || !d || *m < 1 || *d < 1)
        return std::nullopt;
    const year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)},
                             day{static_cast<unsigned>(*d)}};
    if (!ymd.ok())
        return std::nullopt;
    return static_cast<double>((sys_days{ymd} - DayZero).count());
}

bool IsDate(std::string_view text) {
    return ParseDateText(text).has_value();
}

} // namespace tarvo
