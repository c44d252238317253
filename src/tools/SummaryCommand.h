#pragma once

namespace tarvo::cli {

// "summary LOG.bin [--format txt|htm|pdf] [-o OUT] [--profile NAME] [--contest NAME]": the
// contest summary sheet of the log, with the station of the profile. Without -o the lines
// go to standard output; with it, the file the window's buttons write (pdf: the printed
// sheet on A4). Exit code 1 after a message when nothing could be written, 2 for a bad
// command line. argv[1] is the command's name.
int SummaryCommand(int argc, char* argv[]);

} // namespace tarvo::cli
