#pragma once

// A report definition: our own HTML file in "Reports" (syntax in data/Reports/README.md).
// The part of the body before the row table prints once at the top of page 1, the table's
// title row on every page, its cell row once per QSO, and the part after the table once
// after the last row.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Text with "{Name}" placeholders: literal text and names in turn.
struct TTemplatePart {
    bool IsName = false;
    std::string Text; // the literal, or the placeholder's name
};
using TTemplate = std::vector<TTemplatePart>;

enum class TReportAlign { Left, Center, Right };

struct TReportColumn {
    std::string Title;
    TTemplate Cell;
    double WidthMm = 0; // 0: shares the width the others leave
    TReportAlign Align = TReportAlign::Left;
};

struct TReportDefinition {
    std::string Head; // the file up to the body: <html>, <head>, <style>
    TTemplate Before; // body HTML before the row table
    TTemplate After;  // body HTML after it
    std::vector<TReportColumn> Columns;
};

struct TReportDefinitionResult {
    std::optional<TReportDefinition> Definition;
    std::string Error; // names the file
};

// The names a cell of the row table may hold: the QSO record's fields and "Nr".
std::span<const std::string_view> ReportRowNames();
// The names the text around the table may hold: heading data and totals.
std::span<const std::string_view> ReportPageNames();

// Checks and reads a definition; `file` names it in the message.
TReportDefinitionResult ParseReportDefinition(std::string_view bytes, std::string_view file);
TReportDefinitionResult ReadReportDefinition(const std::filesystem::path& path);

} // namespace tarvo
