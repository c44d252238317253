/*
 * Turns a saved log into a PDF report from the command line. ReadReportArgs checks the words, and
 * OpenLogForCommand loads the log with its profile and contest into a Recount. LoadReport then
 * builds the report from the application folder, the session and three score panels that read the
 * Recount's texts, and TReportPages lays it out for WriteReportPdf. The panels capture the Recount
 * by reference, so it must outlive every use of them in this function.
 */
#include "tools/ReportCommand.h"

#include "report/ReportPages.h"
#include "reports/ReportCommand.h"
#include "tools/GuiApplication.h"
#include "tools/OpenedLog.h"
#include "tools/Recount.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::cli {

namespace {

constexpr std::string_view Usage =
    "tarvo-cli: report LOGG.bin [-o UT.pdf] [--profile NAMN] [--contest NAMN]\n";

struct ReportArgs {
    std::optional<std::string> log, out, profile, contest;
};

// Parsing starts at argv[2], so argv[1] is skipped. Each option takes the next word and may be
// given only once. A second "-o", an option with no value, an unknown flag or a second plain word
// rejects the whole line. For example, "report a.bin -o x.pdf -o y.pdf" fails at the second -o,
// and a line with no log word at all also gives nullopt.
std::optional<ReportArgs> ReadReportArgs(int argc, char* argv[]) {
    ReportArgs args;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        std::optional<std::string>* option = a == "-o"          ? &args.out
                                             : a == "--profile" ? &args.profile
                                             : a == "--contest" ? &args.contest
                                                                : nullptr;
        if (option != nullptr && i + 1 < argc && !*option)
            *option = argv[++i];
        else if (option == nullptr && !args.log && !a.starts_with("-"))
            args.log = std::string(a);
        else
            return std::nullopt;
    }
    return args.log ? std::optional(args) : std::nullopt;
}

// A label that is missing from the map gives an empty string, and the map is left unchanged.
template <typename Label>
std::string Shown(const std::map<Label, std::string>& texts, Label label) {
    const auto at = texts.find(label);
    return at != texts.end() ? at->second : std::string();
}

int Fail(const std::string& error) {
    std::cerr << "tarvo-cli: " << error << "\n";
    return 1;
}

} // namespace

int ReportCommand(int argc, char* argv[]) {
    const std::optional<ReportArgs> args = ReadReportArgs(argc, argv);
    if (!args) {
        std::cerr << Usage;
        return 2;
    }
    Recount r;
    if (!OpenLogForCommand(argv[0], *args->log, args->profile, args->contest, r))
        return 1;
    const TScorePanels panels{[&r](ScoreLabel l) { return r.v.scoreText(l); },
                              [&r](NacLabel l) { return Shown(r.v.Nac, l); },
                              [&r](SacLabel l) { return Shown(r.v.Sac, l); }};
    const TLoadedReport loaded = LoadReport(
        PreparedAppFolder(argv[0]),
        {r.s.ContestKind, r.s.Logg, r.s.NacSection, r.s.Station.edLocator, panels}, r.dm.Logg);
    if (!loaded.Report)
        return Fail(loaded.Error);

    // The application object is held until the function returns, which covers the page layout and
    // the PDF write.
    const auto gui = GuiApplication(argc, argv);
    const TReportPages pages(*loaded.Report);
    std::error_code ec;
    // Without -o the file is ReportPdfFileName in the current folder. If current_path fails, it
    // returns an empty path and sets ec, so the target becomes the bare relative file name.
    const std::filesystem::path target =
        args->out ? std::filesystem::path(*args->out)
                  : std::filesystem::current_path(ec) / ReportPdfFileName;
    if (const std::string error = WriteReportPdf(pages, target); !error.empty())
        return Fail(error);
    std::cout << "Antal sidor : " << pages.PageCount() << "\n";
    return 0;
}

} // namespace tarvo::cli
