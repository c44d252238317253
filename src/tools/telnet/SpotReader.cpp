#include "tools/telnet/SpotReader.h"

#include "text/Cp1252.h"
#include "text/Text.h"
#include "text/TimeText.h"
#include "tools/telnet/SpotFreq.h"
#include "tools/telnet/SpotLine.h"

namespace tarvo::telnet {

namespace {

// Nodes send Windows-1252 or UTF-8; the record holds Windows-1252.
std::string Cp1252(std::string_view text) {
    return IsValidUtf8(text) ? Utf8ToCp1252(text) : std::string(text);
}

// "hhmm" of "hh:mm:ss".
std::string UtcHhmm(std::chrono::system_clock::time_point now) {
    const std::string time = UtcTimeText(now);
    return time.substr(0, 2) + time.substr(3, 2);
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
    record[SpotField::Dist] = WholeText(locator_.Qrb);
    record[SpotField::Bearing] = WholeText(locator_.Qtf);
}

} // namespace tarvo::telnet
