#include "platform/IniFile.h"

#include "platform/DurableFile.h"
#include "platform/WholeFile.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <charconv>
#include <strings.h>

namespace tarvo {

namespace {

constexpr std::size_t ReadBufferChars = 2048;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The section name of a "[Section]" line, or nothing.
bool SectionName(std::string_view line, std::string& name) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    const auto close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(std::string_view(t).substr(1, close - 1));
    return true;
}

// Splits a "Key=Value" line; comments and lines without "=" have no key.
bool KeyValue(std::string_view line, std::string& key, std::string_view& value) {
    const std::string t = Trim(line);
    if (t.empty() || t.front() == ';')
        return false;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = line.substr(eq + 1);
    return true;
}

} // namespace

TIniFile::TIniFile(std::filesystem::path path) : path_(std::move(path)) {
    // A file that cannot be read, a folder or a device reads as an empty file (a profile
    // path without a profile name is a folder).
    TWholeFile file = ReadWholeFile(path_);
    const std::string& bytes = file.Bytes;
    std::size_t start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
    if (file.Ok())
        read_ = std::move(file.Bytes);
}

bool TIniFile::FindSection(std::string_view section, Span& span) const {
    const std::string wanted = Utf8ToCp1252(section);
    std::string name;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!SectionName(lines_[i], name) || !SameName(name, wanted))
            continue;
        span.header = i;
        span.end = i + 1;
        while (span.end < lines_.size() && !SectionName(lines_[span.end], name))
            ++span.end;
        return true;
    }
    return false;
}

std::size_t TIniFile::FindKey(std::string_view section, std::string_view key) const {
    Span span{};
    if (!FindSection(section, span))
        return std::string::npos;
    const std::string wanted = Utf8ToCp1252(key);
    std::string name;
    std::string_view value;
    for (std::size_t i = span.header + 1; i < span.end; ++i)
        if (KeyValue(lines_[i], name, value) && SameName(name, wanted))
            return i;
    return std::string::npos;
}

bool TIniFile::SectionExists(std::string_view section) const {
    Span span{};
    return FindSection(section, span);
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindKey(section, key) != std::string::npos;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    Span span{};
    if (!FindSection(section, span))
        return keys;
    std::string name;
    std::string_view value;
    for (std::size_t i = span.header + 1; i < span.end; ++i)
        if (KeyValue(lines_[i], name, value))
            keys.push_back(Cp1252ToUtf8(name));
    return keys;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
    const std::size_t at = FindKey(section, key);
    if (at == std::string::npos)
        return std::string(fallback);
    std::string name;
    std::string_view raw;
    KeyValue(lines_[at], name, raw);
    std::string value = Trim(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    value = value.substr(0, std::min(value.find('\0'), ReadBufferChars - 1));
    return Cp1252ToUtf8(value);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    const std::string text = Trim(ReadString(section, key, ""));
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    int value = 0;
    const auto res = std::from_chars(first, last, value, hex ? 16 : 10);
    return res.ec == std::errc() && res.ptr == last && first != last ? value : fallback;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (const std::size_t at = FindKey(section, key); at != std::string::npos) {
        // The key keeps its own spelling; only the value changes.
        lines_[at] = lines_[at].substr(0, lines_[at].find('=') + 1) + Utf8ToCp1252(value);
        return;
    }
    const std::string line = Utf8ToCp1252(key) + "=" + Utf8ToCp1252(value);
    Span span{};
    if (FindSection(section, span)) {
        // After the section's last line that is not blank.
        std::size_t at = span.end;
        while (at > span.header + 1 && Trim(lines_[at - 1]).empty())
            --at;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
        return;
    }
    if (!lines_.empty() && !Trim(lines_.back()).empty())
        lines_.emplace_back();
    lines_.push_back("[" + Utf8ToCp1252(section) + "]");
    lines_.push_back(line);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    if (const std::size_t at = FindKey(section, key); at != std::string::npos)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string TIniFile::Bytes() const {
    std::string bytes;
    for (const std::string& line : lines_)
        bytes += line + "\r\n";
    return bytes;
}

std::string TIniFile::UpdateFile() const {
    return WriteFileDurably(path_, Bytes());
}

bool TIniFile::Unchanged() const {
    return read_ && *read_ == Bytes();
}

bool WriteIniString(const std::filesystem::path& file, std::string_view section,
                    std::string_view key, std::string_view value) {
    TIniFile ini(file);
    ini.WriteString(section, key, value);
    return ini.UpdateFile().empty();
}

bool WriteIniBool(const std::filesystem::path& file, std::string_view section, std::string_view key,
                  bool value, Dialogs& dialogs) {
    TIniFile ini(file);
    ini.WriteBool(section, key, value);
    if (ini.UpdateFile().empty())
        return true;
    dialogs.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
    return false;
}

std::string ReadIniString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view fallback) {
    return TIniFile(file).ReadString(section, key, fallback);
}

} // namespace tarvo
