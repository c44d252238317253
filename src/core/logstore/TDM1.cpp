#include "logstore/TDM1.h"

#include "logstore/BandCodes.h"

#include <array>
#include <string>

namespace tarvo {

namespace {

struct LogField {
    const char* Name;
    TFieldType Type;
    int Size;
    const char* Label; // the field name when null
    int DisplayWidth;
};

constexpr TFieldType S = TFieldType::String;
constexpr TFieldType I = TFieldType::Integer;

// Fields whose width the file leaves at the default keep the field type's default: the
// size of a text field, 10 for a number.
constexpr std::array<LogField, 22> LogFields{{
    {"Date", TFieldType::Date, 0, nullptr, 11},
    {"UTC", S, 8, nullptr, 10},
    {"Call", S, 15, nullptr, 13},
    {"RstSe", S, 3, nullptr, 7},
    {"MsgSe", S, 6, nullptr, 8},
    {"NumSe", S, 5, nullptr, 8},
    {"RstRe", S, 3, nullptr, 8},
    {"Band", S, 4, nullptr, 6},
    {"NumRe", S, 5, nullptr, 8},
    {"MsgRe", S, 6, nullptr, 8},
    {"Po", I, 0, nullptr, 12},
    {"Mul", I, 0, nullptr, 12},
    {"Grid", S, 6, nullptr, 6},
    {"Mu", S, 6, nullptr, 7},
    {"Mode", S, 3, nullptr, 7},
    {"Frq", S, 15, nullptr, 18},
    {"QRB", TFieldType::Float, 0, nullptr, 8},
    {"QTF", I, 0, "QTE", 3},
    {"DxNr", I, 0, nullptr, 10},
    {"NDx", S, 1, nullptr, 1},
    {"TxNr", I, 0, nullptr, 10},
    {"Prop", S, 5, nullptr, 5},
}};

TFieldDef Field(std::string name, TFieldType type, int size, std::string label, int width) {
    TFieldDef f;
    f.Name = std::move(name);
    f.Type = type;
    f.Size = size;
    f.DisplayLabel = std::move(label);
    f.DisplayWidth = width;
    return f;
}

TFieldDef Text(const std::string& name, int size) {
    return Field(name, TFieldType::String, size, name, size);
}

TFieldDef Number(const std::string& name) {
    return Field(name, TFieldType::Integer, 0, name, 10);
}

TIndexDef Index(std::string name, std::string fields) {
    TIndexDef ix;
    ix.Name = std::move(name);
    ix.Fields = std::move(fields);
    return ix;
}

std::vector<TFieldDef> WorkedStationFields() {
    std::vector<TFieldDef> f{Text("Call", 15)};
    for (const TBandCode& band : BandCodes)
        f.push_back(Text(std::string(band.Code), 1));
    for (const char* period : {"P1_40", "P1_80", "P2_40", "P2_80"})
        f.push_back(Text(period, 1));
    return f;
}

std::vector<TFieldDef> SquareFields() {
    std::vector<TFieldDef> f{Text("Grid", 6)};
    for (const TBandCode& band : BandCodes)
        f.push_back(Text(std::string(band.Code), 15));
    f.push_back(Number("Wkd"));
    return f;
}

std::vector<TFieldDef> CountryFields() {
    std::vector<TFieldDef> f{Text("Prefix", 6), Text("Country", 20), Text("160", 1)};
    for (const TBandCode& band : BandCodes)
        f.push_back(Text(std::string(band.Code), 1));
    f.push_back(Text("Continent", 2));
    f.push_back(Number("AdifNr"));
    return f;
}

std::vector<TFieldDef> RateFields() {
    std::vector<TFieldDef> f{Text("Hour", 2)};
    for (const char* column : {"80", "40", "20", "15", "10", "Tot", "Acc"})
        f.push_back(Number(column));
    return f;
}

std::vector<TFieldDef> SpotFields() {
    return {Text("Freq", 12),  Text("Call", 12), Text("Time", 8),     Text("Spotter", 12),
            Number("Bearing"), Number("Dist"),   Text("Country", 20), Text("Band", 5)};
}

} // namespace

std::vector<TFieldDef> LogFieldDefs() {
    std::vector<TFieldDef> defs;
    for (const LogField& f : LogFields)
        defs.push_back(
            Field(f.Name, f.Type, f.Size, f.Label != nullptr ? f.Label : f.Name, f.DisplayWidth));
    return defs;
}

std::vector<TIndexDef> LogIndexDefs() {
    return {Index("ixDTA", "DATE;UTC"), Index("ixUTC", "UTC"), Index("ixBA", "BAND"),
            Index("ixCAA", "CALL")};
}

TDM1::TDM1() {
    tblWS.CreateTable(WorkedStationFields(), {Index("ixCall", "Call")});
    MU.CreateTable(SquareFields(), {});
    tblWkdDxcc.CreateTable(CountryFields(), {Index("ixPrefix", "Prefix")});
    tblRate.CreateTable(RateFields(), {});
    tblSpots.CreateTable(SpotFields(), {});
    tblWS.SetIndexFieldNames("CALL");
    MU.SetIndexFieldNames("GRID");
}

bool TDM1::CreateLogTable() {
    Logg.CreateTable(LogFieldDefs(), LogIndexDefs());
    Logg.Open();
    for (TDataSet* view : {&tblShadow, &DU, &DU2})
        view->Open();
    tblWS.Open();
    tblWkdDxcc.Open();
    return true;
}

} // namespace tarvo
