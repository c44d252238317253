#include "text/TimeText.h"

#include <cstdio>

namespace tarvo {

using namespace std::chrono;

std::string UtcDateText(system_clock::time_point t) {
    const year_month_day ymd{floor<days>(t)};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

std::string UtcTimeText(system_clock::time_point t) {
    const hh_mm_ss hms{floor<seconds>(t - floor<days>(t))};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return buf;
}

} // namespace tarvo
