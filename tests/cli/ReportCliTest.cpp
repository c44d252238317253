// tarvo-cli report: the real binary in a program folder of the test's own, seeded with the
// shipped definitions, the PDF's text read back with pdftotext.
#include "support/CliProcess.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

const fs::path Fixtures = fs::path(TARVO_FIXTURES_DIR);

struct TCli : test::TCliProcess {
    TCli(const fs::path& home, const std::vector<std::string>& args)
        : TCliProcess(TARVO_CLI, args,
                      {"TARVO_HOME=" + home.string(), "TARVO_DATA_DIR=" TARVO_DATA_DIR}) {}
};

// The PDF's text in reading order, a line per printed line.
std::string PdfText(const fs::path& pdf) {
    std::string text;
    FILE* out = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r");
    if (out == nullptr)
        return text;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    pclose(out);
    return text;
}

// The words of each line, single-spaced, so that column gaps do not matter.
std::string Squeezed(const std::string& text) {
    std::string squeezed;
    for (const char c : text)
        if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ' && squeezed.back() != '\n'))
            squeezed += c;
    std::string lines;
    for (std::size_t at = 0; at < squeezed.size(); ++at)
        if (!(squeezed[at] == ' ' && (at + 1 == squeezed.size() || squeezed[at + 1] == '\n')))
            lines += squeezed[at];
    return lines;
}

class ReportCli : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(test::TestFolder());
        home_ = test::TestFolder("home");
        fs::create_directories(home_ / "Profiles");
        fs::copy_file(Fixtures / "cli" / "test.pro", home_ / "Profiles" / "test.pro");
        out_ = test::TestFolder("ut.pdf");
    }

    TCli Report(const std::string& log, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"report",    (Fixtures / "recognition" / log).string(),
                                      "--profile", "test",
                                      "-o",        out_.string()};
        args.insert(args.end(), more.begin(), more.end());
        return TCli(home_, args);
    }

    fs::path home_;
    fs::path out_;
};

// Each shipped definition prints a log of its contest: the contest and the own call on top,
// the column titles, the rows, and the totals of the recounted log.
TEST_F(ReportCli, EachShippedDefinitionRendersALogOfItsContest) {
    const std::string mt = "Nr Datum UTC Band Mode Call S-Rst S-Nr S-Medd RstM MNr MsgRe Po Mult";
    const std::string nac = "Nr Datum UTC Mode Call S-Rst S-Medd RstM MsgRe Dist Riktn Po Mult S";
    struct Case {
        const char* log;
        std::vector<std::string> options;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"mt.bin",
         {},
         {"SSA Månadstest\nEgen signal: SM5XYZ\n" + mt + "\n",
          "\n6 2024-06-15 0710 40 PH SM4CCC 599 001 JO99BM 599 006 JO79AA 2 40JO79\n",
          "\nAntal QSO: 6\nPoäng: 10\nMultiplar: 2\nResultat: 20\n"}},
        {"nrau.bin",
         {},
         {"NRAU Baltic Contest\nEgen signal: SM5XYZ\n" + mt + "\n", "\nResultat: 18\n"}},
        {"jultest.bin",
         {},
         {"SSA Jultest\nEgen signal: SM5XYZ\n"
          "Nr Datum UTC Band Mode Call S-Rst S-Nr S-Medd RstM MNr MsgRe Po\n",
          "\nAntal QSO: 5\nPoäng: 6\nResultat: 6\n"}},
        {"sac.bin",
         {},
         {"Scandinavian Activity Contest\nEgen signal: SM5XYZ\n"
          "Nr Datum UTC Band Mode Call S-Rst S-Nr RstM MNr Po Mult S\n",
          "\nAntal QSO: 7\nPoäng: 10\nMultiplar: 3\nResultat: 30\n"}},
        {"nac144.bin",
         {},
         {"NAC 144 MHz CW\nEgen signal: SM5XYZ\n" + nac + "\n",
          "\n2 2024-06-04 1805 SSB OH2BBB 599 JO99BM 599 KP20LE 404,5 75 405 KP20 *\n",
          "\nRutor: 3\nBonus: 1500\n"}},
        {"nac144.bin", {"--contest", "NAC28MHz CW"}, {"NAC 28 MHz CW\n", nac + "\n"}},
        {"nac144.bin", {"--contest", "NAC28MHz SSB"}, {"NAC 28 MHz SSB\n", nac + "\n"}},
        {"nac144.bin", {"--contest", "NAC28MHz Digi"}, {"NAC 28 MHz DIG\n", nac + "\n"}},
        {"nac144.bin", {"--contest", "NAC50MHz"}, {"NAC 50 MHz CW\n", nac + "\n"}},
        {"nac144.bin", {"--contest", "NAC432MHz"}, {"NAC 432 MHz CW\n", nac + "\n"}},
        {"nac144.bin", {"--contest", "NAC1296MHz"}, {"NAC 1.3 GHz CW\n", nac + "\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.log) + (c.options.empty() ? "" : " " + c.options[1]));
        fs::remove(out_);
        TCli cli = Report(c.log, c.options);
        ASSERT_EQ(cli.Wait(), 0) << cli.err;
        EXPECT_EQ(cli.out, "Antal sidor : 1\n");
        const std::string text = Squeezed(PdfText(out_));
        for (const std::string& expected : c.lines)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;
    }
}

// The operator's own nac432.rav, which start-up does not overwrite, is the one a NAC 432 log
// prints through; a broken one is refused by name and nothing is written.
TEST_F(ReportCli, NacOn432UsesNac432AndABrokenDefinitionWritesNothing) {
    fs::create_directories(home_ / "Reports");
    std::ofstream(home_ / "Reports" / "nac432.rav")
        << "<html><body><p>Egen 432-utskrift {Contest}</p><table class=\"rader\"><tr>"
           "<th>Anrop</th></tr><tr><td>{Call}</td></tr></table></body></html>";
    TCli cli = Report("nac144.bin", {"--contest", "NAC432MHz"});
    ASSERT_EQ(cli.Wait(), 0) << cli.err;
    const std::string text = Squeezed(PdfText(out_));
    EXPECT_NE(text.find("Egen 432-utskrift NAC 432 MHz CW\nAnrop\nSM5AAA\nOH2BBB\n"),
              std::string::npos)
        << text;

    std::ofstream(home_ / "Reports" / "nac432.rav")
        << "<html><body><table class=\"rader\"><tr><th>A</th></tr><tr><td>{Anrop}</td></tr>"
           "</table></body></html>";
    std::ofstream(out_) << "förra rapporten";
    TCli broken = Report("nac144.bin", {"--contest", "NAC432MHz"});
    EXPECT_EQ(broken.Wait(), 1);
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(broken.err, "tarvo-cli: Rapportunderlaget nac432.rav: {Anrop} är inget känt fält\n");
    EXPECT_EQ(test::FileBytes(out_), "förra rapporten");
}

TEST_F(ReportCli, RefusesWhatHasNoReportAndWritesNothing) {
    const fs::path damaged = test::TestFolder("trasig.bin");
    const std::string whole = test::FileBytes(Fixtures / "recognition" / "mt.bin");
    std::ofstream(damaged, std::ios::binary) << whole.substr(0, whole.size() / 2);
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"report", (Fixtures / "recognition" / "mt.bin").string(), "--profile", "test",
          "--contest", "Portabel", "-o", out_.string()},
         "tarvo-cli: Rapportunderlag finns inte. Se på hjälpfilen\n"},
        {{"report", damaged.string(), "--profile", "test", "-o", out_.string()}, damaged.string()},
        {{"report", (Fixtures / "recognition" / "mt.bin").string(), "--profile", "test", "-o",
          (test::TestFolder("finns-inte") / "ut.pdf").string()},
         "tarvo-cli: Kan inte skriva ut.pdf: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TCli cli(home_, c.args);
        EXPECT_EQ(cli.Wait(), 1);
        EXPECT_EQ(cli.out, "");
        EXPECT_NE(cli.err.find(c.error), std::string::npos) << cli.err;
        EXPECT_FALSE(fs::exists(out_));
        EXPECT_FALSE(fs::exists(test::TestFolder("finns-inte")));
    }
    TCli usage(home_, {"report"});
    EXPECT_EQ(usage.Wait(), 2);
}

// Without -o the report is "ssa_mt.pdf" in the current folder, whatever the contest, and a
// second report replaces the first.
TEST_F(ReportCli, WritesSsaMtPdfInTheCurrentFolder) {
    const fs::path was = fs::current_path();
    const fs::path here = test::TestFolder("här");
    fs::create_directories(here);
    fs::current_path(here);
    for (const char* log : {"sac.bin", "mt.bin"}) {
        TCli cli(home_, {"report", (Fixtures / "recognition" / log).string(), "--profile", "test"});
        EXPECT_EQ(cli.Wait(), 0) << cli.err;
    }
    fs::current_path(was);
    const std::string text = PdfText(here / "ssa_mt.pdf");
    EXPECT_NE(text.find("SSA Månadstest"), std::string::npos) << text;
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(here), fs::directory_iterator()),
              std::vector<fs::path>{here / "ssa_mt.pdf"});
}

} // namespace
} // namespace tarvo
