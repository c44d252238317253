#include "spots/SpotIntake.h"

#include "logstore/FieldTypes.h"
#include "text/Cp1252.h"
#include "text/Text.h"

namespace tarvo {

namespace {

// An empty text stores no value; anything else must be a whole number.
bool WholeOrEmpty(const std::string& text) {
    return ParseValue(text, TFieldType::Integer).has_value();
}

} // namespace

TSpotReceipt JudgeSpot(std::span<const std::uint8_t> datagram, const TSpotBands& bands) {
    TSpotDatagram read = ReadSpotDatagram(datagram);
    if (!read.Record)
        return {SpotOutcome::Ignored, {}, std::move(read.Ignored)};
    TSpotReceipt r{SpotOutcome::Stored, std::move(*read.Record), {}};
    if (!bands.Passes(r.Record[SpotField::Band]))
        r.Outcome = SpotOutcome::Filtered;
    else if (!WholeOrEmpty(r.Record[SpotField::Dist]) ||
             !WholeOrEmpty(r.Record[SpotField::Bearing])) {
        r.Outcome = SpotOutcome::Refused;
        r.Message = "'" + Cp1252ToUtf8(r.Record[SpotField::Dist]) + "' eller '" +
                    Cp1252ToUtf8(r.Record[SpotField::Bearing]) + "' är inget heltal";
    }
    return r;
}

TSpotReceipt TSpotIntake::Receive(std::span<const std::uint8_t> datagram) {
    TSpotReceipt r = JudgeSpot(datagram, bands_);
    if (r.Outcome != SpotOutcome::Stored)
        return r;
    spots_.Append();
    for (const TSpotFieldPlace& p : SpotFieldPlaces)
        spots_.SetText(p.Name, Cp1252ToUtf8(r.Record[p.Field]));
    spots_.Post();
    return r;
}

TSpotIntake::TSpotIntake(TMemTable& tblSpots, const TSpotBands& bands)
    : spots_(tblSpots), bands_(bands) {
    if (!spots_.Active())
        spots_.Open();
}

void TSpotIntake::Clear() {
    auto fields = spots_.FieldDefs();
    auto indexes = spots_.IndexDefs();
    spots_.Load(std::move(fields), std::move(indexes), {});
}

} // namespace tarvo
