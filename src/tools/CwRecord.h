#pragma once

namespace tarvo::cli {

// "cw-record TEXT [--speed CPM] [--weight N]": keys TEXT on the DTR line of a recording
// driver with real sleeps and prints every line change as "<µs since the start> <line>
// <1|0>". argv[1] is "cw-record". Returns the exit code: 2 for a bad command line.
int CwRecord(int argc, char* argv[]);

} // namespace tarvo::cli
