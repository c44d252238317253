#include "export/Cabrillo.h"
#include "scoring/SacScoring.h"
#include "summary/SheetText.h"
#include "summary/SummarySheets.h"
#include "text/Text.h"

#include <algorithm>
#include <unordered_map>

namespace tarvo {

namespace {

constexpr std::array<std::string_view, 5> BandLabels{"80m", "40m", "20m", "15m", "10m"};
constexpr std::array<std::string_view, 8> RateColumns{"Hour", "80", "40",  "20",
                                                      "15",   "10", "Tot", "Acc"};

const std::string Hyphens40(40, '-');

template <typename T> long long Sum(const std::array<T, 5>& perBand) {
    long long sum = 0;
    for (const T v : perBand)
        sum += v;
    return sum;
}

std::string FieldText(const TMemTable& table, const TRow& row, int field) {
    if (field < 0)
        return {};
    return ValueText(row.Values[static_cast<std::size_t>(field)],
                     table.FieldDefs()[static_cast<std::size_t>(field)].Type);
}

void AddHeading(std::vector<std::string>& lines, const TStationSettings& st, long long score) {
    const auto combo = [&](std::string_view control, int index) {
        return CategoryItemText(control, index, ckSAC);
    };
    lines.emplace_back("CONTEST SUMMARY");
    lines.emplace_back("Contest             : Scandinavian Activity Contest");
    lines.push_back("Category-Band       : " + combo("BandCombo", st.BandCombo));
    lines.push_back("Category-Mode       : " + combo("ModeCombo", st.ModeCombo));
    lines.push_back("Category-Operator   : " + combo("CategoryCombo", st.CategoryCombo));
    lines.push_back("Category-Power      : " + combo("PowerCombo", st.PowerCombo));
    lines.push_back("Category-Station    : " + combo("StationCombo", st.StationCombo));
    lines.push_back("Category-Transmitter: " + combo("TxCombo", st.TxCombo));
    lines.push_back("Callsign            : " + st.edOwnCall);
    lines.push_back("Operator(s)         : " + st.edOperators);
    lines.push_back("Name                : " + st.edNamn);
    lines.push_back("Address             : " + st.edAdr1);
    if (!IsBlank(st.edAdr2))
        lines.push_back("                    : " + st.edAdr2);
    lines.push_back("                    : " + st.edPostNr + "  " + st.edAdr3);
    lines.push_back("                    : " + st.edLand);
    if (!IsBlank(st.edEmail))
        lines.push_back("E-Mail              : " + st.edEmail);
    lines.push_back("Locator             : " + st.edLocator);
    lines.push_back("Score               : " + SacScoreText(score));
}

void AddBands(std::vector<std::string>& lines, const TSacCounters& c) {
    const long long m = Sum(c.SacMul), q = Sum(c.SacQso), z = Sum(c.SacZero);
    lines.emplace_back("SoapBox:");
    lines.emplace_back(53, '-');
    lines.emplace_back("Band OSO  Valid  Mult   Pts   Mu/Tot Po/Tot  Qso/Mult");
    for (std::size_t b = 0; b < SacBands.size(); ++b)
        lines.push_back(std::string(BandLabels[b]) + Right(c.SacQso[b], 5) +
                        Right(c.SacQso[b] - c.SacZero[b], 5) + Right(c.SacMul[b], 7) +
                        Right(c.SacPts[b], 7) + Right(GuardedPercent(c.SacMul[b], double(m)), 7) +
                        "%" + Right(GuardedPercent(c.SacPts[b], c.SacPtsTotal), 6) + "%" +
                        Right(GuardedQuotient(c.SacQso[b], c.SacMul[b]), 6));
    lines.emplace_back(53, '-');
    lines.push_back("   " + Right(q, 5) + Right(q - z, 5) + Right(m, 7) + Right(c.SacPtsTotal, 7) +
                    Right(100, 7) + "%" + Right(100, 6) + "%" +
                    Right(GuardedQuotient(double(q), double(m)), 6));
}

void AddRate(std::vector<std::string>& lines, const TMemTable& rate) {
    lines.emplace_back();
    lines.emplace_back("QSO Rate per hour");
    std::string header;
    for (const std::string_view column : RateColumns)
        header += Right(column, 5);
    lines.push_back(header);
    lines.push_back(Hyphens40);
    std::array<int, 8> fields{};
    for (std::size_t i = 0; i < RateColumns.size(); ++i)
        fields[i] = rate.FieldIndex(RateColumns[i]);
    std::array<long long, 5> sums{};
    for (const TRow* row : rate.Rows()) {
        std::string line;
        for (const int field : fields)
            line += Right(FieldText(rate, *row, field), 5);
        lines.push_back(line);
        for (std::size_t b = 0; b < sums.size(); ++b)
            sums[b] += ParseInteger(FieldText(rate, *row, fields[b + 1])).value_or(0);
    }
    lines.push_back(Hyphens40);
    std::string total = Right("Tot", 5);
    for (const long long sum : sums)
        total += Right(sum, 5);
    lines.push_back(total);
    lines.push_back(Hyphens40);
}

void AddContinents(std::vector<std::string>& lines, const TContinentQsos& c) {
    lines.emplace_back();
    lines.emplace_back("QSOs per Continent");
    lines.emplace_back("       EU    AS   AF   NA   SA   OC  ALL");
    lines.push_back(Hyphens40);
    std::array<long long, 6> perContinent{};
    for (std::size_t b = 0; b < SacBands.size(); ++b) {
        std::string line = std::string(BandLabels[b]) + "  ";
        for (std::size_t k = 0; k < SheetContinents.size(); ++k) {
            line += Right(c.Qsos[b][k], 5);
            perContinent[k] += c.Qsos[b][k];
        }
        lines.push_back(line + Right(c.Total[b], 5));
    }
    lines.push_back(Hyphens40);
    std::string all = "All  ";
    for (const long long sum : perContinent)
        all += Right(sum, 5);
    lines.push_back(all + Right(Sum(c.Total), 5));
    lines.push_back(Hyphens40);
}

void AddUnrecognised(std::vector<std::string>& lines, const TMemTable& log) {
    lines.emplace_back("Possible unrecognized DXCCs not in summary!");
    const int ndx = log.FieldIndex("NDx");
    std::vector<const TRow*> unknown;
    for (const TRow* row : log.RowsInOrder())
        if (FieldText(log, *row, ndx) == "?")
            unknown.push_back(row);
    if (unknown.empty())
        return;
    lines.emplace_back();
    lines.emplace_back("Unrecognized DXCCs with reference to used Prefix.lst");
    lines.emplace_back("Possible cause: Unassigned prefix or Prefix.lst not up to date");
    lines.emplace_back("Date        UTC  Band Call        RstS  #Se  RstRe #Re");
    lines.emplace_back(54, '-');
    const auto cell = [&](const TRow& row, std::string_view name) {
        return FieldText(log, row, log.FieldIndex(name));
    };
    for (const TRow* row : unknown)
        lines.push_back(Right(cell(*row, "Date"), 10) + Right(cell(*row, "UTC"), 6) +
                        Right(cell(*row, "Band"), 4) + "  " + Call10(cell(*row, "Call")) +
                        Right(cell(*row, "RstSe"), 5) + Right(cell(*row, "NumSe"), 6) +
                        Right(cell(*row, "RstRe"), 5) + Right(cell(*row, "NumRe"), 6));
}

} // namespace

std::string SacScoreText(std::int64_t score) {
    const std::string digits = std::to_string(score);
    if (digits.size() >= 9)
        return digits;
    if (digits.size() <= 3)
        return digits + " Pts";
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += '.';
        grouped += digits[i];
    }
    return grouped + " Pts";
}

TContinentQsos CountContinents(const TMemTable& log, TCallParser& parser, TDxc& dxc) {
    TContinentQsos c;
    const int call = log.FieldIndex("Call");
    const int band = log.FieldIndex("Band");
    const auto lookUp = [&](const std::string& text) {
        // A call of unknown country must not count under the previous row's continent.
        TCallParser::ClearCountry(dxc);
        parser.LookupCountry(dxc, text);
        return static_cast<std::size_t>(
            std::find(SheetContinents.begin(), SheetContinents.end(), dxc.DxContinent) -
            SheetContinents.begin());
    };
    // A station worked on several bands is looked up once.
    std::unordered_map<std::string, std::size_t> continentOf;
    const std::vector<const TRow*> rows = log.RowsInOrder();
    for (const TRow* row : rows) {
        const auto b = SacBandIndex(FieldText(log, *row, band));
        if (!b)
            continue;
        const std::string text = FieldText(log, *row, call);
        auto [at, fresh] = continentOf.try_emplace(text, SheetContinents.size());
        if (fresh)
            at->second = lookUp(text);
        if (at->second == SheetContinents.size())
            continue;
        ++c.Qsos[*b][at->second];
        ++c.Total[*b];
    }
    // The record is left as a lookup of every row leaves it: with the last row's country.
    if (!rows.empty())
        lookUp(FieldText(log, *rows.back(), call));
    return c;
}

std::vector<std::string> SacSheet(const TSacSheetInput& in, std::string_view versionText) {
    const TSacCounters& c = in.Sac;
    std::vector<std::string> lines;
    AddHeading(lines, in.Station, Sum(c.SacMul) * c.SacPtsTotal);
    AddBands(lines, c);
    AddRate(lines, in.Rate);
    AddContinents(lines, CountContinents(in.Log, in.Parser, in.Dxc));
    AddUnrecognised(lines, in.Log);
    lines.emplace_back("--");
    lines.emplace_back("End of Summary");
    lines.push_back("Powered by Tarvo " + std::string(versionText));
    return lines;
}

} // namespace tarvo
