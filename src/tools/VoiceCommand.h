#pragma once

namespace tarvo::cli {

// "voice-record FILE SECONDS [--format N]": a voice message recorded from the default input
// as the voice keyer's "Spela in" and "Stop" make it; prints the file's full path.
int VoiceRecordCommand(int argc, char* argv[]);
// "voice-play N [--stop-after MS]": slot N of the current profile played as F-key N plays
// it, through a recording port driver, one line per event. argv[1] is the command's name.
int VoicePlayCommand(int argc, char* argv[]);

} // namespace tarvo::cli
