#pragma once

#include <chrono>
#include <string>

namespace tarvo {

// "YYYY-MM-DD" of a UTC instant: the program's date form.
std::string UtcDateText(std::chrono::system_clock::time_point t);
// "hh:mm:ss" of a UTC instant.
std::string UtcTimeText(std::chrono::system_clock::time_point t);

} // namespace tarvo
