#include "radio/Frequencies.h"

#include <array>
#include <charconv>
#include <string>

namespace tarvo {

namespace {

struct HfDefault {
    std::string_view Band;
    std::int64_t Cw;
    std::int64_t Phone;
};

constexpr std::array<HfDefault, 5> HfDefaults{{
    {"80", 3'525'000, 3'725'000},
    {"40", 7'025'000, 7'070'000},
    {"20", 14'025'000, 14'210'000},
    {"15", 21'025'000, 21'260'000},
    {"10", 28'025'000, 28'510'000},
}};

struct NacDefault {
    std::string_view Key;
    std::int64_t Hz;
};

// "di02" stands as the table has it: a digital 23 cm QSO falls back to the band start.
constexpr std::array<NacDefault, 20> NacDefaults{{
    {"cw10", 28'025'000},    {"ssb10", 28'500'000},   {"fm10", 29'550'000},
    {"dig10", 28'120'000},   {"cw6", 50'075'000},     {"ssb6", 50'100'000},
    {"fm6", 51'350'000},     {"dig6", 50'120'000},    {"cw2", 144'050'000},
    {"ssb2", 144'300'000},   {"fm2", 145'500'000},    {"dig2", 144'350'000},
    {"cw07", 432'000'000},   {"ssb07", 433'000'000},  {"fm07", 433'800'000},
    {"dig07", 432'120'000},  {"cw02", 1'296'000'000}, {"ssb02", 1'296'000'000},
    {"fm02", 1'296'000'000}, {"di02", 1'296'000'000},
}};

} // namespace

std::optional<std::int64_t> DefaultFrequency(bool sac, std::string_view band, bool phone) {
    for (std::size_t i = 0; i < HfDefaults.size(); ++i)
        if (HfDefaults[i].Band == band && (sac || i < 2))
            return phone ? HfDefaults[i].Phone : HfDefaults[i].Cw;
    return std::nullopt;
}

std::optional<std::int64_t> NacDefaultFrequency(std::string_view key) {
    for (const NacDefault& d : NacDefaults)
        if (d.Key == key)
            return d.Hz;
    return std::nullopt;
}

std::optional<std::int64_t> ParseTransverterIf(std::string_view text) {
    if (text == "0") // the settings' default: no transverter
        return 0;
    if (text.empty())
        return std::nullopt;
    // The sign place (a sign or a digit), then ###.###.### or, as the IF box's mask writes
    // it, ####.###.###.
    const char sign = text.front();
    const std::string_view rest = text.substr(1);
    const std::string_view shape = rest.size() == 12 ? "####.###.###" : "###.###.###";
    if ((sign != '-' && sign != '+' && (sign < '0' || sign > '9')) || rest.size() != shape.size())
        return std::nullopt;
    std::string digits;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool point = shape[i] == '.';
        if (point ? rest[i] != '.' : (rest[i] < '0' || rest[i] > '9'))
            return std::nullopt;
        if (!point)
            digits += rest[i];
    }
    std::int64_t hz = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), hz);
    return sign == '-' ? -hz : hz;
}

} // namespace tarvo
