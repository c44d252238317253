#include "callsigns/PrefixListWriter.h"

#include "text/Text.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    while (true) {
        const auto comma = line.find(',');
        out.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos)
            return out;
        line.remove_prefix(comma + 1);
    }
}

// "3H0(23)[42]" as a plain prefix "3H0"; nothing for what a mask cannot say.
std::string PlainPrefix(std::string_view token) {
    if (token.empty() || token.front() == '=' || token.find('/') != std::string_view::npos)
        return {};
    std::string plain;
    for (const char c : token) {
        if (c == '(' || c == '[' || c == '<' || c == '{' || c == '~')
            break;
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return {};
        plain += c;
    }
    return plain;
}

std::string Scaled(double degrees) {
    return std::to_string(static_cast<long>(std::lround(degrees * 180)));
}

} // namespace

std::vector<TCtyEntity> ReadCtyCsv(std::string_view text) {
    std::vector<TCtyEntity> entities;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto f = Fields(line);
        if (f.size() < 10)
            continue;
        TCtyEntity e;
        e.IsDxcc = !f[0].starts_with('*');
        e.Prefix = std::string(e.IsDxcc ? f[0] : f[0].substr(1));
        e.Name = Trim(f[1]);
        e.Dxcc = Trim(f[2]);
        e.Continent = Trim(f[3]);
        e.Lat = ParseDecimal(f[6], ".").value_or(0);
        e.Lon = -ParseDecimal(f[7], ".").value_or(0); // cty.csv counts west positive
        std::string_view list = f[9];
        if (!list.empty() && list.back() == ';')
            list.remove_suffix(1);
        while (!list.empty()) {
            const auto space = list.find(' ');
            const std::string plain = PlainPrefix(list.substr(0, space));
            if (!plain.empty() &&
                std::find(e.Prefixes.begin(), e.Prefixes.end(), plain) == e.Prefixes.end())
                e.Prefixes.push_back(plain);
            list.remove_prefix(space == std::string_view::npos ? list.size() : space + 1);
        }
        entities.push_back(std::move(e));
    }
    return entities;
}

std::string MakePrefixList(const std::vector<TCtyEntity>& entities) {
    // The parser takes the first entry that accepts a call, and the country file gives a call
    // to the entity with its longest matching prefix. Entities nest both ways (R0 is Asiatic
    // Russia inside European Russia's R), so the entries go by prefix length, longest
    // first: per length one entry for each entity that has prefixes of that length.
    std::size_t longest = 0;
    for (const TCtyEntity& e : entities)
        for (const std::string& p : e.Prefixes)
            longest = std::max(longest, p.size());
    std::string out = "Tarvo prefix list, made from cty.csv (country-files.com)\r\n"
                      "kind+level|lon*180|lat*180|name|prefix|||continent||dxcc||||masks\r\n"
                      "\r\n";
    for (std::size_t length = longest; length > 0; --length)
        for (const TCtyEntity& e : entities) {
            std::string masks;
            for (const std::string& p : e.Prefixes)
                if (p.size() == length)
                    masks += (masks.empty() ? "" : ",") + p;
            if (masks.empty())
                continue;
            out += std::string(e.IsDxcc ? "0100" : "0600") + "|" + Scaled(e.Lon) + "|" +
                   Scaled(e.Lat) + "|" + e.Name + "|" + e.Prefix + "|||" + e.Continent + "||" +
                   e.Dxcc + "||||" + masks + "\r\n";
        }
    return out;
}

} // namespace tarvo
