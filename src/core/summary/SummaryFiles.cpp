#include "summary/SummaryFiles.h"

#include "export/TextFile.h"

namespace tarvo {

std::vector<std::string> SummaryHtmlLines(const std::vector<std::string>& lines) {
    std::vector<std::string> html{std::string(SummaryHtmlFirstLine)};
    for (const std::string& line : lines)
        html.push_back(MarkupEscaped(line));
    html.emplace_back(SummaryHtmlLastLine);
    return html;
}

} // namespace tarvo
