#pragma once

namespace tarvo::cli {

// "live-list": the recorder's list of recordings, rebuilt from "LiveAudioFiles" as at the
// recorder's start, one row a line with its fields separated by tabs. argv[1] is the
// command's name.
int LiveListCommand(int argc, char* argv[]);

// "live-record SECONDS [--format N]": the recorder's "Spela in" on the default input, and
// "Stop" once the file holds that much sound; prints the new file's path.
int LiveRecordCommand(int argc, char* argv[]);

} // namespace tarvo::cli
