/*
 * Scores Jultest QSOs. NewQsoValues gives a new QSO its points from the entered group and the dupe
 * state. ReCalcJT rescores the whole log in row order, carrying the period from row to row and
 * passing the worked list a key of period and band, so the same call can score again on another
 * band or in the other period. Points are only 2 or 0, and every row's multiplier fields are
 * cleared.
 */
#include "scoring/JultestScoring.h"

#include "scoring/WorkedStations.h"
#include "text/Cp1252.h"
#include "text/Text.h"

namespace tarvo {

namespace {

std::string TextOf(const TValue& value, TFieldType type) {
    return ValueText(value, type);
}

// The period of a row from its day of December; other days keep the period before.
int PeriodOf(std::string_view date, int previous) {
    const std::string_view day = date.size() >= 10 ? date.substr(8, 2) : std::string_view{};
    if (day == "25")
        return 1;
    if (day == "26")
        return 2;
    return previous != 0 ? previous : 2;
}

} // namespace

TJultestScoring::TJultestScoring(TDM1& dm, const TLogg& logg, const ContestKindCode& kind)
    : dm_(dm), logg_(logg), kind_(kind) {}

TJultestQsoValues TJultestScoring::NewQsoValues(std::string_view received, std::string_view number,
                                                std::string_view call) const {
    const TLogg& L = logg_;
    TJultestQsoValues v;
    // A dupe scores 0 unless the previous QSO scored zero.
    v.Po = L.IsDupe && !L.PrevQsoZeroPoints ? 0 : 2;
    const std::string group = Trim(received);
    // Complete means a trimmed group of exactly 5 bytes without '?', a non-empty number without
    // '?', and a call without '?'.
    const bool complete = group.size() == 5 && !Contains(group, "?") && !Trim(number).empty() &&
                          !Contains(number, "?") && !Contains(call, "?");
    if (!complete)
        v.Po = 0;
    v.MsgRe = group;
    return v;
}

bool TJultestScoring::ReCalcJT() {
    if (kind_ != ckJultest)
        return false;
    TMemTable& log = dm_.Logg;
    const auto field = [&log](std::string_view name) {
        return static_cast<std::size_t>(log.FieldIndex(name));
    };
    const std::size_t date = field("Date"), call = field("Call"), band = field("Band"),
                      numRe = field("NumRe"), msgRe = field("MsgRe"), po = field("Po"),
                      mul = field("Mul"), mu = field("Mu");
    TWorkedList worked;
    worked.Reserve(log.RowCount());
    int period = 0;
    // Rows are visited in log order, and the worked list is filled as it goes, so an earlier row
    // decides a later duplicate's points.
    log.UpdateRows([&](TRow& row) {
        std::vector<TValue>& v = row.Values;
        period = PeriodOf(TextOf(v[date], TFieldType::Date), period);
        const std::string key =
            (period == 1 ? "P1_" : "P2_") + Trim(TextOf(v[band], TFieldType::String));
        const std::string callText = TextOf(v[call], TFieldType::String);
        const bool complete = Utf8Length(TextOf(v[msgRe], TFieldType::String)) == 5 &&
                              !TextOf(v[numRe], TFieldType::String).empty();
        v[po] = std::int32_t{complete && !worked.IsQsoB4(callText, key) ? 2 : 0};
        v[mu] = TValue{};
        v[mul] = std::int32_t{0};
    });
    // The worked list built during the pass is written to tblWS.
    worked.StoreIn(dm_.tblWS);
    return true;
}

} // namespace tarvo
