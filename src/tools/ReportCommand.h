#pragma once

namespace tarvo::cli {

// "report LOG.bin [-o OUT.pdf] [--profile NAME] [--contest NAME]": the log through its
// contest's definition in "Reports" to the PDF that the preview's "PDF" writes (by default
// "ssa_mt.pdf" in the current folder), then "Antal sidor : N". Exit code 1 after a message
// when nothing was written, 2 for a bad command line.
int ReportCommand(int argc, char* argv[]);

} // namespace tarvo::cli
