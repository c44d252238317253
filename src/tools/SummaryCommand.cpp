/*
 * Prints or writes the contest summary sheet of a log. ReadArgs picks the format and the paths,
 * and OpenLogForCommand loads the log into a Recount. For SAC contests the hour rates are computed
 * before SummarySheet builds the lines. The htm format converts those lines to HTML lines, pdf
 * paints them on A4 through a GUI application, and txt uses them as they are. Without -o the lines
 * go to standard output.
 */
#include "tools/SummaryCommand.h"

#include "export/TextFile.h"
#include "report/PdfFile.h"
#include "summary/SheetPrint.h"
#include "summary/Summary.h"
#include "summary/SummaryFiles.h"
#include "tools/GuiApplication.h"
#include "tools/OpenedLog.h"

#include <iostream>
#include <memory>

namespace tarvo::cli {

namespace {

constexpr std::string_view Usage =
    "tarvo-cli: summary LOGG.bin [--format txt|htm|pdf] [-o UT] [--profile NAMN] "
    "[--contest NAMN]\n";

struct SummaryArgs {
    std::string Format = "txt";
    std::optional<std::string> Log, Out, Profile, Contest;
};

// Unlike the report command, a repeated option here overwrites the earlier one, so the last value
// wins. The format is checked only after the loop. So "--format pdf" without -o fails, and so does
// "--format doc".
std::optional<SummaryArgs> ReadArgs(int argc, char* argv[]) {
    SummaryArgs a;
    std::optional<std::string> format;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::optional<std::string>* option = arg == "--format"    ? &format
                                             : arg == "-o"        ? &a.Out
                                             : arg == "--profile" ? &a.Profile
                                             : arg == "--contest" ? &a.Contest
                                                                  : nullptr;
        if (option != nullptr && i + 1 < argc)
            *option = argv[++i];
        else if (option == nullptr && !a.Log && !arg.starts_with("-"))
            a.Log = std::string(arg);
        else
            return std::nullopt;
    }
    if (format)
        a.Format = *format;
    const bool known = a.Format == "txt" || a.Format == "htm" || a.Format == "pdf";
    // The printed sheet is a file, never standard output.
    if (!a.Log || !known || (a.Format == "pdf" && !a.Out))
        return std::nullopt;
    return a;
}

// The sheet as "&Utskrift till skrivare" prints it, on A4, into one file written whole.
std::string WritePdf(int argc, char* argv[], const std::string& out,
                     const std::vector<std::string>& lines) {
    const auto app = GuiApplication(argc, argv);
    return WritePdfFile(out, SummaryCaption, [&lines](QPagedPaintDevice& pdf) {
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Portrait);
        return PaintSheet(pdf, lines).has_value();
    });
}

} // namespace

int SummaryCommand(int argc, char* argv[]) {
    const std::optional<SummaryArgs> a = ReadArgs(argc, argv);
    if (!a) {
        std::cerr << Usage;
        return 2;
    }
    Recount r;
    if (!OpenLogForCommand(argv[0], *a->Log, a->Profile, a->Contest, r))
        return 1;
    TSession& s = r.s;
    s.Logg.LogOpen = true;
    // Only for ckSAC are the hour rates computed into the Recount, and this happens ahead of
    // SummarySheet.
    if (s.ContestKind == ckSAC) {
        const SystemClock clock;
        TRateStats(r.dm, s.Logg, clock, r.v).CalcHourRate();
    }
    const auto sheet = SummarySheet({r.dm, s.Logg, s.ContestKind, s.NacSection, s.Station, s.Score,
                                     s.NacPts, s.Sac, s.CallParser, s.Dxc});
    // No sheet means the log's contest has no summary, and the command exits with 1.
    if (!sheet) {
        std::cerr << "tarvo-cli: " << *a->Log << ": " << s.Logg.ContestName
                  << " har ingen sammanställning\n";
        return 1;
    }
    const std::vector<std::string> lines = a->Format == "htm" ? SummaryHtmlLines(*sheet) : *sheet;
    // Only txt and htm can arrive here without -o, because ReadArgs refuses pdf without an output
    // file.
    if (!a->Out) {
        for (const std::string& line : lines)
            std::cout << line << "\n";
        return 0;
    }
    // Any non-empty error text from either writer means the file was not written.
    const std::string error =
        a->Format == "pdf" ? WritePdf(argc, argv, *a->Out, lines) : WriteTextLines(*a->Out, lines);
    if (!error.empty()) {
        std::cerr << "tarvo-cli: " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace tarvo::cli
