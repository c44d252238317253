// Command-line tool over the program's core: the same program folder, no windows.
#include "session/Version.h"

#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view Usage = R"(Användning: tarvo-cli [flagga]

  --version   visa versionen
  --help      visa denna hjälp

Programmappen är $TARVO_HOME, annars $XDG_DATA_HOME/tarvo.
)";

} // namespace

int main(int argc, char* argv[]) {
    const std::string_view arg = argc > 1 ? argv[1] : "--help";
    if (argc > 2) {
        std::cerr << "tarvo-cli: för många argument\n" << Usage;
        return 2;
    }
    if (arg == "--version") {
        std::cout << tarvo::AppTitle << " (" << tarvo::VersionText << ")\n";
        return 0;
    }
    if (arg == "--help" || arg == "-h") {
        std::cout << Usage;
        return 0;
    }
    std::cerr << "tarvo-cli: okänd flagga " << arg << "\n" << Usage;
    return 2;
}
