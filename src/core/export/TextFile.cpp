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

} // namespace tarvo
