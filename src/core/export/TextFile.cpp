/*
 * Text helpers shared by the exports. WriteTextLines converts each UTF-8 line to Windows-1252,
 * ends it with CR LF, and passes the whole buffer to WriteFileDurably in one call, returning that
 * call's error text. MarkupEscaped and TextLines are standalone conversions.
 */
#include "export/TextFile.h"

#include "platform/DurableFile.h"
#include "text/Cp1252.h"

namespace tarvo {

std::string WriteTextLines(const std::filesystem::path& path,
                           const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += Utf8ToCp1252(line) + "\r\n";
    return WriteFileDurably(path, bytes);
}

// Works one byte at a time, and each byte is replaced at most once, so an existing entity is
// escaped again: "&lt;" becomes "&amp;lt;".
std::string MarkupEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Example: "a\r\nb\n" gives "a" and "b". A lone "\n" gives one empty line, and empty text gives no
// lines.
std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // When no LF is left, end is npos, and substr clamps the length to the rest of the text.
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

} // namespace tarvo
