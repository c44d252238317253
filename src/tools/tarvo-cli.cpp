// Command-line tool over the program's core: the same program folder, no windows.
#include "callsigns/CallParser.h"
#include "callsigns/MasterCallDB.h"
#include "callsigns/PrefixListWriter.h"
#include "geo/Locator.h"
#include "logstore/LogDump.h"
#include "logstore/LogFile.h"
#include "platform/AppFolder.h"
#include "platform/DurableFile.h"
#include "session/Version.h"
#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Usage = R"(Användning: tarvo-cli [flagga | kommando]

  --version       visa versionen
  --help          visa denna hjälp
  dump LOGG.bin   skriv ut loggfilens fält och rader, fälten åtskilda av tabb
  qrb LOK1 LOK2   avstånd (km) och riktning (grader) från LOK1 till LOK2
  loc LAT LON     lokatorn för en position i grader (decimalpunkt eller -komma)
  lookup ANROP... land, prefix, kontinent, DXCC-nummer och position för varje anrop
                  (ur prefix.lst i programmappen)
  scp MÖNSTER     kända anrop som innehåller mönstret ("?" för okänt tecken), ur master.dta
  make-master MASTER.SCP -o master.dta
                  skriv master.dta ur textfilen MASTER.SCP (ett anrop per rad)
  make-prefix-list CTY.CSV -o prefix.lst
                  skriv prefixlistan ur landfilen cty.csv; exakta anrop ("=ANROP") och
                  prefix med "/" går inte att skriva som masker och lämnas därför ute,
                  liksom zon- och positionsundantag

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

int Qrb(std::string_view from, std::string_view to) {
    for (std::string_view loc : {from, to})
        if (!tarvo::IsValidLocator(loc)) {
            std::string text = tarvo::LocErrorText(loc);
            std::erase(text, '\r');
            std::cerr << "tarvo-cli: " << text << "\n";
            return 1;
        }
    const std::string a = tarvo::AsciiUpper(from);
    const std::string b = tarvo::AsciiUpper(to);
    tarvo::TLocator l;
    tarvo::CalcQrbQtf(l, a, b);
    char line[64];
    std::snprintf(line, sizeof line, "%.3f km %.1f°\n", l.Qrb, l.Qtf);
    std::cout << line;
    return 0;
}

int Loc(const char* latText, const char* lonText) {
    const auto lat = tarvo::ParseDecimal(latText, ".,");
    const auto lon = tarvo::ParseDecimal(lonText, ".,");
    if (!lat || !lon || *lat < -90 || *lat >= 90 || *lon < -180 || *lon >= 180) {
        std::cerr << "tarvo-cli: ogiltig position " << latText << " " << lonText
                  << " (latitud från -90 till under 90, longitud från -180 till under 180)\n";
        return 1;
    }
    std::cout << tarvo::LatLonToLoc(*lon, *lat) << "\n";
    return 0;
}

std::string FileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int MakePrefixListCommand(const char* cty, const char* out) {
    const std::string text = FileText(cty);
    if (text.empty()) {
        std::cerr << "tarvo-cli: kan inte läsa " << cty << "\n";
        return 1;
    }
    const std::string error =
        tarvo::WriteFileDurably(out, tarvo::MakePrefixList(tarvo::ReadCtyCsv(text)));
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    return 0;
}

// The program folder as the program prepares it, shipped data included.
std::filesystem::path PreparedAppFolder(const char* self) {
    const auto getenv = [](const char* name) { return std::getenv(name); };
    const std::filesystem::path app = tarvo::ResolveAppFolder(getenv);
    const std::filesystem::path exeDir =
        std::filesystem::absolute(std::filesystem::path(self)).parent_path();
    for (const std::string& error :
         tarvo::PrepareAppFolder(app, tarvo::ResolveDataFolder(exeDir, getenv)))
        std::cerr << "tarvo-cli: " << error << "\n";
    return app;
}

int MakeMasterCommand(const char* scp, const char* out) {
    const std::string text = FileText(scp);
    if (text.empty()) {
        std::cerr << "tarvo-cli: kan inte läsa " << scp << "\n";
        return 1;
    }
    const std::string error = tarvo::WriteFileDurably(out, tarvo::MakeMasterFile(text));
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    return 0;
}

int Scp(const char* self, const char* pattern) {
    tarvo::TMasterCallDB mc;
    const std::string error = mc.LoadMasterFile(PreparedAppFolder(self) / "master.dta");
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    mc.FindPartial(pattern);
    for (const std::string& call : mc.MatchList())
        std::cout << call << "\n";
    return 0;
}

int Lookup(const char* self, int count, char* calls[]) {
    const std::filesystem::path app = PreparedAppFolder(self);
    tarvo::TCallParser parser;
    parser.SetPrefixFile("prefix.lst", app);
    for (int i = 0; i < count; ++i) {
        tarvo::TDxc dxc;
        parser.LookupCountry(dxc, calls[i]);
        char position[64];
        std::snprintf(position, sizeof position, "%.2f\t%.2f", dxc.DxLat, dxc.DxLon);
        std::cout << calls[i] << '\t' << dxc.DxPrefix << '\t' << dxc.DxName << '\t'
                  << dxc.DxContinent << '\t' << dxc.DxccNr << '\t' << position << '\n';
    }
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
    if (arg == "make-prefix-list") {
        if (argc != 5 || std::string_view(argv[3]) != "-o") {
            std::cerr << "tarvo-cli: make-prefix-list CTY.CSV -o prefix.lst\n" << Usage;
            return 2;
        }
        return MakePrefixListCommand(argv[2], argv[4]);
    }
    if (arg == "make-master") {
        if (argc != 5 || std::string_view(argv[3]) != "-o") {
            std::cerr << "tarvo-cli: make-master MASTER.SCP -o master.dta\n" << Usage;
            return 2;
        }
        return MakeMasterCommand(argv[2], argv[4]);
    }
    if (arg == "scp") {
        if (argc != 3) {
            std::cerr << "tarvo-cli: scp tar ett mönster\n" << Usage;
            return 2;
        }
        return Scp(argv[0], argv[2]);
    }
    if (arg == "lookup")
        return Lookup(argv[0], argc - 2, argv + 2);
    if (arg == "qrb" || arg == "loc") {
        if (argc != 4) {
            std::cerr << "tarvo-cli: " << arg << " tar två värden\n" << Usage;
            return 2;
        }
        return arg == "qrb" ? Qrb(argv[2], argv[3]) : Loc(argv[2], argv[3]);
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
