// Command-line tool over the program's core: the same program folder, no windows.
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
#include "scoring/JultestScoring.h"
#include "scoring/MtScoring.h"
#include "scoring/NacScoring.h"
#include "scoring/NrauScoring.h"
#include "scoring/SacScoring.h"
#include "session/Version.h"
#include "text/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Usage = R"(Användning: tarvo-cli [flagga | kommando]

  --version       visa versionen
  --help          visa denna hjälp
  dump LOGG.bin   skriv ut loggfilens fält och rader, fälten åtskilda av tabb
  info LOGG.bin   tävlingen som loggen känns igen som, antalet QSO och poängen
                  omräknade ur loggen (egen lokator ur första QSO:ets skickade
                  meddelande, länder ur prefix.lst i programmappen)
  import GAMMAL.dbf -o LOGG.bin
                  gör om en gammal dBase-logg till en binär logg (den gamla filen
                  ändras inte)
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

int ImportCommand(const char* from, const char* to) {
    const std::string error = tarvo::ImportOldLog(from, to);
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    return 0;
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

// The scoring's panels and windows for a recount without a screen: the score panels keep
// the texts they are given, everything else shows nothing.
struct QuietViews : tarvo::ScorePanelView,
                    tarvo::NacPanelView,
                    tarvo::NacMapView,
                    tarvo::SacPanelView,
                    tarvo::SacWorkedView,
                    tarvo::StatusBarView,
                    tarvo::WorkedListsView,
                    tarvo::ProgressView,
                    tarvo::NrauGridView,
                    tarvo::NrauRateView,
                    tarvo::NrauCountryListView,
                    tarvo::Dialogs {
    std::map<tarvo::ScoreLabel, std::string> Score;
    std::map<tarvo::NacLabel, std::string> Nac;
    std::map<tarvo::SacLabel, std::string> Sac;

    void setScoreText(tarvo::ScoreLabel label, std::string_view text) override {
        Score[label] = text;
    }
    std::string scoreText(tarvo::ScoreLabel label) const override {
        const auto at = Score.find(label);
        return at != Score.end() ? at->second : "0";
    }
    void setNacText(tarvo::NacLabel label, std::string_view text) override { Nac[label] = text; }
    void setSacText(tarvo::SacLabel label, std::string_view text) override { Sac[label] = text; }
    void setDxDot(std::string_view) override {}
    void setWorkedText(tarvo::SacWorkedField, std::string_view) override {}
    void setButtonText(tarvo::Button, std::string_view) override {}
    void setStatusPanel(int, std::string_view) override {}
    void showAllContinents() override {}
    void refreshWorkedLists() override {}
    void openProgress(std::string_view, int) override {}
    void setProgress(int) override {}
    void closeProgress() override {}
    void resetGrid(int, int) override {}
    void setCellText(int, int, std::string_view) override {}
    void setRowColor(int, std::uint32_t) override {}
    std::optional<std::uint32_t> cellColor(int, int) const override { return std::nullopt; }
    void setCellColor(int, int, std::uint32_t) override {}
    void setRateText(tarvo::NrauRateLabel, std::string_view) override {}
    void clearList() override {}
    void addListItem(std::string_view) override {}
    void setListVisible(bool) override {}
    void focusCall() override {}
    tarvo::DlgResult message(std::string_view, tarvo::DlgKind, tarvo::DlgButtons,
                             std::string_view) override {
        return tarvo::DlgResult::Ok;
    }
    std::optional<std::string> openFileName(const std::filesystem::path&, std::string_view,
                                            std::string_view, int) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseDate(std::string_view, std::string_view, std::string_view,
                                          std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFileName(const std::filesystem::path&, std::string_view,
                                            std::string_view, std::string_view,
                                            std::string_view) override {
        return std::nullopt;
    }
};

// A log with the session and the scoring that recount it.
struct Recount {
    Recount() { dm.CreateLogTable(); }

    void SelectContest(tarvo::ContestKindCode kind) {
        s.ContestKind = kind;
        s.Logg.IsMT = kind == tarvo::ckMT;
        s.Logg.IsNac = kind == tarvo::ckNAC;
        s.Logg.IsJultest = kind == tarvo::ckJultest;
    }

    tarvo::TDM1 dm;
    tarvo::TSession s;
    QuietViews v;
    tarvo::TMtScoring mt{dm, s, v};
    tarvo::TNacScoring nac{dm, s, mt, v, v, v};
    tarvo::TSacScoring sac{dm, s, tarvo::TSacViews{v, v, v, v, v, v}};
    tarvo::TNrauScoring nrau{dm, s, mt, v, v, v};
    tarvo::TJultestScoring jt{dm, s};
};

// The own locator is the message the log sent, when it is a locator.
std::string OwnLocator(const tarvo::TMemTable& log) {
    const tarvo::TRow* first = log.RowAt(0);
    const int msgSe = log.FieldIndex("MsgSe");
    if (first == nullptr || msgSe < 0)
        return {};
    const auto* text = std::get_if<std::string>(&first->Values[static_cast<std::size_t>(msgSe)]);
    const std::string loc = text != nullptr ? tarvo::AsciiUpper(tarvo::Trim(*text)) : "";
    return tarvo::IsValidLocator(loc) ? loc : "";
}

// The recalculations index the log's own fields; an old or foreign file may lack one.
std::string MissingField(const tarvo::TMemTable& log) {
    for (const tarvo::TFieldDef& f : tarvo::LogFieldDefs())
        if (log.FieldIndex(f.Name) < 0)
            return f.Name;
    return {};
}

// The MT, the NRAU and the Jultest count on 80 and 40 m; the Jultest has no multipliers.
void PrintEightyForty(const tarvo::TScoreCounters& c, bool multipliers, std::string_view score) {
    const auto band = [multipliers](const char* name, int qsos, int mults, int points) {
        std::cout << name << " m: QSO " << qsos;
        if (multipliers)
            std::cout << ", multiplar " << mults;
        std::cout << ", poäng " << points << "\n";
    };
    band("80", c.Qso80, c.Mul80, c.Pts80);
    band("40", c.Qso40, c.Mul40, c.Pts40);
    std::cout << "Resultat: " << score << "\n";
}

void PrintNac(const tarvo::TNacPts& n, std::map<tarvo::NacLabel, std::string>& shown) {
    std::cout << "Rutor: " << n.NacSquares << "\n"
              << "Poäng: " << n.NacPoints << "\n"
              << "Bonus: " << shown[tarvo::NacLabel::pBonus] << "\n"
              << "Resultat: " << shown[tarvo::NacLabel::tScore] << "\n"
              << "ODX: " << n.OdxCall << " " << n.OdxLoc << " " << n.OdxDist << " km\n";
}

void PrintSac(const tarvo::TSacCounters& c) {
    for (std::size_t b = 0; b < tarvo::SacBands.size(); ++b)
        std::cout << tarvo::SacBands[b] << " m: QSO " << c.SacQso[b] << ", multiplar "
                  << c.SacMul[b] << ", poäng " << c.SacPts[b] << ", utan poäng " << c.SacZero[b]
                  << "\n";
}

// Recomputes the score of the recognised contest and prints it; the scores are taken as the
// panels show them, so that each contest's own rule makes them.
void PrintScore(Recount& r, const char* self) {
    tarvo::TSession& s = r.s;
    s.Station.edLocator = OwnLocator(r.dm.Logg);
    if (s.Station.edLocator.empty() && s.ContestKind == tarvo::ckNAC)
        std::cerr << "tarvo-cli: första QSO:ets skickade meddelande är ingen lokator; "
                     "avstånden räknas från en okänd plats\n";
    switch (s.ContestKind) {
    case tarvo::ckMT:
        r.mt.ReCalculateAll();
        PrintEightyForty(s.Score, true, r.v.Score[tarvo::ScoreLabel::Score]);
        break;
    case tarvo::ckNRAU:
        r.nrau.ReCalcNRAU();
        PrintEightyForty(s.Score, true, r.v.Score[tarvo::ScoreLabel::Score]);
        break;
    case tarvo::ckJultest:
        r.jt.ReCalcJT();
        r.mt.CalcPoints();
        PrintEightyForty(s.Score, false, r.v.Score[tarvo::ScoreLabel::Score]);
        break;
    case tarvo::ckNAC:
        r.nac.ReCalcAllNAC();
        PrintNac(s.NacPts, r.v.Nac);
        break;
    case tarvo::ckSAC:
        s.CallParser.SetPrefixFile("prefix.lst", PreparedAppFolder(self));
        if (s.CallParser.EntryCount() == 0)
            std::cerr << "tarvo-cli: prefix.lst saknas i programmappen; alla länder blir okända\n";
        r.sac.ReCalculateSac();
        PrintSac(s.Sac);
        std::cout << "Resultat: " << r.v.Sac[tarvo::SacLabel::sScore] << "\n";
        break;
    default:
        break;
    }
}

int Info(const char* self, const char* path) {
    Recount r;
    std::string error = tarvo::ReadLogFile(r.dm.Logg, path);
    if (error.empty() && !MissingField(r.dm.Logg).empty())
        error = std::string(path) + ": fältet " + MissingField(r.dm.Logg) + " saknas i loggen";
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    const tarvo::TRecognition found = tarvo::RecogniseContest(r.dm.Logg);
    std::cout << "Tävling: " << found.Winner;
    if (found.Kind)
        std::cout << " (" << found.Percent << " %)";
    std::cout << "\nAntal QSO: " << found.Rows << "\n";
    if (found.Kind) {
        r.SelectContest(*found.Kind);
        PrintScore(r, self);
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
    if (arg == "info") {
        if (argc != 3) {
            std::cerr << "tarvo-cli: info tar en loggfil\n" << Usage;
            return 2;
        }
        return Info(argv[0], argv[2]);
    }
    if (arg == "make-prefix-list") {
        if (argc != 5 || std::string_view(argv[3]) != "-o") {
            std::cerr << "tarvo-cli: make-prefix-list CTY.CSV -o prefix.lst\n" << Usage;
            return 2;
        }
        return MakePrefixListCommand(argv[2], argv[4]);
    }
    if (arg == "import") {
        if (argc != 5 || std::string_view(argv[3]) != "-o") {
            std::cerr << "tarvo-cli: import GAMMAL.dbf -o LOGG.bin\n" << Usage;
            return 2;
        }
        return ImportCommand(argv[2], argv[4]);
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
