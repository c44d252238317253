// Command-line tool over the program's core: the same program folder, no windows.
#include "astro/LocCalc.h"
#include "callsigns/CallParser.h"
#include "callsigns/MasterCallDB.h"
#include "callsigns/PrefixListWriter.h"
#include "geo/Locator.h"
#include "logstore/LogDump.h"
#include "logstore/LogFile.h"
#include "logstore/LogRecognition.h"
#include "logstore/OldLog.h"
#include "logstore/TDM1.h"
#include "platform/AppFolder.h"
#include "platform/DurableFile.h"
#include "platform/WholeFile.h"
#include "scoring/JultestScoring.h"
#include "scoring/MtScoring.h"
#include "scoring/NacScoring.h"
#include "scoring/NrauScoring.h"
#include "scoring/SacScoring.h"
#include "session/TSession.h"
#include "state/Version.h"
#include "text/Text.h"
#include "tools/AstroCommand.h"
#include "tools/AudioCommand.h"
#include "tools/CalendarCommand.h"
#include "tools/CwRecord.h"
#include "tools/ExportCommand.h"
#include "tools/LayoutCommand.h"
#include "tools/MailCommand.h"
#include "tools/MapCommand.h"
#include "tools/Recount.h"
#include "tools/ReportCommand.h"
#include "tools/RigCommand.h"
#include "tools/SpotsCommand.h"
#include "tools/SummaryCommand.h"
#include "tools/VoiceCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace tarvo::cli;

// Printed to standard output for --help, -h or no argument at all, and to standard error after
// every usage error in main and Export, which then exit with code 2; the other failures exit with
// 1.
constexpr std::string_view Usage = R"(Användning: tarvo-cli [flagga | kommando]

  --version       visa versionen
  --help          visa denna hjälp
  dump LOGG.bin   skriv ut loggfilens fält och rader, fälten åtskilda av tabb
  info LOGG.bin   tävlingen som loggen känns igen som, antalet QSO och poängen
                  omräknade ur loggen (egen lokator ur första QSO:ets skickade
                  meddelande, länder ur prefix.lst i programmappen)
  import LOGG.log -o LOGG.bin
                  läser en Cabrillofil till en binär logg och räknar om poängen, med
                  avstånden från den aktuella profilens lokator
  import GAMMAL.dbf -o LOGG.bin
                  gör om en gammal dBase-logg till en binär logg (den gamla filen
                  ändras inte)
  export --format cabrillo|edi|adif|csv|txt|html|xml LOGG.bin [--profile NAMN] [-o UT]
                  skriver loggen som menyns export gör, med stationsuppgifterna ur
                  profilen (annars den aktuella profilen i mt_main.ini)
  mail LOGG.bin [--profile NAMN] [--to ADRESS] [--cc ADRESS] [--bcc ADRESS]
       [--attach FIL]... [--cacert FIL] [--password-stdin] [--timeout SEKUNDER]
       [--save FIL.eml] [-v]
                  skickar loggens Cabrillo- eller EDI-fil med e-post som redigerarens
                  "Skicka Mail" gör (mer: tarvo-cli mail --help)
  layout copy FRÅN TILL
                  ger profilen TILL utseendet i profilen FRÅN (fönster, rutnät,
                  typsnitt och skal) som programmet läser och sparar det; resten av
                  TILL lämnas orört och TILL skapas om den saknas (namn i mappen
                  Profiles, ".pro" läggs till när det fattas)
  summary LOGG.bin [--format txt|htm|pdf] [-o UT] [--profile NAMN]
          [--contest NAMN]
                  tävlingens sammanställning med stationsuppgifterna ur profilen
                  (annars den aktuella profilen i mt_main.ini) och tävlingen som
                  loggen känns igen som (eller NAMN, t.ex. "MT CW", "NAC144MHz",
                  "SAC CW"); utan -o skrivs raderna ut, med -o skriver txt och htm
                  filen som fönstrets knappar och pdf arket som det skrivs ut (A4)
  report LOGG.bin [-o UT.pdf] [--profile NAMN] [--contest NAMN]
                  skriver loggutskriften som förhandsgranskningens "PDF" gör (utan -o
                  ssa_mt.pdf i aktuell mapp), genom tävlingens rapportunderlag i Reports,
                  och skriver "Antal sidor : N"; --contest tar en tävlings namn ("MT CW",
                  "NAC144MHz", "SAC CW" ...) eller "Portabel", annars känns loggen igen
  qrb LOK1 LOK2   avstånd (km) och riktning (grader) från LOK1 till LOK2
  loc LAT LON     lokatorn för en position i grader (decimalpunkt eller -komma)
  sun LOK [ÅÅÅÅ-MM-DD]
                  solens och månens uppgång, nedgång och högsta punkt (meridianpassage)
                  i lokatorns mitt det datumet (UTC, utan datum i dag), tider i UTC;
                  "--:--:--" när det inte sker det datumet
  moon [ÅÅÅÅ-MM-DD [TT:MM[:SS]]]
                  månens fas, ålder, avstånd, nästa perigeum och apogeum och jordens
                  nästa aphelium och perihelium vid den tidpunkten (UTC, utan datum nu)
  lookup ANROP... land, prefix, kontinent, DXCC-nummer och position för varje anrop
                  (ur prefix.lst i programmappen)
  calendar mt|nac144|nac28 ÅR
                  kalenderns tolv rader för året (1900-9999): månad, datum
                  ÅÅÅÅ-MM-DD och för mt och nac144 tiderna för CW och SSB, åtskilda
                  av tabb
  scp MÖNSTER     kända anrop som innehåller mönstret ("?" för okänt tecken), ur master.dta
  make-master MASTER.SCP -o master.dta
                  skriv master.dta ur textfilen MASTER.SCP (ett anrop per rad)
  make-prefix-list CTY.CSV -o prefix.lst
                  skriv prefixlistan ur landfilen cty.csv; exakta anrop ("=ANROP") och
                  prefix med "/" går inte att skriva som masker och lämnas därför ute,
                  liksom zon- och positionsundantag
  cw-record TEXT [--speed TECKEN/MIN] [--weight STRECK/PUNKT]
                  sänder texten som CW på DTR-linjen genom en inspelande drivrutin i
                  realtid och skriver varje linjeändring: mikrosekunder sedan
                  sändningens början, linjen och 1 eller 0
  rig status [--radio N]
                  läser radio 1 och 2 (eller bara radio N) en gång genom deras rigctld,
                  på adresserna i den aktuella profilen: en rad per radio, "radio=N
                  status=online rx=HZ tx=HZ rit=HZ mode=.. band=.. qrg=.. type=.." eller
                  "radio=N status=offline"; slutkod 0 när alla är anslutna
  rig watch [--radio N] [--seconds S]
                  skriver radions rad vid varje ändring, med tiden (CLOCK_MONOTONIC,
                  sekunder) först, tills S sekunder har gått eller SIGINT/SIGTERM kommer
  rig freq HZ [--radio N]
                  ställer radion (radio 1 om inget annat anges) på HZ utan split
  rig mode CW-U|CW-L|SSB-U|SSB-L|DATA-U|DATA-L|AM|FM [--radio N]
                  ställer radions trafiksätt
  spots listen [--socket SÖKVÄG] [--count N] [--timeout SEKUNDER]
                  tar emot spottar på spot-socketen som programmet gör (utan
                  --socket $XDG_RUNTIME_DIR/tarvo/spots.sock, annars
                  /tmp/tarvo-UID/spots.sock) med bandfiltret i den aktuella profilen
                  och skriver en rad per datagram: stored, filtered eller
                  refused och postens åtta fält åtskilda av tabb, eller ignored och
                  varför; slutar efter N datagram, efter SEKUNDER eller vid
                  SIGINT/SIGTERM
  map [--map FIL] [TEXT...]
                  läser kartan FIL i Images (utan --map NEuropa.gif) som fönstret gör
                  vid start och ritar hempunkten: skriver "karta FIL BREDD HÖJD",
                  "kanter N V S Ö", "hem LOKATOR X Y" (eller "-" utan punkt), sedan för
                  varje TEXT mitten av den punkt som ritas för den, "X Y", eller "-"
  map-point [--map FIL] X Y [X Y]...
                  vad kartans statusrad och tips visar med pekaren på bildpunkten:
                  de fyra fälten och tipsets tre rader åtskilda av tabb, eller "-"
  squares [--own LOKATOR] [BAND:RUTA]...
                  rutnätet "Körda rutor" med en öppen MT-logg (egen ruta ur LOKATOR,
                  annars profilens lokator), rutorna markerade i tur och ordning:
                  "RUTA KOLUMN RAD TEXT BAKGRUND TEXTFÄRG" (färger #RRGGBB, "-" för
                  ingen egen färg)
  live-list       bygger om ljudinspelarens lista LiveAudio.dbf ur alla *.wav i
                  LiveAudioFiles och dess undermappar, som inspelaren gör när den
                  startar, och skriver en rad per inspelning: Datum, Start, End,
                  FileName, Length, FilePath och FileSize (KB) åtskilda av tabb
  live-record SEKUNDER [--format N]
                  spelar in från standardingången till LiveAudioFiles som
                  inspelarens "Spela in" och "Stop" när filen har SEKUNDER sekunder
                  ljud, i format N (1-20, utan --format 3), och skriver filens sökväg
  voice-record FIL SEKUNDER [--format N]
                  spelar in ett röstmeddelande från standardingången till FIL (i
                  AudioFiles om sökvägen inte är absolut) i format N (1..20, annars 3)
                  som röstmanipulatorns "Spela in" och "Stop", och skriver filens
                  hela sökväg
  voice-play N [--stop-after MS]
                  spelar meddelande N (1..10) ur den aktuella profilen på
                  standardutgången som F-tangent N gör, genom en inspelande
                  parallellportsdrivrutin, tills spelaren är klar (--stop-after: Stop
                  MS ms efter start); en rad per händelse, millisekunder sedan
                  kommandots start först: "start SÖKVÄG LÄNGD_MS", "port ADRESS BYTE"
                  och "end", åtskilda av tabb

Programmappen är $TARVO_HOME, annars $XDG_DATA_HOME/tarvo.
)";

// Prints the log's fields and rows as DumpLog formats them, or reports why the file could not be
// read and returns 1.
int Dump(const char* path) {
    tarvo::TMemTable log;
    // ReadLogFile returns its error as text and an empty string on success, so emptiness is the
    // only test of failure.
    const std::string error = tarvo::ReadLogFile(log, path);
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    std::cout << tarvo::DumpLog(log);
    return 0;
}

// Checks both locators before any computing, so a bad pair gives one message and no distance.
int Qrb(std::string_view from, std::string_view to) {
    // Stops at the first invalid locator: with both wrong, only the first one's error is printed.
    for (std::string_view loc : {from, to})
        if (!tarvo::IsValidLocator(loc)) {
            std::string text = tarvo::LocErrorText(loc);
            // Any carriage returns in the error text are dropped so the message stays on one
            // terminal line.
            std::erase(text, '\r');
            std::cerr << "tarvo-cli: " << text << "\n";
            return 1;
        }
    // Validation takes the locators as typed; the computation gets upper-case copies, so "jo65ha"
    // and "JO65HA" give the same result.
    const std::string a = tarvo::AsciiUpper(from);
    const std::string b = tarvo::AsciiUpper(to);
    tarvo::TLocator l;
    tarvo::CalcQrbQtf(l, a, b);
    char line[64];
    // Distance with three decimals and bearing with one, e.g. "123.456 km 45.0°"; the buffer is
    // far longer than such a line.
    std::snprintf(line, sizeof line, "%.3f km %.1f°\n", l.Qrb, l.Qtf);
    std::cout << line;
    return 0;
}

// Turns a latitude and longitude in degrees into a locator, or prints the parser's error and
// returns 1.
int Loc(const char* latText, const char* lonText) {
    // ".," lets either a point or a comma be the decimal separator, so "59,33" and "59.33" read
    // alike.
    const tarvo::TTypedPosition p = tarvo::ReadPosition(latText, lonText, ".,");
    if (!p.Error.empty()) {
        std::cerr << "tarvo-cli: " << p.Error << "\n";
        return 1;
    }
    // LatLonToLoc takes the longitude first, the reverse of the command line's order.
    std::cout << tarvo::LatLonToLoc(p.Lon, p.Lat) << "\n";
    return 0;
}

// The file's text; nothing, after the message, when it cannot be read or is empty.
std::optional<std::string> FileText(const char* path) {
    // A readable but empty file is turned into an error here, so both callers stop before writing
    // an output built from nothing.
    tarvo::TWholeFile file = tarvo::ReadWholeFile(path);
    if (file.Ok() && file.Bytes.empty())
        file.Error = std::string(path) + " är tom";
    if (!file.Ok()) {
        std::cerr << "tarvo-cli: " << file.Error << "\n";
        return std::nullopt;
    }
    // The bytes are moved out of the local file object rather than copied.
    return std::move(file.Bytes);
}

// Reads cty.csv, converts it to the prefix list and writes that to OUT; an unreadable or empty
// input stops before OUT is touched.
int MakePrefixListCommand(const char* cty, const char* out) {
    const std::optional<std::string> text = FileText(cty);
    if (!text)
        return 1;
    // The whole pipeline runs in memory: parse the CSV, build the list, then one durable write
    // whose error text is empty on success.
    const std::string error =
        tarvo::WriteFileDurably(out, tarvo::MakePrefixList(tarvo::ReadCtyCsv(*text)));
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    return 0;
}

// The program folder as the program prepares it, shipped data included.

// export --format F LOG.bin [--profile NAME] [-o OUT], options in any order.
int Export(int argc, char* argv[]) {
    // Each option holds its value once seen; a repeated option keeps its last value, e.g.
    // "--format csv --format adif" exports ADIF.
    std::optional<std::string> format, log, profile, out;
    bool wrong = false;
    // Starts at 2 because argv[1] is "export"; the loop ends at the first wrong argument.
    for (int i = 2; i < argc && !wrong; ++i) {
        const std::string_view a = argv[i];
        // Points at the optional an option fills, or is null for anything that is not one of the
        // three value options.
        std::optional<std::string>* option = a == "--format"    ? &format
                                             : a == "--profile" ? &profile
                                             : a == "-o"        ? &out
                                                                : nullptr;
        // An option takes the next argument as its value; the first argument not starting with "-"
        // is the log; anything else is wrong: a second log, an unknown dash word, or an option at
        // the end without its value.
        if (option != nullptr && i + 1 < argc)
            *option = argv[++i];
        else if (option == nullptr && !log && !a.starts_with("-"))
            log = std::string(a);
        else
            wrong = true;
    }
    // Only --format and the log are required; a missing --profile or -o is passed on as an empty
    // optional.
    if (wrong || !format || !log) {
        std::cerr << "tarvo-cli: export --format F LOGG.bin [--profile NAMN] [-o UT]\n" << Usage;
        return 2;
    }
    return ExportCommand(argv[0], *format, *log, profile, out);
}

// Converts a dBase log to a binary log; only the returned error text decides the exit code.
int ImportCommand(const char* from, const char* to) {
    const std::string error = tarvo::ImportOldLog(from, to);
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    return 0;
}

// Builds master.dta from a call-per-line text file, with the same read, convert and durable-write
// steps as the prefix list.
int MakeMasterCommand(const char* scp, const char* out) {
    const std::optional<std::string> text = FileText(scp);
    if (!text)
        return 1;
    const std::string error = tarvo::WriteFileDurably(out, tarvo::MakeMasterFile(*text));
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    return 0;
}

// Searches the calls in master.dta of the program folder; no match prints nothing and still exits
// 0.
int Scp(const char* self, const char* pattern) {
    tarvo::TMasterCallDB mc;
    // The program folder is found from argv[0] and prepared before master.dta is read from it.
    const std::string error = mc.LoadMasterFile(PreparedAppFolder(self) / "master.dta");
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    // FindPartial fills the list that MatchList returns, so it must run first.
    mc.FindPartial(pattern);
    for (const std::string& call : mc.MatchList())
        std::cout << call << "\n";
    return 0;
}

// The prefix file is loaded once for all calls; with no calls given nothing is printed and the
// exit code is 0.
int Lookup(const char* self, int count, char* calls[]) {
    const std::filesystem::path app = PreparedAppFolder(self);
    tarvo::TCallParser parser;
    parser.SetPrefixFile("prefix.lst", app);
    for (int i = 0; i < count; ++i) {
        // A fresh TDxc for each call, so no value from the call before can show up in this call's
        // line.
        tarvo::TDxc dxc;
        parser.LookupCountry(dxc, calls[i]);
        char position[64];
        std::snprintf(position, sizeof position, "%.2f\t%.2f", dxc.DxLat, dxc.DxLon);
        // One tab-separated line: call, prefix, country, continent, DXCC number, latitude and
        // longitude with two decimals.
        std::cout << calls[i] << '\t' << dxc.DxPrefix << '\t' << dxc.DxName << '\t'
                  << dxc.DxContinent << '\t' << dxc.DxccNr << '\t' << position << '\n';
    }
    return 0;
}

// The MT, the NRAU and the Jultest count on 80 and 40 m; the Jultest has no multipliers.
void PrintEightyForty(const tarvo::TScoreCounters& c, bool multipliers, std::string_view score) {
    // Prints one band's line, e.g. "80 m: QSO 12, multiplar 5, poäng 30"; the multiplier part is
    // left out when multipliers is false.
    const auto band = [multipliers](const char* name, int qsos, int mults, int points) {
        std::cout << name << " m: QSO " << qsos;
        if (multipliers)
            std::cout << ", multiplar " << mults;
        std::cout << ", poäng " << points << "\n";
    };
    band("80", c.Qso80, c.Mul80, c.Pts80);
    band("40", c.Qso40, c.Mul40, c.Pts40);
    // The score is printed as the text the panel shows, not recomputed from the counters.
    std::cout << "Resultat: " << score << "\n";
}

// The map is not const because operator[] inserts an empty string for a label that is missing,
// which is then printed as an empty value.
void PrintNac(const tarvo::TNacPts& n, std::map<tarvo::NacLabel, std::string>& shown) {
    std::cout << "Rutor: " << n.NacSquares << "\n"
              << "Poäng: " << n.NacPoints << "\n"
              << "Bonus: " << shown[tarvo::NacLabel::pBonus] << "\n"
              << "Resultat: " << shown[tarvo::NacLabel::tScore] << "\n"
              << "ODX: " << n.OdxCall << " " << n.OdxLoc << " " << n.OdxDist << " km\n";
}

void PrintSac(const tarvo::TSacCounters& c) {
    // SacQso, SacMul, SacPts and SacZero are indexed in step with SacBands, one line per band in
    // SacBands' order.
    for (std::size_t b = 0; b < tarvo::SacBands.size(); ++b)
        std::cout << tarvo::SacBands[b] << " m: QSO " << c.SacQso[b] << ", multiplar "
                  << c.SacMul[b] << ", poäng " << c.SacPts[b] << ", utan poäng " << c.SacZero[b]
                  << "\n";
}

// Recomputes the score of the recognised contest and prints it; the scores are taken as the
// panels show them, so that each contest's own rule makes them.
void PrintScore(Recount& r, const char* self) {
    // The session is a reference into r, so it sees the counters that RecountContest writes.
    tarvo::TSession& s = r.s;
    // Must run before any printing: the counters in s and the panel texts in r.v come from this
    // recount.
    RecountContest(r, self);
    // Only these five kinds print a score; any other kind leaves the output at the contest name
    // and QSO count.
    switch (s.ContestKind) {
    case tarvo::ckMT:
    case tarvo::ckNRAU:
        PrintEightyForty(s.Score, true, r.v.Score[tarvo::ScoreLabel::Score]);
        break;
    case tarvo::ckJultest:
        PrintEightyForty(s.Score, false, r.v.Score[tarvo::ScoreLabel::Score]);
        break;
    case tarvo::ckNAC:
        PrintNac(s.NacPts, r.v.Nac);
        break;
    case tarvo::ckSAC:
        PrintSac(s.Sac);
        // The SAC total comes after the per-band lines, from the panel's score text.
        std::cout << "Resultat: " << r.v.Sac[tarvo::SacLabel::sScore] << "\n";
        break;
    default:
        break;
    }
}

// Reads the log, names the contest it is recognised as and, when recognised, recomputes and prints
// its score; a read error or a missing field returns 1.
int Info(const char* self, const char* path) {
    Recount r;
    std::string error = tarvo::ReadLogFile(r.dm.Logg, path);
    // MissingField returns the name of a required field that is absent, or an empty string; it is
    // consulted only after a successful read.
    if (error.empty() && !MissingField(r.dm.Logg).empty())
        error = std::string(path) + ": fältet " + MissingField(r.dm.Logg) + " saknas i loggen";
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    const tarvo::TRecognition found = tarvo::RecogniseContest(r.dm.Logg);
    std::cout << "Tävling: " << found.Winner;
    // Kind is empty when no contest was recognised; then no percentage is shown and no score is
    // counted.
    if (found.Kind)
        std::cout << " (" << found.Percent << " %)";
    std::cout << "\nAntal QSO: " << found.Rows << "\n";
    if (found.Kind) {
        // The contest has to be selected before PrintScore, which recounts according to it.
        r.SelectContest(*found.Kind);
        PrintScore(r, self);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // With no argument the tool behaves as "--help": usage on standard output and exit code 0.
    const std::string_view arg = argc > 1 ? argv[1] : "--help";
    if (arg == "dump") {
        if (argc != 3) {
            std::cerr << "tarvo-cli: dump tar en loggfil\n" << Usage;
            return 2;
        }
        return Dump(argv[2]);
    }
    // Commands passed the whole argc and argv parse their own arguments, with argv[1] still the
    // command's name.
    if (arg == "map")
        return MapCommand(argc, argv);
    if (arg == "map-point")
        return MapPointCommand(argc, argv);
    if (arg == "squares")
        return SquaresCommand(argc, argv);
    if (arg == "info") {
        if (argc != 3) {
            std::cerr << "tarvo-cli: info tar en loggfil\n" << Usage;
            return 2;
        }
        return Info(argv[0], argv[2]);
    }
    if (arg == "make-prefix-list") {
        // The shape is exact: five arguments with "-o" between the input and the output.
        if (argc != 5 || std::string_view(argv[3]) != "-o") {
            std::cerr << "tarvo-cli: make-prefix-list CTY.CSV -o prefix.lst\n" << Usage;
            return 2;
        }
        return MakePrefixListCommand(argv[2], argv[4]);
    }
    if (arg == "import") {
        if (argc != 5 || std::string_view(argv[3]) != "-o") {
            std::cerr << "tarvo-cli: import LOGG.log|GAMMAL.dbf -o LOGG.bin\n" << Usage;
            return 2;
        }
        // The extension is compared as written, letter case included, so "LOG.DBF" goes the
        // Cabrillo way.
        if (std::filesystem::path(argv[2]).extension() == ".dbf")
            return ImportCommand(argv[2], argv[4]);
        // Every other extension is read as Cabrillo; argv[0] is passed along so the command can
        // reach the program folder.
        return ImportCabrilloCommand(argv[0], argv[2], argv[4]);
    }
    if (arg == "export")
        return Export(argc, argv);
    if (arg == "mail")
        return MailCommand(argc, argv);
    if (arg == "layout")
        return LayoutCommand(argc, argv);
    if (arg == "summary")
        return SummaryCommand(argc, argv);
    if (arg == "report")
        return ReportCommand(argc, argv);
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
    if (arg == "cw-record")
        return CwRecord(argc, argv);
    if (arg == "rig")
        return RigCommand(argc, argv);
    if (arg == "spots")
        return SpotsCommand(argc, argv);
    if (arg == "sun")
        return SunCommand(argc, argv);
    if (arg == "moon")
        return MoonCommand(argc, argv);
    if (arg == "live-list")
        return LiveListCommand(argc, argv);
    if (arg == "live-record")
        return LiveRecordCommand(argc, argv);
    if (arg == "voice-record")
        return VoiceRecordCommand(argc, argv);
    if (arg == "voice-play")
        return VoicePlayCommand(argc, argv);
    if (arg == "calendar")
        return CalendarCommand(argc, argv);
    // The calls are the arguments after the command name; with none, count is 0 and the loop in
    // Lookup does nothing.
    if (arg == "lookup")
        return Lookup(argv[0], argc - 2, argv + 2);
    if (arg == "qrb" || arg == "loc") {
        if (argc != 4) {
            std::cerr << "tarvo-cli: " << arg << " tar två värden\n" << Usage;
            return 2;
        }
        // qrb and loc share the two-value check; the error line names whichever command was given.
        return arg == "qrb" ? Qrb(argv[2], argv[3]) : Loc(argv[2], argv[3]);
    }
    // Anything not matched above and not starting with "-" is an unknown command.
    const bool flag = arg.starts_with('-');
    if (!flag) {
        std::cerr << "tarvo-cli: okänt kommando: " << arg << "\n" << Usage;
        return 2;
    }
    // A flag takes no further argument; this is checked before the flag is recognised, so
    // "--version x" fails with exit code 2.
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
    // A word starting with "-" that is neither --version, --help nor -h.
    std::cerr << "tarvo-cli: okänd flagga " << arg << "\n" << Usage;
    return 2;
}
