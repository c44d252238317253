#pragma once

// A report ready to lay out: the definition's placeholders filled from one log.
#include "logstore/MemTable.h"
#include "reports/ReportDefinition.h"
#include "scoring/NacScoring.h"
#include "scoring/SacScoring.h"
#include "scoring/ScorePanel.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

inline constexpr std::string_view NoReportDefinition =
    "Rapportunderlag finns inte. Se på hjälpfilen";

// The preview's PDF export, the same name for every contest.
inline constexpr std::string_view ReportPdfFileName = "ssa_mt.pdf";

// The definition's file name in "Reports" for the contest; none for Portabel and the rest.
std::optional<std::string_view> ReportDefinitionFile(ContestKindCode kind, const TLogg& L);

// The contest as the summary sheet's Contest line names it ("SSA Månadstest",
// "NAC 144 MHz CW", ...).
std::string ReportContestName(ContestKindCode kind, const TLogg& L, NacSectionCode section);

// The score panels' texts, as the window or a recount shows them.
struct TScorePanels {
    std::function<std::string(ScoreLabel)> Score;
    std::function<std::string(NacLabel)> Nac;
    std::function<std::string(SacLabel)> Sac;
};

// The values of the placeholders around the row table, by name.
using TReportValues = std::map<std::string, std::string, std::less<>>;

struct TReportSource {
    ContestKindCode Kind = ckMT;
    const TLogg& Logg;
    NacSectionCode NacSection = 0;
    std::string OwnLocator;
    TScorePanels Panels;
};

// Heading data and the totals of the contest's score panel.
TReportValues ReportValues(const TReportSource& source);

// A cell's text for a field of the QSO record: trimmed, dates yyyy-mm-dd, QRB with one
// decimal and the decimal comma, empty for null or a field the log lacks.
std::string ReportFieldText(const TMemTable& log, const TRow& row, int field);

struct TPlacedColumn {
    std::string Title;
    double LeftMm = 0; // from the left margin
    double WidthMm = 0;
    TReportAlign Align = TReportAlign::Left;
};

struct TReport {
    std::string BeforeHtml; // whole HTML documents for the text before and after the rows
    std::string AfterHtml;
    std::vector<TPlacedColumn> Columns;
    std::vector<std::string> Cells; // row by row
    int RowCount = 0;

    const std::string& Cell(int row, std::size_t column) const {
        return Cells[static_cast<std::size_t>(row) * Columns.size() + column];
    }
};

// One row per QSO of the log, in the log's order.
TReport PrepareReport(const TReportDefinition& definition, const TMemTable& log,
                      const TReportValues& values);

} // namespace tarvo
