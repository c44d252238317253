/*
 * Checks the spot pipeline from wire bytes to stored rows. Records are encoded into fixed-size,
 * length-prefixed fields, and datagrams of any other shape are rejected. Band ticks decide which
 * spots pass, and QSY turns a spot's kilohertz text into radio calls. TSpotIntake ties decoding,
 * the band filter and number checks together and appends accepted spots to tblSpots in the order
 * they arrive. Each test builds its own tables, radio and profile, so no state carries from one
 * test to the next.
 */
#include "support/RecordingRadio.h"
#include "support/TestFolder.h"

#include "logstore/TDM1.h"
#include "spots/SpotIntake.h"
#include "spots/SpotQsy.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tarvo::test {
namespace {

// Builds a complete record with fixed values in every field; only band, distance and bearing vary,
// so each case differs from the default only in the field under test.
TSpotRecord Spot(const char* band, const char* dist = "1234", const char* bearing = "45") {
    TSpotRecord r;
    r[SpotField::Call] = "DL1ABC";
    r[SpotField::Time] = "1234";
    r[SpotField::Freq] = "14025.3";
    r[SpotField::Spotter] = "SM5XYZ";
    r[SpotField::Dist] = dist;
    r[SpotField::Bearing] = bearing;
    r[SpotField::Country] = "Fed. Rep. of Germany";
    r[SpotField::Band] = band;
    return r;
}

// Copies what SpotDatagram produces into a plain vector, so cases can shorten, extend or overwrite
// it one byte at a time.
std::vector<std::uint8_t> Bytes(const TSpotRecord& r) {
    const auto d = SpotDatagram(r);
    return {d.begin(), d.end()};
}

TEST(SpotRecord, FieldsAreCutToTheirMaximumAndReadBack) {
    // Each encoded field is a length byte followed by room for its maximum length. The 16-letter
    // call is stored with length 12, the country's length byte at 62 reads 20, and the band's
    // length byte at 83 reads 2.
    TSpotRecord r = Spot("20");
    r[SpotField::Call] = "ABCDEFGHIJKLMNOP";
    r[SpotField::Country] = "A country with a long name";
    const TSpotBytes bytes = EncodeSpotRecord(r);
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(bytes[62], 20);
    EXPECT_EQ(bytes[83], 2);
    EXPECT_EQ(bytes[86], 0); // unused bytes stay zero
    const TSpotRecord back = DecodeSpotRecord(bytes);
    EXPECT_EQ(back[SpotField::Call], "ABCDEFGHIJKL");
    EXPECT_EQ(back[SpotField::Country], "A country with a lon");
    EXPECT_EQ(back[SpotField::Band], "20");
    EXPECT_EQ(back[SpotField::Bearing], "45");

    // A length byte beyond the field reads as the field's maximum, not into the next one.
    TSpotBytes bad = bytes;
    // Bearing's length byte sits at 57 and its four data bytes at 58..61, so the country's length
    // byte at 62 comes right after them. A length of 200 is capped at 4, and the bearing reads
    // "45" followed by the '7' and '8' written here, giving "4578".
    bad[57] = 200; // Bearing, 4 at most
    bad[58 + 2] = '7';
    bad[58 + 3] = '8';
    EXPECT_EQ(DecodeSpotRecord(bad)[SpotField::Bearing], "4578");
    EXPECT_EQ(DecodeSpotRecord(bad)[SpotField::Country], "A country with a lon");
}

TEST(SpotRecord, DatagramsOtherThanOneRecordAreIgnored) {
    // Each variant breaks a single property of a valid record: one byte too few, one byte too
    // many, a short text, a changed first byte, or a size far beyond any record.
    const auto record = Bytes(Spot("20"));
    std::vector<std::uint8_t> shortOne(record.begin(), record.end() - 1);
    std::vector<std::uint8_t> longOne = record;
    longOne.push_back(0);
    std::vector<std::uint8_t> text = {0, 'h', 'i', 0};
    std::vector<std::uint8_t> other = record;
    // With its first byte changed to 7, the datagram keeps its correct size but is still rejected,
    // and the Ignored text names type 7.
    other[0] = 7;
    const std::vector<std::uint8_t> huge(100'000, 2);
    for (const auto& d : {std::vector<std::uint8_t>{}, shortOne, longOne, text, other, huge})
        EXPECT_FALSE(ReadSpotDatagram(d).Record) << d.size();
    EXPECT_EQ(ReadSpotDatagram(record).Record, Spot("20"));
    EXPECT_EQ(ReadSpotDatagram(other).Ignored, "okänd typ 7");
}

TEST(SpotBands, OnlyWholeTickedCodesPass) {
    TSpotBands onlyTopBand;
    TIniFile ini(TestFolder("spotbands") / "profile.pro");
    TSpotBands::Ticks ticks{};
    // Tick 0 is the first code in the filter list, 160. SetSpotBands rebuilds the filter and also
    // writes each tick to the profile's Cluster section as "1" or "0" under keys b0, b1 and so on.
    ticks[0] = true; // 160 m
    onlyTopBand.SetSpotBands(ticks, ini);
    EXPECT_EQ(onlyTopBand.FilterText(), "160 ");
    EXPECT_EQ(ini.ReadString("Cluster", "b0", ""), "1");
    EXPECT_EQ(ini.ReadString("Cluster", "b9", ""), "0");

    TSpotBands all;
    // An empty profile path loads with every band ticked. FilterText lists the codes in tick
    // order, each followed by a space.
    all.LoadSpotBands(TIniFile(""));
    EXPECT_EQ(all.FilterText(), "160 80 40 30 20 17 15 12 10 6 2 07 02 60 4 ");

    const struct {
        const char* band;
        bool onlyTop;
        bool everyBand;
    } cases[] = {
        {"160", true, true},     {" 160 ", true, true}, {"6", false, true},    {"60", false, true},
        {"2", false, true},      {"02", false, true},   {"7", false, false},   {"07", false, true},
        {"", false, false},      {" ", false, false},   {" 20 ", false, true}, {"16", false, false},
        {"20 40", false, false},
    };
    // Passes trims outer spaces and then needs an exact code. "7" fails because the list holds
    // "07", "16" fails even though "160" starts with it, and two codes in one string fail.
    for (const auto& c : cases) {
        EXPECT_EQ(onlyTopBand.Passes(c.band), c.onlyTop) << "'" << c.band << "'";
        EXPECT_EQ(all.Passes(c.band), c.everyBand) << "'" << c.band << "'";
    }
    // Nothing passes before the filter is loaded or set.
    EXPECT_FALSE(TSpotBands().Passes("20"));
}

TEST(SpotBands, LoadsTheProfilesTicksWithMissingKeysTicked) {
    TIniFile ini(TestFolder("spotbands-load") / "profile.pro");
    // In the list order above, b4 is the tick for 20 and b11 the tick for 07. Every other key is
    // absent, so it loads as ticked.
    ini.WriteString("Cluster", "b4", "0");
    ini.WriteString("Cluster", "b11", "0");
    TSpotBands bands;
    bands.LoadSpotBands(ini);
    EXPECT_EQ(bands.FilterText(), "160 80 40 30 17 15 12 10 6 2 02 60 4 ");
    EXPECT_FALSE(bands.Passes("20"));
    EXPECT_TRUE(bands.Passes("17"));
    // ReadSpotBandTicks returns the stored ticks: index 4 (20) is unticked and index 5 (17) is
    // ticked.
    EXPECT_FALSE(ReadSpotBandTicks(ini)[4]);
    EXPECT_TRUE(ReadSpotBandTicks(ini)[5]);
}

TEST(SpotQsy, FrequencyTextIsDecimalKiloHertz) {
    const struct {
        const char* text;
        std::optional<std::int64_t> hz;
    } cases[] = {
        {"14025.3", 14'025'300},      {"14025.30", 14'025'300},
        {"14025", 14'025'000},        {" 7050.0", 7'050'000},
        {"1296000.1", 1'296'000'100}, {"14025.3.1", 14'025'310},
        {"junk", std::nullopt},       {"", std::nullopt},
        {".", std::nullopt},          {"99999999999999999", std::nullopt},
    };
    // The text is read as kilohertz with an optional decimal part, so "14025.3" gives 14,025,300
    // Hz. Empty text, non-numeric text, a lone point or a value too large give no frequency.
    for (const auto& c : cases)
        EXPECT_EQ(SpotFrequencyHz(c.text), c.hz) << c.text;
}

TEST(SpotQsy, BandPlanGivesTheModeOfTheLastRangeHoldingTheFrequency) {
    const struct {
        std::int64_t hz;
        const char* mode; // empty: none
    } cases[] = {
        {1'810'000, "CW"},   {1'837'999, "CW"},      {1'838'000, ""},     {1'839'000, "LSB"},
        {3'580'000, "LSB"},  {7'035'000, ""},        {7'050'000, ""},     {7'053'000, "LSB"},
        {7'299'999, "LSB"},  {7'300'000, ""},        {14'069'000, ""},    {14'069'100, "USB"},
        {18'100'000, ""},    {18'111'000, "USB"},    {18'168'000, ""},    {29'199'900, ""},
        {29'200'000, "FM"},  {50'100'005, ""},       {144'500'000, ""},   {432'999'999, ""},
        {433'000'000, "FM"}, {1'296'000'000, "USB"}, {1'350'000'000, ""},
    };
    // Where ranges overlap, the last matching range decides. Frequencies outside every range give
    // no mode, so 1,837,999 Hz still gives CW while 1,838,000 Hz gives none.
    for (const auto& c : cases)
        EXPECT_EQ(std::string(SpotMode(c.hz).value_or("")), c.mode) << c.hz;
}

TEST(SpotQsy, TunesRadioOneOnlyWhenOnlineAndUnderControl) {
    const struct {
        const char* freq;
        bool online;
        bool control;
        std::vector<std::string> calls;
    } cases[] = {
        {"14025.3", true, true, {"mode CW upper", "tune 14025300"}},
        {"14025.30", true, true, {"mode CW upper", "tune 14025300"}},
        {"14025", true, true, {"mode CW upper", "tune 14025000"}},
        {"7050.0", true, true, {"tune 7050000"}}, // no mode in the plan: unchanged
        {"3700.0", true, true, {"mode SSB lower", "tune 3700000"}},
        {"145500.0", true, true, {"mode FM", "tune 145500000"}},
        {"junk", true, true, {}},
        {"14025.3", false, true, {}},
        {"14025.3", true, false, {}},
    };
    // The recording radio logs each call as text. A mode call comes before the tune call, and a
    // frequency with no plan mode is tuned without one. An unreadable frequency, an offline radio
    // or rig control switched off leaves the log empty.
    for (const auto& c : cases) {
        RecordingRadio radio;
        radio.online = c.online;
        TRigCtrl rig;
        rig.RigCtrlOn = c.control;
        QsyToSpot(c.freq, &radio, rig);
        EXPECT_EQ(radio.calls, c.calls) << c.freq << c.online << c.control;
    }
    TRigCtrl on;
    on.RigCtrlOn = true;
    // With a null radio, QsyToSpot must return without making any call, even with control on.
    QsyToSpot("14025.3", nullptr, on); // no radio link at all
}

TEST(SpotIntake, StoresWhatPassesInArrivalOrder) {
    TDM1 dm;
    TSpotBands bands;
    bands.LoadSpotBands(TIniFile(""));
    // Receive decodes a datagram and drops bands the filter rejects. It refuses records whose
    // distance or bearing is not a whole number and appends the rest to the table it was given.
    TSpotIntake intake(dm.tblSpots, bands);

    TSpotRecord first = Spot("20");
    first[SpotField::Country] = "\xC5land Islands"; // Windows-1252
    TSpotRecord second = Spot("40", "", "");        // empty numbers store no value
    second[SpotField::Call] = "OH0XX";
    const struct {
        TSpotRecord record;
        SpotOutcome outcome;
    } cases[] = {
        {first, SpotOutcome::Stored},
        {Spot("5"), SpotOutcome::Filtered},
        {Spot("20", "12a"), SpotOutcome::Refused},
        {Spot("20", "12", "4.5"), SpotOutcome::Refused},
        {second, SpotOutcome::Stored},
    };
    for (const auto& c : cases)
        EXPECT_EQ(intake.Receive(Bytes(c.record)).Outcome, c.outcome) << c.record[SpotField::Dist];
    // A datagram that is not a spot record comes back Ignored, and a refusal's Message quotes both
    // the distance and the bearing text.
    EXPECT_EQ(intake.Receive(std::vector<std::uint8_t>{0, 'x', 0}).Outcome, SpotOutcome::Ignored);
    EXPECT_EQ(intake.Receive(Bytes(Spot("20", "x"))).Message, "'x' eller '45' är inget heltal");

    TMemTable& t = dm.tblSpots;
    // Only the two Stored cases reach the table, and they sit in the order they were received.
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.Text("Call"), "DL1ABC");
    // The Windows-1252 byte for Å reads back from the table as the letter Å.
    EXPECT_EQ(t.Text("Country"), "Åland Islands");
    EXPECT_EQ(t.Text("Freq"), "14025.3");
    EXPECT_EQ(t.Text("Time"), "1234");
    EXPECT_EQ(t.Text("Spotter"), "SM5XYZ");
    EXPECT_EQ(t.Text("Band"), "20");
    EXPECT_EQ(std::get<std::int32_t>(t.Value("Dist")), 1234);
    EXPECT_EQ(std::get<std::int32_t>(t.Value("Bearing")), 45);
    t.Next();
    EXPECT_EQ(t.Text("Call"), "OH0XX");
    // The second record's empty distance stores no value rather than zero.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(t.Value("Dist")));

    // Clear empties the table, and the same intake goes on storing the next datagram it receives.
    intake.Clear();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(intake.Receive(Bytes(first)).Outcome, SpotOutcome::Stored);
    EXPECT_EQ(t.RecordCount(), 1);
}

} // namespace
} // namespace tarvo::test
