#include "callsigns/PrefixListWriter.h"

#include "text/Text.h"

#include <algorithm>
#include <cmath>
#include <map>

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

// "3H0(23)[42]" as "3H0"; nothing for what a mask cannot say.
std::string Plain(std::string_view token, bool slashAllowed) {
    token = token.substr(0, token.find_first_of("([<{~"));
    const bool plain = std::all_of(token.begin(), token.end(), [slashAllowed](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (slashAllowed && c == '/');
    });
    return plain ? std::string(token) : std::string();
}

void AddOnce(std::vector<std::string>& items, std::string item) {
    if (!item.empty() && std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(std::move(item));
}

void AddMask(std::string& masks, std::string_view mask) {
    if (!masks.empty())
        masks += ',';
    masks += mask;
}

std::string Scaled(double degrees) {
    return std::to_string(static_cast<long>(std::lround(degrees * 180)));
}

std::string Entry(const TCtyEntity& e, const std::string& masks) {
    return std::string(e.IsDxcc ? "0100" : "0600") + "|" + Scaled(e.Lon) + "|" + Scaled(e.Lat) +
           "|" + e.Name + "|" + e.Prefix + "|||" + e.Continent + "||" + e.Dxcc + "||||" + masks +
           "\r\n";
}

// A bare prefix that is no entity's in the country file (VP2: VP2E, VP2M and VP2V are
// three): a result without DXCC number is the unknown country.
std::string NoCountry(const std::string& masks) {
    return "0100|0|0|no country||||||||||" + masks + "\r\n";
}

constexpr std::size_t NoEntity = static_cast<std::size_t>(-1);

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
            const std::string_view token = list.substr(0, space);
            if (token.starts_with('='))
                AddOnce(e.ExactCalls, Plain(token.substr(1), true));
            else
                AddOnce(e.Prefixes, Plain(token, false));
            list.remove_prefix(space == std::string_view::npos ? list.size() : space + 1);
        }
        entities.push_back(std::move(e));
    }
    return entities;
}

std::string MakePrefixList(const std::vector<TCtyEntity>& entities) {
    // The parser takes the first entry that accepts a call. The country file gives a call
    // its exact-call entity, else the entity of its longest matching prefix.
    std::map<std::string, std::size_t, std::less<>> owner;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < entities.size(); ++i)
        for (const std::string& p : entities[i].Prefixes) {
            owner.emplace(p, i);
            longest = std::max(longest, p.size());
        }
    const auto entityOf = [&owner](std::string_view prefix) {
        for (std::size_t n = prefix.size(); n > 0; --n)
            if (const auto it = owner.find(prefix.substr(0, n)); it != owner.end())
                return it->second;
        return NoEntity;
    };
    // A bare prefix, as a foreign prefix or a call area leaves the key (OH/SM5ABC gives OH,
    // AY8A/1 gives AY1), is taken partly by a longer prefix of another entity (OH0 Aland,
    // AY1Z Antarctica) unless it finds its own entity first. A key has at least two
    // characters.
    std::map<std::string, std::size_t> bare; // the bare prefix and its entity
    for (const auto& [p, i] : owner)
        for (std::size_t n = 2; n < p.size(); ++n)
            if (const std::size_t e = entityOf(std::string_view(p).substr(0, n)); e != i)
                bare.emplace(p.substr(0, n), e);

    std::string out = "Tarvo prefix list, made from cty.csv (country-files.com)\r\n"
                      "kind+level|lon*180|lat*180|name|prefix|||continent||dxcc||||masks"
                      " (=CALL: that call only; PREFIX.: that bare prefix only)\r\n"
                      "\r\n";
    for (const TCtyEntity& e : entities) {
        std::string masks;
        for (const std::string& call : e.ExactCalls)
            AddMask(masks, "=" + call);
        if (!masks.empty())
            out += Entry(e, masks);
    }
    // Shortest first: a bare prefix ending in a digit is taken partly by a longer
    // whole-prefix mask that begins with it.
    for (std::size_t length = 2; length < longest; ++length)
        for (std::size_t i = 0; i <= entities.size(); ++i) {
            std::string masks;
            for (const auto& [p, e] : bare)
                if (p.size() == length && e == (i < entities.size() ? i : NoEntity))
                    AddMask(masks, p + ".");
            if (!masks.empty())
                out += i < entities.size() ? Entry(entities[i], masks) : NoCountry(masks);
        }
    // Entities nest both ways (R0 is Asiatic Russia inside European Russia's R), so the
    // plain prefixes go by length, longest first.
    for (std::size_t length = longest; length > 0; --length)
        for (const TCtyEntity& e : entities) {
            std::string masks;
            for (const std::string& p : e.Prefixes)
                if (p.size() == length)
                    AddMask(masks, p);
            if (!masks.empty())
                out += Entry(e, masks);
        }
    return out;
}

} // namespace tarvo
