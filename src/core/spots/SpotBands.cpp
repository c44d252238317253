#include "spots/SpotBands.h"

#include "text/Text.h"

namespace tarvo {

namespace {
constexpr std::string_view Section = "Cluster";
}

const std::array<TSpotBandBox, 15> SpotBandBoxes{{
    {"b0", "160m", "160"},
    {"b1", "80m", "80"},
    {"b2", "40m", "40"},
    {"b3", "30m", "30"},
    {"b4", "20m", "20"},
    {"b5", "17m", "17"},
    {"b6", "15m", "15"},
    {"b7", "12m", "12"},
    {"b8", "10m", "10"},
    {"b9", "6m", "6"},
    {"b10", "2m", "2"},
    {"b11", "70cm", "07"},
    {"b12", "23cm", "02"},
    {"b13", "60m", "60"},
    {"b14", "4m", "4"},
}};

TSpotBands::TSpotBands() {
    ticks_.fill(true);
}

TSpotBands::Ticks ReadSpotBandTicks(const TIniFile& profile) {
    TSpotBands::Ticks ticks{};
    for (std::size_t i = 0; i < SpotBandBoxes.size(); ++i)
        ticks[i] = profile.ReadBool(Section, SpotBandBoxes[i].Key, true);
    return ticks;
}

void TSpotBands::LoadSpotBands(const TIniFile& profile) {
    ticks_ = ReadSpotBandTicks(profile);
    BuildFilterText();
}

void TSpotBands::SetSpotBands(const Ticks& ticks, TIniFile& profile) {
    ticks_ = ticks;
    for (std::size_t i = 0; i < SpotBandBoxes.size(); ++i)
        profile.WriteBool(Section, SpotBandBoxes[i].Key, ticks_[i]);
    BuildFilterText();
}

void TSpotBands::BuildFilterText() {
    filter_.clear();
    for (std::size_t i = 0; i < SpotBandBoxes.size(); ++i)
        if (ticks_[i])
            filter_.append(SpotBandBoxes[i].Code).push_back(' ');
}

// Whole codes only: a plain substring test would pass "6" when only 160 m is ticked.
bool TSpotBands::Passes(std::string_view band) const {
    const std::string code = Trim(band);
    if (code.empty())
        return false;
    std::string_view rest = filter_;
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        if (rest.substr(0, blank) == code)
            return true;
        if (blank == std::string_view::npos)
            break;
        rest.remove_prefix(blank + 1);
    }
    return false;
}

} // namespace tarvo
