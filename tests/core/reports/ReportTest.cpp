/*
 * Tests the report path. A definition in HTML is parsed into a head, the text around one row
 * table, and columns, each with a title, width, alignment and a cell template split into literal
 * text and field names. ReportDefinitionFile and ReportContestName choose the file and title from
 * the contest kind and log flags. ReportValues gathers the summary figures from the score panels,
 * and PrepareReport fills the row table from the log's records. TReportCommand ties these
 * together: it looks for the definition in the application folder's Reports directory and sends
 * the result to a preview or to a dialog.
 */
#include "logstore/TDM1.h"
#include "reports/ReportCommand.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tarvo;

namespace {

namespace fs = std::filesystem;

// Wraps a body in a page with a UTF-8 charset head, so each case differs only in its body.
std::string Definition(std::string_view body) {
    return "<html><head><meta charset=\"utf-8\"></head><body>" + std::string(body) +
           "</body></html>";
}

// A valid row table: class "rader" marks it, the first row holds the headers and the second one
// cell template per header.
constexpr std::string_view GoodTable = "<table class=\"rader\"><tr><th width=\"10\">Nr</th>"
                                       "<th>Call</th></tr><tr><td>{Nr}</td><td>{Call}</td></tr>"
                                       "</table>";

// Column titles in definition order, to compare with a word list.
std::vector<std::string> Titles(const TReportDefinition& d) {
    std::vector<std::string> titles;
    for (const TReportColumn& c : d.Columns)
        titles.push_back(c.Title);
    return titles;
}

// Splits on spaces and skips runs of them, so the expected titles can be written as one string.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// A log of the program's own fields, one row a map of texts.
void AddRow(TDataSet& log, std::initializer_list<std::pair<const char*, const char*>> texts) {
    // Each row is appended, given its texts by field name and posted before the next; fields left
    // out stay empty.
    log.Append();
    for (const auto& [field, text] : texts)
        log.SetText(field, text);
    log.Post();
}

} // namespace

// The shipped definitions have the columns each contest prints, in this order.
TEST(ReportDefinitionTest, ShippedDefinitionsHaveTheirContestsColumns) {
    // MT and NRAU share one title list, and all NAC bands share another.
    const std::string mt = "Nr Datum UTC Band Mode Call S-Rst S-Nr S-Medd RstM MNr MsgRe Po Mult";
    const std::string nac = "Nr Datum UTC Mode Call S-Rst S-Medd RstM MsgRe Dist Riktn Po Mult S";
    const std::pair<const char*, std::string> files[] = {
        {"ssa_mt.rav", mt},
        {"nrau.rav", mt},
        {"ssa_jt.rav", "Nr Datum UTC Band Mode Call S-Rst S-Nr S-Medd RstM MNr MsgRe Po"},
        {"sac.rav", "Nr Datum UTC Band Mode Call S-Rst S-Nr RstM MNr Po Mult S"},
        {"nac28.rav", nac},
        {"nac50.rav", nac},
        {"nac144.rav", nac},
        {"nac432.rav", nac},
        {"nac1296.rav", nac}};
    for (const auto& [file, titles] : files) {
        SCOPED_TRACE(file);
        const TReportDefinitionResult read =
            ReadReportDefinition(fs::path(TARVO_DATA_DIR) / "Reports" / file);
        ASSERT_TRUE(read.Definition) << read.Error;
        EXPECT_EQ(Titles(*read.Definition), Words(titles));
    }
    const TReportDefinition sac =
        *ReadReportDefinition(fs::path(TARVO_DATA_DIR) / "Reports" / "sac.rav").Definition;
    // field(c) is the first piece of column c's cell. The checks show that sac's last two columns
    // print Mu and NDx, and nac432's Dist and Riktn columns print QRB and QTF.
    const auto field = [&](std::size_t c) { return sac.Columns[c].Cell.at(0).Text; };
    EXPECT_EQ(field(11), "Mu");
    EXPECT_EQ(field(12), "NDx");
    const TReportDefinition nacDef =
        *ReadReportDefinition(fs::path(TARVO_DATA_DIR) / "Reports" / "nac432.rav").Definition;
    EXPECT_EQ(nacDef.Columns[9].Cell.at(0).Text, "QRB");
    EXPECT_EQ(nacDef.Columns[10].Cell.at(0).Text, "QTF");
}

TEST(ReportDefinitionTest, RefusesBrokenDefinitionsNamingTheFile) {
    // The cases cover bytes that are not UTF-8, no body, no row table, two row tables, an unknown
    // field, a row field outside the table and a summary field inside it. They also cover header
    // counts that do not fit the cells, bad width and alignment texts, widths of 150 + 50 = 200 mm
    // over the 190 mm limit, and a table never closed.
    const std::pair<std::string, std::string> cases[] = {
        {"<html><body>\xe5</body></html>", "är inte UTF-8-text"},
        {"<html><p>{Call}</p></html>", "saknar <body>"},
        {Definition("<p>{Contest}</p>"), "saknar radtabellen"},
        {Definition(std::string(GoodTable) + std::string(GoodTable)), "mer än en radtabell"},
        {Definition("<table class=\"rader\"><tr><th>Nr</th></tr><tr><td>{Foo}</td></tr></table>"),
         "{Foo} är inget känt fält"},
        {Definition("<p>{Call}</p>" + std::string(GoodTable)), "{Call} hör inte hemma utanför"},
        {Definition("<table class=\"rader\"><tr><th>Nr</th></tr><tr><td>{Resultat}</td></tr>"
                    "</table>"),
         "{Resultat} hör inte hemma i radtabellen"},
        {Definition(std::string(GoodTable) + "<p>{Poäng}</p>"), ""},
        {Definition("<table class=\"rader\"><tr><th>Nr</th><th>Call</th></tr><tr><td>{Nr}</td>"
                    "</tr></table>"),
         "en rad rubriker"},
        {Definition("<table class=\"rader\"><tr><td>{Nr}</td></tr></table>"), "en rad rubriker"},
        {Definition("<table class=\"rader\"><tr><th width=\"bred\">Nr</th></tr><tr><td>{Nr}</td>"
                    "</tr></table>"),
         "bredden \"bred\""},
        {Definition("<table class=\"rader\"><tr><th width=\"150\">Nr</th><th width=\"50\">C</th>"
                    "</tr><tr><td>{Nr}</td><td>{Call}</td></tr></table>"),
         "bredare än 190 mm"},
        {Definition("<table class=\"rader\"><tr><th align=\"mitten\">Nr</th></tr><tr><td>{Nr}"
                    "</td></tr></table>"),
         "justeringen \"mitten\""},
        {Definition("<table class=\"rader\"><tr><th>Nr</th></tr><tr><td>{Nr}</td></tr>"),
         "slutar inte med </table>"}};
    // Each broken text must give no definition and an error that starts with the file's label and
    // contains the expected phrase; an empty phrase marks the one text that must parse.
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const TReportDefinitionResult r = ParseReportDefinition(text, "egen.rav");
        if (expected.empty()) { // a brace that holds no name prints as written
            EXPECT_TRUE(r.Definition) << r.Error;
            continue;
        }
        EXPECT_FALSE(r.Definition);
        EXPECT_TRUE(r.Error.starts_with("Rapportunderlaget egen.rav")) << r.Error;
        EXPECT_NE(r.Error.find(expected), std::string::npos) << r.Error;
    }
}

TEST(ReportDefinitionTest, ReadsColumnsAndTheTextAroundTheTable) {
    const TReportDefinitionResult r = ParseReportDefinition(
        "<html><head><style>p { margin: 0 }</style></head><BODY><h1>{Contest}</h1>"
        "<table class=\"smal rader\"><tr><th width=\"12,5mm\" align=\"right\">Nr</th>"
        "<th>Call &amp; <b>QTH</b></th><th>S</th></tr>"
        "<tr><td>{Nr}.</td><td align=\"center\">{Call} / {MsgRe}</td><td>{1} {NDx}</td></tr>"
        "</table><p>Resultat: {Resultat}</p></BODY></html>",
        "egen.rav");
    ASSERT_TRUE(r.Definition) << r.Error;
    const TReportDefinition& d = *r.Definition;
    // Head keeps everything before the body verbatim, and the BODY tag is found in upper case too.
    EXPECT_EQ(d.Head, "<html><head><style>p { margin: 0 }</style></head>");
    // Titles lose inner tags and have entities decoded: "Call &amp; <b>QTH</b>" gives "Call &
    // QTH".
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"Nr", "Call & QTH", "S"}));
    // "12,5mm" is read with a comma decimal and a mm suffix as 12.5. A missing width is 0, and
    // alignment may come from the th, as in column 0, or from the td, as in column 1.
    EXPECT_DOUBLE_EQ(d.Columns[0].WidthMm, 12.5);
    EXPECT_EQ(d.Columns[0].Align, TReportAlign::Right);
    EXPECT_EQ(d.Columns[1].Align, TReportAlign::Center);
    EXPECT_EQ(d.Columns[1].WidthMm, 0);
    // "{Call} / {MsgRe}" splits into three pieces: name, the literal " / ", name.
    ASSERT_EQ(d.Columns[1].Cell.size(), 3u);
    EXPECT_EQ(d.Columns[1].Cell[1].Text, " / ");
    EXPECT_EQ(d.Columns[2].Cell[0].Text, "{1} "); // no known name: printed as it stands
    EXPECT_TRUE(d.Columns[2].Cell[1].IsName);
}

// By contest, and for NAC by the band flags tested in order, the last one set winning.
TEST(ReportDefinitionTest, DefinitionFileByContestAndNacBand) {
    TLogg L;
    EXPECT_EQ(ReportDefinitionFile(ckMT, L), "ssa_mt.rav");
    EXPECT_EQ(ReportDefinitionFile(ckJultest, L), "ssa_jt.rav");
    EXPECT_EQ(ReportDefinitionFile(ckSAC, L), "sac.rav");
    EXPECT_EQ(ReportDefinitionFile(ckNRAU, L), "nrau.rav");
    // Portabel, SL-test and NAC without a band flag have no definition file.
    EXPECT_EQ(ReportDefinitionFile(ckPortabel, L), std::nullopt);
    EXPECT_EQ(ReportDefinitionFile(ckSLTest, L), std::nullopt);
    EXPECT_EQ(ReportDefinitionFile(ckNAC, L), std::nullopt);
    const std::pair<bool TLogg::*, const char*> bands[] = {{&TLogg::IsNac28, "nac28.rav"},
                                                           {&TLogg::IsNac50, "nac50.rav"},
                                                           {&TLogg::IsNac144, "nac144.rav"},
                                                           {&TLogg::IsNac432, "nac432.rav"},
                                                           {&TLogg::IsNac1296, "nac1296.rav"}};
    for (const auto& [flag, file] : bands) {
        TLogg nac;
        nac.*flag = true;
        EXPECT_EQ(ReportDefinitionFile(ckNAC, nac), file);
        nac.IsNac28 = true; // an earlier flag left set loses
        EXPECT_EQ(ReportDefinitionFile(ckNAC, nac), file);
    }
}

TEST(ReportDefinitionTest, ContestAsTheSummaryNamesIt) {
    TLogg L;
    EXPECT_EQ(ReportContestName(ckMT, L, 0), "SSA Månadstest");
    EXPECT_EQ(ReportContestName(ckJultest, L, 0), "SSA Jultest");
    EXPECT_EQ(ReportContestName(ckNRAU, L, 0), "NRAU Baltic Contest");
    EXPECT_EQ(ReportContestName(ckSAC, L, 0), "Scandinavian Activity Contest");
    // The section code picks the mode word: 0 CW, 1 SSB, 2 FM, 3 DIG. The band comes from the
    // contest name, with 1296 MHz shown as 1.3 GHz and the " Sect D" suffix dropped.
    const std::tuple<const char*, NacSectionCode, const char*> nac[] = {
        {"NAC144MHz", 0, "NAC 144 MHz CW"},
        {"NAC1296MHz", 1, "NAC 1.3 GHz SSB"},
        {"NAC28MHz Sect D", 3, "NAC 28 MHz DIG"},
        {"NAC50MHz", 2, "NAC 50 MHz FM"},
        {"NAC432MHz", 0, "NAC 432 MHz CW"}};
    for (const auto& [name, section, expected] : nac) {
        L.ContestName = name;
        EXPECT_EQ(ReportContestName(ckNAC, L, section), expected);
    }
}

TEST(ReportTest, RowsAreTheLogsQsosTrimmedAndFormatted) {
    TDM1 dm;
    dm.CreateLogTable();
    // The first row has a padded call and a QRB with a comma decimal, the second a zero QRB, and
    // the third only a call.
    AddRow(dm.Logg, {{"Date", "2026-12-24"},
                     {"UTC", "1830"},
                     {"Call", "  SM5ABC "},
                     {"QRB", "389,44"},
                     {"QTF", "75"},
                     {"Po", "390"},
                     {"NDx", "*"}});
    AddRow(dm.Logg, {{"Date", "2026-12-24"}, {"UTC", "1831"}, {"Call", "OH2BBB"}, {"QRB", "0"}});
    AddRow(dm.Logg, {{"Call", "SM4CCC"}});
    const TReportDefinitionResult read = ParseReportDefinition(
        Definition("<p>{Contest} {OwnCall}</p><table class=\"rader\"><tr><th>Nr</th>"
                   "<th>Datum</th><th>Call</th><th>Dist</th><th>Riktn</th><th>Po</th><th>S</th>"
                   "</tr><tr><td>{Nr}</td><td>{Date}</td><td>{Call}/{UTC}</td><td>{QRB}</td>"
                   "<td>{QTF}</td><td>{Po}</td><td>{NDx}</td></tr></table>"
                   "<p>Poäng: {Poang}</p>"),
        "egen.rav");
    ASSERT_TRUE(read.Definition) << read.Error;
    const TReport report = PrepareReport(
        *read.Definition, dm.Logg,
        {{"Contest", "SSA Månadstest"}, {"OwnCall", "<SM5XYZ & co>"}, {"Poang", "12"}});

    // Every log record becomes a row, numbered from 1 in the Nr column.
    ASSERT_EQ(report.RowCount, 3);
    // Calls are trimmed and QRB gets one decimal (389,44 gives 389,4, and 0 gives 0,0). Missing
    // fields are empty, and "{Call}/{UTC}" keeps its slash without a UTC.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "2026-12-24", "SM5ABC/1830", "389,4", "75", "390", "*"},
        {"2", "2026-12-24", "OH2BBB/1831", "0,0", "", "", ""},
        {"3", "", "SM4CCC/", "", "", "", ""}};
    for (int r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < rows[0].size(); ++c)
            EXPECT_EQ(report.Cell(r, c), rows[static_cast<std::size_t>(r)][c]) << r << " " << c;
    // BeforeHtml is a whole page made of the text before the table, with its values HTML-escaped:
    // "<SM5XYZ & co>" becomes "&lt;SM5XYZ &amp; co&gt;".
    EXPECT_EQ(report.BeforeHtml, "<html><head><meta charset=\"utf-8\"></head><body><p>SSA "
                                 "Månadstest &lt;SM5XYZ &amp; co&gt;</p></body></html>");
    EXPECT_NE(report.AfterHtml.find("<p>Poäng: 12</p>"), std::string::npos);
    // The seven columns share the 190 mm between the margins.
    ASSERT_EQ(report.Columns.size(), 7u);
    // Columns lie side by side from the left margin, so the last one's left edge plus its width
    // reaches 190.
    EXPECT_DOUBLE_EQ(report.Columns[6].LeftMm + report.Columns[6].WidthMm, 190);
}

TEST(ReportTest, TotalsAreTheScorePanelsFigures) {
    // Each stub maps its labels to fixed figures and anything else to "?", so a "?" in a result
    // shows that a wrong label was read.
    const TScorePanels panels{[](ScoreLabel l) {
                                  return l == ScoreLabel::qTot    ? "6"
                                         : l == ScoreLabel::Pts   ? "10"
                                         : l == ScoreLabel::mTot  ? "2"
                                         : l == ScoreLabel::Score ? "20"
                                                                  : "?";
                              },
                              [](NacLabel l) {
                                  return l == NacLabel::nQso     ? "5"
                                         : l == NacLabel::qPts   ? "645"
                                         : l == NacLabel::Sq     ? "3"
                                         : l == NacLabel::pBonus ? "1500"
                                         : l == NacLabel::tScore ? "2145"
                                                                 : "?";
                              },
                              [](SacLabel l) {
                                  return l == SacLabel::sQTot    ? "7"
                                         : l == SacLabel::sPTot  ? "10"
                                         : l == SacLabel::sMTot  ? "3"
                                         : l == SacLabel::sScore ? "30"
                                                                 : "?";
                              }};
    TLogg L;
    // Padded to show that OwnCall is trimmed.
    L.OwnCall = " SM5XYZ ";
    const auto values = [&](ContestKindCode kind) {
        return ReportValues({kind, L, 0, "JO89WK", panels});
    };
    using V = TReportValues;
    const V mt = values(ckMT);
    // The entries from AntalQSO to the end are checked for MT: the contest name comes from the
    // kind, the figures from the score panel, and LogFile and Version are empty.
    EXPECT_EQ(V(mt.find("AntalQSO"), mt.end()), (V{{"AntalQSO", "6"},
                                                   {"Contest", "SSA Månadstest"},
                                                   {"LogFile", ""},
                                                   {"Multiplar", "2"},
                                                   {"OwnCall", "SM5XYZ"},
                                                   {"OwnLocator", "JO89WK"},
                                                   {"Poang", "10"},
                                                   {"Resultat", "20"},
                                                   {"Version", ""}}));
    // NAC reads the NAC panel and adds Rutor and Bonus, with no Multiplar.
    const V nac = values(ckNAC);
    EXPECT_EQ(nac.at("AntalQSO"), "5");
    EXPECT_EQ(nac.at("Poang"), "645");
    EXPECT_EQ(nac.at("Rutor"), "3");
    EXPECT_EQ(nac.at("Bonus"), "1500");
    EXPECT_EQ(nac.at("Resultat"), "2145");
    EXPECT_FALSE(nac.contains("Multiplar"));
    // SAC reads its own panel for the same four keys as MT.
    const V sac = values(ckSAC);
    EXPECT_EQ(sac.at("AntalQSO"), "7");
    EXPECT_EQ(sac.at("Poang"), "10");
    EXPECT_EQ(sac.at("Multiplar"), "3");
    EXPECT_EQ(sac.at("Resultat"), "30");
    // Portabel gets no result figure.
    EXPECT_FALSE(values(ckPortabel).contains("Resultat"));
}

// The command: no definition for the contest, or none in "Reports", is the Part's message;
// a broken one is refused with its name; a good one goes to the preview.
TEST(ReportTest, PrintingCommandChoosesTheDefinitionOrSaysThereIsNone) {
    // Records each report shown, so the test can count previews and read their cells.
    struct Preview : ReportPreviewView {
        std::vector<TReport> shown;
        void showPreview(const TReport& r) override { shown.push_back(r); }
    } preview;
    // The application folder lies under TEST_TMPDIR when that is set, else under /tmp. It is
    // emptied and given an empty Reports folder.
    const fs::path app =
        fs::path(std::getenv("TEST_TMPDIR") ? std::getenv("TEST_TMPDIR") : "/tmp") /
        "report-command";
    fs::remove_all(app);
    fs::create_directories(app / "Reports");
    TDM1 dm;
    dm.CreateLogTable();
    AddRow(dm.Logg, {{"Call", "SM5ABC"}});
    TLogg L;
    L.LogOpen = true;
    ContestKindCode kind = ckMT;
    NacSectionCode section = 0;
    std::string locator;
    test::ScriptedDialogs dialogs;
    const TScorePanels panels{[](ScoreLabel) { return std::string("1"); },
                              [](NacLabel) { return std::string("1"); },
                              [](SacLabel) { return std::string("1"); }};
    // The command reads kind on each click, as the changes below show, so the local variable must
    // outlive it.
    TReportCommand command({L, kind, section, locator, dm.Logg, panels, preview, dialogs, app});

    command.Printer1Click(); // MT without ssa_mt.rav
    fs::copy_file(fs::path(TARVO_DATA_DIR) / "Reports" / "ssa_mt.rav",
                  app / "Reports" / "ssa_mt.rav");
    // Portabel has no definition file at all and gets the same message as the missing MT file.
    kind = ckPortabel;
    command.Printer1Click();
    // Both misses give one OK-only dialog each and no preview.
    ASSERT_EQ(dialogs.asked.size(), 2u);
    for (const auto& asked : dialogs.asked) {
        EXPECT_EQ(asked.text, "Rapportunderlag finns inte. Se på hjälpfilen");
        EXPECT_EQ(asked.buttons, DlgButtons::Ok);
    }
    EXPECT_TRUE(preview.shown.empty());

    kind = ckMT;
    command.Printer1Click();
    // With the shipped file copied in, MT previews the one logged row; column 5 is Call in the MT
    // layout.
    ASSERT_EQ(preview.shown.size(), 1u);
    EXPECT_EQ(preview.shown[0].RowCount, 1);
    EXPECT_EQ(preview.shown[0].Cell(0, 5), "SM5ABC");

    // This definition has a row field and no row table, so it is refused with a message naming
    // nrau.rav, and no preview is added.
    std::ofstream(app / "Reports" / "nrau.rav") << Definition("<p>{Call}</p>");
    kind = ckNRAU;
    command.Printer1Click();
    ASSERT_EQ(dialogs.asked.size(), 3u);
    EXPECT_TRUE(dialogs.asked[2].text.starts_with("Rapportunderlaget nrau.rav"))
        << dialogs.asked[2].text;
    EXPECT_EQ(preview.shown.size(), 1u);
}
