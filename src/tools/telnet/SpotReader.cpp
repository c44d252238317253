#include "tools/telnet/SpotReader.h"

#include "text/Cp1252.h"
#include "text/Text.h"
#include "tools/telnet/SpotFreq.h"
#include "tools/telnet/SpotLine.h"

#include <cmath>
#include <cstdio>

namespace tarvo::telnet {

namespace {

// Nodes send Windows-1252 or UTF-8; the record holds Windows-1252.
std::string Cp1252(std::string_view text) {
    return IsValidUtf8(text) ? Utf8ToCp1252(text) : std::string(text);
}

std::string UtcHhmm(std::chrono::system_clock::time_point now) {
    const auto sinceMidnight = now - std::chrono::floor<std::chrono::days>(now);
    const std::chrono::hh_mm_ss time(std::chrono::floor<std::chrono::minutes>(sinceMidnight));
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()));
    return text;
}

// Half to even, as the program rounds distances and bearings.
std::string Whole(double value) {
    return std::to_string(static_cast<long>(std::nearbyint(value)));
}

// Upper-cased; empty when it is no valid locator.
std::string ValidLocator(std::string_view text) {
    const std::string loc = AsciiUpper(TrimView(text));
    return IsValidLocator(loc) ? loc : "";
}

void CutToMaximum(TSpotRecord& record) {
    for (const TSpotFieldPlace& place : SpotFieldPlaces) {
        std::string& text = record[place.Field];
        if (text.size() > place.MaxLength())
            text.resize(place.MaxLength());
    }
}

} // namespace

TSpotReader::TSpotReader(TCallParser& parser, std::string_view ownLocator)
    : parser_(parser), ownLocator_(ValidLocator(ownLocator)) {}

std::optional<TSpotRecord> TSpotReader::Read(std::string_view line,
                                             std::chrono::system_clock::time_point now) {
    const std::optional<TSpotLineParts> parts = SplitSpotLine(line);
    if (!parts)
        return std::nullopt;
    const std::string_view band = SpotBand(parts->KhzTenths);
    if (band.empty())
        return std::nullopt;
    TSpotRecord record;
    record[SpotField::Call] = AsciiUpper(parts->Call);
    record[SpotField::Time] = parts->Time.empty() ? UtcHhmm(now) : std::string(parts->Time);
    record[SpotField::Freq] = KhzText(parts->KhzTenths);
    record[SpotField::Spotter] = AsciiUpper(Cp1252(parts->Spotter));
    record[SpotField::Band] = band;
    AddCountry(record);
    CutToMaximum(record);
    return record;
}

// As a SAC QSO finds it: the country's position as a locator, measured from the own one.
void TSpotReader::AddCountry(TSpotRecord& record) {
    parser_.LookupCountry(dxc_, record[SpotField::Call]);
    if (dxc_.DxccNr == "999")
        return;
    record[SpotField::Country] = Cp1252(dxc_.DxName);
    if (ownLocator_.empty())
        return;
    CalcQrbQtf(locator_, ownLocator_, LatLonToLoc(dxc_.DxLon, dxc_.DxLat));
    record[SpotField::Dist] = Whole(locator_.Qrb);
    record[SpotField::Bearing] = Whole(locator_.Qtf);
}

} // namespace tarvo::telnet
