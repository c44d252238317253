#pragma once

namespace tarvo::cli {

// "layout copy FROM TO": TO gets FROM's look, as the program reads it and a save writes it.
int LayoutCommand(int argc, char* argv[]);

} // namespace tarvo::cli
