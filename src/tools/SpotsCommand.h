#pragma once

namespace tarvo::cli {

// "spots listen [--socket PATH] [--count N] [--timeout SECONDS]": receives spots on the
// spot socket as the program does and prints what the program would make of each
// datagram, one line each. argv[1] is "spots". Returns the exit code: 0 when it ended as
// asked (count, time or SIGINT/SIGTERM), 1 when the socket could not be had, 2 for a bad
// command line.
int SpotsCommand(int argc, char* argv[]);

} // namespace tarvo::cli
