/*
 * Turns the window's sheet text into file lines. SheetLines splits the text at each LF and drops a
 * CR just before it. SummaryHtmlLines places the escaped lines between a fixed opening line and a
 * fixed closing line to make a preformatted HTML page.
 */
#include "summary/SummaryFiles.h"

#include "export/TextFile.h"

namespace tarvo {

std::vector<std::string> SheetLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // With no LF left, end is npos and substr takes the rest; "a\r\nb" gives "a" and "b",
        // "a\n" gives only "a", and empty text gives no lines.
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SummaryHtmlLines(const std::vector<std::string>& lines) {
    std::vector<std::string> html{std::string(SummaryHtmlFirstLine)};
    for (const std::string& line : lines)
        html.push_back(MarkupEscaped(line));
    html.emplace_back(SummaryHtmlLastLine);
    return html;
}

} // namespace tarvo
