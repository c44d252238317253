#include "summary/SheetText.h"
#include "summary/SummarySheets.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace tarvo {

namespace {

constexpr int SquareBonus = 500;
constexpr std::size_t TopRows = 10;

// The band text of the last band number the contest name holds.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> NacBands{{
    {"28", "NAC 28 MHz "},
    {"50", "NAC 50 MHz "},
    {"144", "NAC 144 MHz "},
    {"432", "NAC 432 MHz "},
    {"1296", "NAC 1.3 GHz "},
}};

double NumberOf(const TValue& v) {
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return *i;
    return 0;
}

// The log's fields by name, and a cell's text as the grid shows it.
class LogCells {
public:
    explicit LogCells(const TMemTable& log) : log_(log) {}
    int operator[](std::string_view name) const { return log_.FieldIndex(name); }
    const TValue& Value(const TRow& row, int field) const {
        static const TValue none;
        return field < 0 ? none : row.Values[static_cast<std::size_t>(field)];
    }
    std::string Text(const TRow& row, int field) const {
        if (field < 0)
            return {};
        return ValueText(Value(row, field), log_.FieldDefs()[static_cast<std::size_t>(field)].Type);
    }

private:
    const TMemTable& log_;
};

// The date of the log's first QSO: the earliest date it holds.
std::string FirstQsoDate(const std::vector<const TRow*>& rows, const LogCells& cells) {
    const int date = cells["Date"];
    std::optional<TDateTime> first;
    for (const TRow* row : rows)
        if (const auto* d = std::get_if<TDateTime>(&cells.Value(*row, date)))
            if (!first || *d < *first)
                first = *d;
    return first ? ValueText(*first, TFieldType::Date) : std::string();
}

// Rows that score nothing: duplicates and QSOs without a valid locator.
int InvalidQsos(const std::vector<const TRow*>& rows, const LogCells& cells) {
    const int po = cells["Po"];
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const TRow* row) {
        return NumberOf(cells.Value(*row, po)) == 0;
    }));
}

// The ten longest QSOs, longest first; among equal distances the earlier row first.
std::vector<const TRow*> LongestQsos(const std::vector<const TRow*>& rows, const LogCells& cells) {
    const int qrb = cells["QRB"];
    struct Ranked {
        bool HasQrb;
        double Qrb;
        std::size_t Order;
        const TRow* Row;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TValue& v = cells.Value(*rows[i], qrb);
        ranked.push_back({!IsNull(v), NumberOf(v), i, rows[i]});
    }
    const std::size_t n = std::min(TopRows, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(n), ranked.end(),
                      [](const Ranked& a, const Ranked& b) {
                          if (a.HasQrb != b.HasQrb)
                              return a.HasQrb;
                          if (a.Qrb != b.Qrb)
                              return a.Qrb > b.Qrb;
                          return a.Order < b.Order;
                      });
    std::vector<const TRow*> top;
    for (std::size_t i = 0; i < n; ++i)
        top.push_back(ranked[i].Row);
    return top;
}

void AddTopList(std::vector<std::string>& lines, const std::vector<const TRow*>& rows,
                const LogCells& cells) {
    const std::vector<const TRow*> top = LongestQsos(rows, cells);
    const std::size_t n = top.size();
    lines.push_back(n == TopRows ? "  Top 10 ranking"
                                 : "  Top ranking (" + std::to_string(n) + " QSO)");
    lines.emplace_back("  Date        UTC   Call        RstS  MsgSe   RstR  MsgRe    QRB     QTE");
    lines.push_back("  " + std::string(72, '-'));
    const int date = cells["Date"], utc = cells["UTC"], call = cells["Call"];
    const int rstSe = cells["RstSe"], msgSe = cells["MsgSe"], rstRe = cells["RstRe"];
    const int msgRe = cells["MsgRe"], qrb = cells["QRB"], qtf = cells["QTF"];
    double qrbSum = 0, qtfSum = 0;
    for (const TRow* row : top) {
        const double distance = NumberOf(cells.Value(*row, qrb));
        const double bearing = NumberOf(cells.Value(*row, qtf));
        lines.push_back(Right(cells.Text(*row, date), 12) + Right(cells.Text(*row, utc), 6) + "  " +
                        Call10(cells.Text(*row, call)) + Right(cells.Text(*row, rstSe), 6) +
                        Right(cells.Text(*row, msgSe), 8) + Right(cells.Text(*row, rstRe), 6) +
                        Right(cells.Text(*row, msgRe), 8) + Right(OneDecimal(distance), 8) +
                        Right(OneDecimal(bearing), 8));
        qrbSum += distance;
        qtfSum += bearing;
    }
    lines.emplace_back();
    lines.push_back("Average  QRB  : " + Right(GuardedQuotient(qrbSum, double(n)), 8) + " km");
    lines.push_back("Average  QTE  : " + Right(GuardedQuotient(qtfSum, double(n)), 8) + " deg.");
    lines.emplace_back();
}

// Stores in each square's Wkd the log's rows on that square, and lists them.
void AddStationsPerSquare(std::vector<std::string>& lines, const std::vector<const TRow*>& rows,
                          const LogCells& cells, TMemTable& mu) {
    const int grid = cells["Grid"];
    std::unordered_map<std::string, int> perSquare;
    for (const TRow* row : rows)
        ++perSquare[AsciiUpper(cells.Text(*row, grid))];
    const int muGrid = mu.FieldIndex("Grid");
    const int wkd = mu.FieldIndex("Wkd");
    if (muGrid < 0 || wkd < 0)
        return;
    const auto gridOf = [&](const TRow& row) {
        return ValueText(row.Values[static_cast<std::size_t>(muGrid)], TFieldType::String);
    };
    mu.UpdateRows([&](TRow& row) {
        const auto found = perSquare.find(AsciiUpper(gridOf(row)));
        row.Values[static_cast<std::size_t>(wkd)] =
            static_cast<std::int32_t>(found == perSquare.end() ? 0 : found->second);
    });
    lines.emplace_back("Grid / Stns");
    for (const TRow* row : mu.Rows())
        lines.push_back(
            "[" + Right(gridOf(*row), 5) + " " +
            Right(ValueText(row->Values[static_cast<std::size_t>(wkd)], TFieldType::Integer), 3) +
            "]");
}

} // namespace

std::string NacContestText(std::string_view contestName, NacSectionCode section) {
    std::string band;
    for (const auto& [number, text] : NacBands)
        if (Contains(contestName, number))
            band = text;
    return band + std::string(section < NacSectionModes.size() ? NacSectionModes[section] : "");
}

std::vector<std::string> NacSheet(const TNacSheetInput& in) {
    const TStationSettings& st = in.Station;
    const TNacPts& n = in.Nac;
    const LogCells cells(in.Log);
    const std::vector<const TRow*> rows = in.Log.RowsInOrder();
    const int invalid = InvalidQsos(rows, cells);
    std::vector<std::string> lines{"CONTEST SUMMARY", ""};
    lines.push_back("Contest       : " + NacContestText(in.ContestName, in.NacSection));
    lines.push_back("Date          : " + FirstQsoDate(rows, cells));
    lines.push_back("Call used     : " + st.edOwnCall);
    lines.push_back("Operator(s)   : " + st.edOp2);
    lines.push_back("Address       : " + st.edAdr1);
    lines.push_back("              : " + st.edAdr2);
    lines.push_back("              : " + st.edPostNr + "  " + st.edAdr3);
    lines.push_back("              : " + st.edLand);
    lines.push_back("E-Mail        : " + st.edEmail);
    lines.push_back("Locator       : " + st.edLocator);
    lines.push_back("TX            : " + st.edTxEq);
    lines.push_back("Power         : " + st.edPower);
    lines.push_back("RX            : " + st.edRxEq);
    lines.push_back("Antenna       : " + st.edAntenn);
    lines.push_back("        AGL   : " + st.edAntH);
    lines.push_back("        ASL   : " + st.edAntHasl);
    lines.push_back("Club          : " + st.edNacKlubb);
    lines.emplace_back();
    lines.emplace_back(26, '-');
    lines.push_back("QSOs,     raw : " + std::to_string(n.NacQsos));
    lines.push_back("QSOs, invalid : " + std::to_string(invalid));
    lines.push_back("QSOs,   valid : " + std::to_string(n.NacQsos - invalid));
    lines.push_back("WWLs          : " + std::to_string(n.NacSquares));
    lines.push_back("DXCCs         : " + std::to_string(n.NewDxccs));
    lines.emplace_back();
    const long long bonus = static_cast<long long>(n.NacSquares) * SquareBonus;
    lines.push_back("ODX,     Call : " + n.OdxCall);
    lines.push_back("ODX,      QRA : " + n.OdxLoc);
    lines.push_back("ODX,      QRB : " + std::to_string(n.OdxDist) + " km");
    lines.push_back("ODX,      QTE : " + std::to_string(n.OdxQtf) + " deg.");
    lines.push_back("Points        : " + std::to_string(n.NacPoints) + " pts");
    lines.push_back("WWL Bonus     : " + std::to_string(bonus) + " pts");
    lines.push_back("Claimed Score : " + std::to_string(n.NacPoints + bonus) + " pts");
    lines.emplace_back();
    AddTopList(lines, rows, cells);
    AddStationsPerSquare(lines, rows, cells, in.MU);
    return lines;
}

} // namespace tarvo
