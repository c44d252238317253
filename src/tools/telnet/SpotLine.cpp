#include "tools/telnet/SpotLine.h"

#include "tools/telnet/SpotFreq.h"

#include <algorithm>

namespace tarvo::telnet {

namespace {

constexpr std::string_view Start = "DX de ";
constexpr std::string_view Blanks = " \t";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string_view TrimBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

// The next blank-separated word, taken off the text; empty at its end.
std::string_view NextWord(std::string_view& text) {
    text = text.substr(std::min(text.find_first_not_of(Blanks), text.size()));
    const std::size_t end = std::min(text.find_first_of(Blanks), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

bool IsCall(std::string_view text) {
    return std::ranges::all_of(text,
                               [](char c) { return IsLetter(c) || IsDigit(c) || c == '/'; }) &&
           std::ranges::any_of(text, IsLetter) && std::ranges::any_of(text, IsDigit);
}

bool IsTime(std::string_view word) {
    return word.size() == 5 && word[4] == 'Z' && std::all_of(word.begin(), word.end() - 1, IsDigit);
}

} // namespace

std::optional<TSpotLineParts> SplitSpotLine(std::string_view line) {
    line = line.substr(std::min(line.find_first_not_of(Blanks), line.size()));
    if (!line.starts_with(Start))
        return std::nullopt;
    line.remove_prefix(Start.size());
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    TSpotLineParts parts;
    parts.Spotter = TrimBlanks(line.substr(0, colon));
    if (parts.Spotter.empty() || parts.Spotter.find_first_of(Blanks) != std::string_view::npos)
        return std::nullopt;
    std::string_view rest = line.substr(colon + 1);
    const std::optional<std::uint64_t> tenths = KhzTenths(NextWord(rest));
    parts.Call = NextWord(rest);
    if (!tenths || !IsCall(parts.Call))
        return std::nullopt;
    parts.KhzTenths = *tenths;
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest))
        if (IsTime(word))
            parts.Time = word.substr(0, 4);
    return parts;
}

} // namespace tarvo::telnet
