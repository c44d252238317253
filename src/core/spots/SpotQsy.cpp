#include "spots/SpotQsy.h"

#include "rig/RigctldReply.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tarvo {

// Later rows win where ranges overlap. The phone rows for 40 m and 17 m fill what the
// plan left without a usable phone segment.
const std::array<TBandPlanRange, 27> SpotBandPlan{{
    {1'810'000, 1'838'000, "CW"},          {1'839'000, 1'842'000, "LSB"},
    {3'500'000, 3'580'000, "CW"},          {3'580'000, 3'800'000, "LSB"},
    {7'000'000, 7'035'000, "CW"},          {7'053'000, 7'300'000, "LSB"},
    {10'100'000, 10'140'000, "CW"},        {10'141'000, 10'150'000, "LSB"},
    {14'000'000, 14'069'000, "CW"},        {14'069'100, 14'450'000, "USB"},
    {18'068'000, 18'100'000, "CW"},        {18'111'000, 18'168'000, "USB"},
    {21'000'000, 21'069'990, "CW"},        {21'070'000, 21'450'000, "USB"},
    {24'890'000, 24'920'000, "CW"},        {24'920'100, 24'990'000, "USB"},
    {28'000'000, 28'119'000, "CW"},        {28'120'000, 29'199'900, "USB"},
    {29'200'000, 29'700'000, "FM"},        {50'000'000, 50'100'000, "CW"},
    {50'100'010, 52'000'000, "USB"},       {144'000'000, 144'100'000, "CW"},
    {144'100'010, 144'500'000, "USB"},     {145'000'010, 147'000'000, "FM"},
    {432'000'000, 432'999'999, "CW"},      {433'000'000, 435'000'000, "FM"},
    {1'296'000'000, 1'350'000'000, "USB"},
}};

std::optional<std::string_view> SpotMode(std::int64_t hz) {
    std::optional<std::string_view> mode;
    for (const TBandPlanRange& r : SpotBandPlan)
        if (hz >= r.FromHz && hz < r.ToHz)
            mode = r.Mode;
    return mode;
}

std::optional<RigMode> SpotRigMode(std::string_view mode) {
    if (mode == "CW")
        return RigMode::CwUpper;
    if (mode == "LSB")
        return RigMode::SsbLower;
    if (mode == "USB")
        return RigMode::SsbUpper;
    if (mode == "FM")
        return RigMode::Fm;
    return std::nullopt;
}

// Digits and points are kept, as the spot grid shows them; the first point is the
// decimal point and the number is read as kHz.
std::optional<std::int64_t> SpotFrequencyHz(std::string_view text) {
    std::string kept;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            kept.push_back(c);
        else if (c == '.' && !point) {
            kept.push_back('.');
            point = true;
        }
    }
    if (kept.find_first_of("0123456789") == std::string::npos)
        return std::nullopt;
    if (kept.back() == '.')
        kept.pop_back();
    // from_chars, not strtod: the operator's locale may want a decimal comma.
    double khz = 0;
    const auto read = std::from_chars(kept.data(), kept.data() + kept.size(), khz);
    if (read.ec != std::errc() || khz * 1000.0 > static_cast<double>(MaxRigReportedHz))
        return std::nullopt;
    return static_cast<std::int64_t>(std::llround(khz * 1000.0));
}

void QsyToSpot(std::string_view freqText, RadioLink* radio, const TRigCtrl& rig) {
    const auto hz = SpotFrequencyHz(freqText);
    if (!hz || radio == nullptr || !radio->Rig1Online() || !rig.RigCtrlOn)
        return;
    if (const auto mode = SpotMode(*hz))
        if (const auto rigMode = SpotRigMode(*mode))
            radio->SetMode(*rigMode);
    if (*hz >= MinTuneHz && *hz <= MaxTuneHz)
        radio->SetSimplexFrequency(*hz);
}

} // namespace tarvo
