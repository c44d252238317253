#include "settings/NrauDistrictList.h"

#include "text/Text.h"

#include <span>

namespace tarvo {

namespace {

struct District {
    std::string_view code;
    std::string_view name;
};

struct Country {
    std::string_view header;
    std::string_view prefix;
    std::span<const District> districts;
};

// Names in the country's own language. The Danish, Norwegian and Finnish codes name the
// counties and regions as they were before the reforms that merged them.
constexpr District Estonia[] = {
    {"HM", "Hiiumaa"},  {"HR", "Harjumaa"}, {"IV", "Ida-Virumaa"},   {"JG", "Jõgevamaa"},
    {"JR", "Järvamaa"}, {"LN", "Läänemaa"}, {"LV", "Lääne-Virumaa"}, {"PL", "Põlvamaa"},
    {"PU", "Pärnumaa"}, {"RP", "Raplamaa"}, {"SR", "Saaremaa"},      {"TA", "Tartumaa"},
    {"TL", "Tallinn"},  {"VC", "Valgamaa"}, {"VO", "Võrumaa"},       {"VP", "Viljandimaa"},
};

constexpr District Norway[] = {
    {"AA", "Aust-Agder"},     {"AK", "Akershus"},        {"BU", "Buskerud"},
    {"FI", "Finnmark"},       {"HE", "Hedmark"},         {"HO", "Hordaland"},
    {"JA", "Jan Mayen"},      {"MR", "Møre og Romsdal"}, {"NO", "Nordland"},
    {"NT", "Nord-Trøndelag"}, {"OF", "Østfold"},         {"OP", "Oppland"},
    {"OS", "Oslo"},           {"RL", "Rogaland"},        {"SF", "Sogn og Fjordane"},
    {"ST", "Sør-Trøndelag"},  {"SV", "Svalbard"},        {"TE", "Telemark"},
    {"TR", "Troms"},          {"VF", "Vestfold"},        {"VG", "Vest-Agder"},
};

// Lithuania counts the five largest cities apart from their counties.
constexpr District Lithuania[] = {
    {"AT", "Alytaus apskritis"},   {"KD", "Klaipėdos miestas"},  {"KI", "Klaipėdos apskritis"},
    {"KM", "Kauno miestas"},       {"KN", "Kauno apskritis"},    {"MM", "Marijampolės apskritis"},
    {"PA", "Panevėžio apskritis"}, {"PN", "Panevėžio miestas"},  {"SI", "Šiaulių miestas"},
    {"SU", "Šiaulių apskritis"},   {"TG", "Tauragės apskritis"}, {"TI", "Telšių apskritis"},
    {"UT", "Utenos apskritis"},    {"VU", "Vilniaus miestas"},   {"VV", "Vilniaus apskritis"},
};

constexpr District Finland[] = {
    {"AL", "Ahvenanmaa"},      {"EK", "Etelä-Karjala"},
    {"EP", "Etelä-Pohjanmaa"}, {"ES", "Etelä-Savo"},
    {"IU", "Itä-Uusimaa"},     {"KE", "Keski-Suomi"},
    {"KL", "Kymenlaakso"},     {"KP", "Keski-Pohjanmaa"},
    {"KT", "Kanta-Häme"},      {"KU", "Kainuu"},
    {"LA", "Lappi"},           {"PH", "Päijät-Häme"},
    {"PK", "Pohjois-Karjala"}, {"PM", "Pirkanmaa"},
    {"PO", "Pohjanmaa"},       {"PP", "Pohjois-Pohjanmaa"},
    {"PS", "Pohjois-Savo"},    {"SA", "Satakunta"},
    {"UU", "Uusimaa"},         {"VA", "Varsinais-Suomi"},
};

constexpr District Denmark[] = {
    {"AH", "Århus"},     {"BH", "Bornholm"},   {"FA", "Færøerne"},  {"FB", "Frederiksborg"},
    {"FY", "Fyn"},       {"GR", "Grønland"},   {"KH", "København"}, {"NJ", "Nordjylland"},
    {"RI", "Ribe"},      {"RK", "Ringkøbing"}, {"RO", "Roskilde"},  {"SJ", "Sønderjylland"},
    {"SS", "Storstrøm"}, {"VI", "Viborg"},     {"VJ", "Vejle"},     {"VS", "Vestsjælland"},
};

constexpr District Sweden[] = {
    {"BL", "Blekinge"},   {"DA", "Dalarna"},      {"GA", "Gävleborg"},
    {"GO", "Gotland"},    {"HA", "Halland"},      {"JL", "Jämtland"},
    {"JO", "Jönköping"},  {"KA", "Kalmar"},       {"KR", "Kronoberg"},
    {"NB", "Norrbotten"}, {"OG", "Östergötland"}, {"OR", "Örebro"},
    {"SE", "Skåne"},      {"SL", "Stockholm"},    {"SO", "Södermanland"},
    {"UP", "Uppsala"},    {"VB", "Västerbotten"}, {"VD", "Västra Götaland"},
    {"VL", "Värmland"},   {"VM", "Västmanland"},  {"VN", "Västernorrland"},
};

constexpr District Iceland[] = {{"IS", "Ísland"}};

constexpr District Latvia[] = {
    {"AI", "Aizkraukle"}, {"AU", "Alūksne"},    {"BA", "Bauska"},  {"BV", "Balvi"},
    {"CE", "Cēsis"},      {"DG", "Daugavpils"}, {"DO", "Dobele"},  {"GU", "Gulbene"},
    {"JE", "Jelgava"},    {"JP", "Jēkabpils"},  {"KG", "Kuldīga"}, {"KV", "Krāslava"},
    {"LI", "Liepāja"},    {"LM", "Limbaži"},    {"LU", "Ludza"},   {"MD", "Madona"},
    {"OE", "Ogre"},       {"PR", "Preiļi"},     {"RE", "Rēzekne"}, {"RR", "Rīga"},
    {"SD", "Saldus"},     {"TS", "Talsi"},      {"TU", "Tukums"},  {"VE", "Ventspils"},
    {"VK", "Valka"},      {"VR", "Valmiera"},
};

constexpr Country Countries[] = {
    {"ESTONIA", "ES", Estonia}, {"NORWAY", "LA", Norway},   {"LITHUANIA", "LY", Lithuania},
    {"FINLAND", "OH", Finland}, {"DENMARK", "OZ", Denmark}, {"SWEDEN", "SM", Sweden},
    {"ICELAND", "TF", Iceland}, {"LATVIA", "YL", Latvia},
};

constexpr char FoldAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool BeginsWith(std::string_view row, std::string_view text) {
    if (row.size() < text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (FoldAscii(row[i]) != FoldAscii(text[i]))
            return false;
    return true;
}

} // namespace

std::vector<std::string> NrauDistrictListRows() {
    std::vector<std::string> rows;
    for (const Country& country : Countries) {
        if (!rows.empty())
            rows.emplace_back();
        rows.push_back("  " + std::string(country.header) + " - " + std::string(country.prefix));
        for (const District& d : country.districts)
            rows.push_back(std::string(d.code) + " " + std::string(d.name));
    }
    return rows;
}

std::vector<NrauCountryCodes> NrauCountryDistricts() {
    std::vector<NrauCountryCodes> countries;
    for (const Country& country : Countries) {
        NrauCountryCodes& c = countries.emplace_back();
        c.Prefix = country.prefix;
        for (const District& d : country.districts)
            c.Codes.push_back(d.code);
    }
    return countries;
}

int FindNrauDistrictRow(const std::vector<std::string>& rows, std::string_view text) {
    if (text.empty())
        return -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (BeginsWith(rows[i], text))
            return static_cast<int>(i);
    return -1;
}

bool IsNrauDistrict(std::string_view text) {
    const std::string code = AsciiUpper(Trim(text));
    if (code.size() != 2)
        return false;
    for (const std::string& row : NrauDistrictListRows())
        if (row.size() > 3 && row.compare(0, 3, code + " ") == 0)
            return true;
    return false;
}

} // namespace tarvo
