#pragma once

namespace tarvo::cli {

// "calendar mt|nac144|nac28 YEAR": the twelve rows the calendar window shows for the year,
// fields apart by one tab. argv[1] is the command's name.
int CalendarCommand(int argc, char* argv[]);

} // namespace tarvo::cli
