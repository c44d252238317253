#include "reports/Report.h"

#include "export/TextFile.h"
#include "reports/ReportPage.h"
#include "text/Text.h"

#include <algorithm>
#include <array>

namespace tarvo {

namespace {

// The NAC band in the Contest line: the last of these that the contest name contains.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> NacBandTexts{{
    {"28", "NAC 28 MHz "},
    {"50", "NAC 50 MHz "},
    {"144", "NAC 144 MHz "},
    {"432", "NAC 432 MHz "},
    {"1296", "NAC 1.3 GHz "},
}};

std::string Fill(const TTemplate& parts, const TReportValues& values, bool markup) {
    std::string text;
    for (const TTemplatePart& part : parts) {
        if (!part.IsName) {
            text += part.Text;
            continue;
        }
        const auto value = values.find(part.Text);
        const std::string shown = value != values.end() ? value->second : std::string();
        text += markup ? MarkupEscaped(shown) : shown;
    }
    return text;
}

std::string Document(const std::string& head, const TTemplate& body, const TReportValues& values) {
    return head + "<body>" + Fill(body, values, true) + "</body></html>";
}

std::vector<TPlacedColumn> PlaceColumns(const std::vector<TReportColumn>& columns) {
    double fixed = 0;
    int shared = 0;
    for (const TReportColumn& c : columns) {
        fixed += c.WidthMm;
        shared += c.WidthMm == 0 ? 1 : 0;
    }
    const double share = shared > 0 ? (ReportContentWidthMm - fixed) / shared : 0;
    std::vector<TPlacedColumn> placed;
    double left = 0;
    for (const TReportColumn& c : columns) {
        const double width = c.WidthMm > 0 ? c.WidthMm : share;
        placed.push_back({c.Title, left, width, c.Align});
        left += width;
    }
    return placed;
}

} // namespace

std::optional<std::string_view> ReportDefinitionFile(ContestKindCode kind, const TLogg& L) {
    switch (kind) {
    case ckMT:
        return "ssa_mt.rav";
    case ckJultest:
        return "ssa_jt.rav";
    case ckSAC:
        return "sac.rav";
    case ckNRAU:
        return "nrau.rav";
    case ckNAC: {
        // Tested in this order, the last flag set winning.
        std::optional<std::string_view> file;
        const std::pair<bool, std::string_view> bands[] = {{L.IsNac28, "nac28.rav"},
                                                           {L.IsNac50, "nac50.rav"},
                                                           {L.IsNac144, "nac144.rav"},
                                                           {L.IsNac432, "nac432.rav"},
                                                           {L.IsNac1296, "nac1296.rav"}};
        for (const auto& [set, name] : bands)
            if (set)
                file = name;
        return file;
    }
    default:
        return std::nullopt;
    }
}

std::string ReportContestName(ContestKindCode kind, const TLogg& L, NacSectionCode section) {
    switch (kind) {
    case ckMT:
        return "SSA Månadstest";
    case ckJultest:
        return "SSA Jultest";
    case ckNRAU:
        return "NRAU Baltic Contest";
    case ckSAC:
        return "Scandinavian Activity Contest";
    case ckNAC: {
        std::string band;
        for (const auto& [digits, text] : NacBandTexts)
            if (Contains(L.ContestName, digits))
                band = text;
        return band + std::string(NacSectionModes[section % NacSectionModes.size()]);
    }
    default:
        return L.ContestName;
    }
}

TReportValues ReportValues(const TReportSource& source) {
    const TLogg& L = source.Logg;
    TReportValues v{{"Contest", ReportContestName(source.Kind, L, source.NacSection)},
                    {"OwnCall", Trim(L.OwnCall)},
                    {"OwnLocator", Trim(source.OwnLocator)},
                    {"LogFile", L.LogFileName},
                    {"Version", L.VersionText}};
    const TScorePanels& p = source.Panels;
    switch (source.Kind) {
    case ckMT:
    case ckNRAU:
    case ckJultest:
        v["AntalQSO"] = p.Score(ScoreLabel::qTot);
        v["Poang"] = p.Score(ScoreLabel::Pts);
        v["Multiplar"] = p.Score(ScoreLabel::mTot);
        v["Resultat"] = p.Score(ScoreLabel::Score);
        break;
    case ckNAC:
        v["AntalQSO"] = p.Nac(NacLabel::nQso);
        v["Poang"] = p.Nac(NacLabel::qPts);
        v["Rutor"] = p.Nac(NacLabel::Sq);
        v["Bonus"] = p.Nac(NacLabel::pBonus);
        v["Resultat"] = p.Nac(NacLabel::tScore);
        break;
    case ckSAC:
        v["AntalQSO"] = p.Sac(SacLabel::sQTot);
        v["Poang"] = p.Sac(SacLabel::sPTot);
        v["Multiplar"] = p.Sac(SacLabel::sMTot);
        v["Resultat"] = p.Sac(SacLabel::sScore);
        break;
    default:
        break;
    }
    return v;
}

std::string ReportFieldText(const TMemTable& log, const TRow& row, int field) {
    if (field < 0 || static_cast<std::size_t>(field) >= row.Values.size())
        return {};
    const TValue& value = row.Values[static_cast<std::size_t>(field)];
    const TFieldDef& def = log.FieldDefs()[static_cast<std::size_t>(field)];
    if (const double* km = std::get_if<double>(&value); km != nullptr && def.Name == "QRB")
        return FormatDecimal(*km, 1);
    return Trim(ValueText(value, def.Type));
}

TReport PrepareReport(const TReportDefinition& definition, const TMemTable& log,
                      const TReportValues& values) {
    TReport report;
    report.BeforeHtml = Document(definition.Head, definition.Before, values);
    report.AfterHtml = Document(definition.Head, definition.After, values);
    report.Columns = PlaceColumns(definition.Columns);

    // Each placeholder's field looked up once, not once a row.
    std::vector<std::vector<int>> fields;
    for (const TReportColumn& c : definition.Columns) {
        std::vector<int>& f = fields.emplace_back();
        for (const TTemplatePart& part : c.Cell)
            f.push_back(part.IsName && part.Text != "Nr" ? log.FieldIndex(part.Text) : -1);
    }
    const std::vector<const TRow*> rows = log.RowsInOrder();
    report.RowCount = static_cast<int>(rows.size());
    report.Cells.reserve(rows.size() * definition.Columns.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < definition.Columns.size(); ++c) {
            std::string text;
            const TTemplate& cell = definition.Columns[c].Cell;
            for (std::size_t i = 0; i < cell.size(); ++i)
                text += !cell[i].IsName        ? cell[i].Text
                        : cell[i].Text == "Nr" ? std::to_string(r + 1)
                                               : ReportFieldText(log, *rows[r], fields[c][i]);
            report.Cells.push_back(std::move(text));
        }
    return report;
}

} // namespace tarvo
