#pragma once

namespace tarvo::cli {

// "rig status|watch|freq|mode ...": the radios of the current profile through their
// rigctld, with the program's own radio code. argv[1] is "rig". Returns the exit code:
// 0 done, 1 a radio offline or refusing, 2 a bad command line (and nothing sent).
int RigCommand(int argc, char* argv[]);

} // namespace tarvo::cli
