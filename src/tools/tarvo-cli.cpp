// Command-line tool over the program's core: the same program folder, no windows.
#include "logstore/LogDump.h"
#include "logstore/LogFile.h"
#include "session/Version.h"

#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view Usage = R"(Användning: tarvo-cli [flagga | kommando]

  --version       visa versionen
  --help          visa denna hjälp
  dump LOGG.bin   skriv ut loggfilens fält och rader, fälten åtskilda av tabb

Programmappen är $TARVO_HOME, annars $XDG_DATA_HOME/tarvo.
)";

int Dump(const char* path) {
    tarvo::TMemTable log;
    const std::string error = tarvo::ReadLogFile(log, path);
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    std::cout << tarvo::DumpLog(log);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string_view arg = argc > 1 ? argv[1] : "--help";
    if (arg == "dump") {
        if (argc != 3) {
            std::cerr << "tarvo-cli: dump tar en loggfil\n" << Usage;
            return 2;
        }
        return Dump(argv[2]);
    }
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
