#include "export/Cabrillo.h"
#include "summary/SheetText.h"
#include "summary/SummarySheets.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <array>

namespace tarvo {

namespace {

// What sets the three sheets of one layout apart.
struct TEightyFortyLayout {
    ContestKindCode Kind;
    std::string_view Contest;
    bool ModeFromSession; // else always "CW"
    bool CategoryLine;
    bool Trimmed; // settings values trimmed, the country upper-cased
    std::string_view PlaceLabel;
    std::string TStationSettings::*Place; // null: no such line
    bool Multipliers;
    std::string_view PointsTitle;
};

constexpr std::array<TEightyFortyLayout, 3> Layouts{{
    {ckMT, "SSA Månadstest", true, false, false,
     "Locator             : ", &TStationSettings::edLocator, true, "PTS"},
    {ckJultest, "SSA Jultest", false, true, false, "", nullptr, false, "PTS"},
    {ckNRAU, "NRAU Baltic Contest", true, false, true,
     "Laen/Province       : ", &TStationSettings::edLaen, true, "Pts"},
}};

const TEightyFortyLayout& LayoutOf(ContestKindCode kind) {
    for (const TEightyFortyLayout& l : Layouts)
        if (l.Kind == kind)
            return l;
    return Layouts[0];
}

// "SSB" for any non-empty part of "PH SSB", so in practice "PH" and "SSB".
std::string_view SheetMode(std::string_view mode) {
    return !mode.empty() && Contains("PH SSB", mode) ? "SSB" : "CW";
}

const std::string Hyphens41(41, '-');

} // namespace

std::vector<std::string> EightyFortySheet(ContestKindCode kind, const TStationSettings& st,
                                          std::string_view mode, const TScoreCounters& score,
                                          std::string_view versionText) {
    const TEightyFortyLayout& l = LayoutOf(kind);
    const auto value = [&](std::string_view v) { return l.Trimmed ? Trim(v) : std::string(v); };
    const auto combo = [&](std::string_view control, int index) {
        return value(CategoryItemText(control, index, kind));
    };
    const auto columns = [&](std::string_view band, long long qsos, long long mults,
                             long long points) {
        return Right(band, 10) + Right(qsos, 10) + (l.Multipliers ? Right(mults, 10) : "") +
               Right(points, 10);
    };
    std::vector<std::string> lines{"CONTEST SUMMARY"};
    lines.push_back("Contest             : " + std::string(l.Contest));
    lines.push_back("Mode                : " +
                    std::string(l.ModeFromSession ? SheetMode(mode) : "CW"));
    if (l.CategoryLine)
        lines.push_back("Category Operator   : " + combo("CategoryCombo", st.CategoryCombo));
    lines.push_back("Power               : " + combo("PowerCombo", st.PowerCombo));
    lines.push_back("Station             : " + combo("StationCombo", st.StationCombo));
    lines.push_back("Callsign            : " + value(st.edOwnCall));
    lines.push_back("Operator            : " + value(st.edOperators));
    lines.push_back("Name                : " + value(st.edNamn));
    lines.push_back("Address             : " + value(st.edAdr1));
    if (!IsBlank(st.edAdr2))
        lines.push_back("                    : " + value(st.edAdr2));
    lines.push_back("                    : " + value(st.edPostNr) + "  " + value(st.edAdr3));
    lines.push_back("                    : " +
                    (l.Trimmed ? Utf8UpperCase(value(st.edLand)) : st.edLand));
    if (!IsBlank(st.edEmail))
        lines.push_back("E-Mail              : " + value(st.edEmail));
    if (l.Place != nullptr)
        lines.push_back(std::string(l.PlaceLabel) + value(st.*l.Place));
    lines.push_back("Score               : " + std::to_string(score.MtScore) + " Pts");
    lines.emplace_back("SOAPBOX:");
    lines.emplace_back();
    lines.push_back(Right("Band", 10) + Right("QSO", 10) +
                    (l.Multipliers ? Right("Mult", 10) : "") + Right(l.PointsTitle, 10));
    lines.push_back(Hyphens41);
    lines.push_back(columns("40", score.Qso40, score.Mul40, score.Pts40));
    lines.push_back(columns("80", score.Qso80, score.Mul80, score.Pts80));
    lines.push_back(Hyphens41);
    lines.push_back(columns("Tot", static_cast<long long>(score.Qso80) + score.Qso40,
                            static_cast<long long>(score.Mul80) + score.Mul40,
                            static_cast<long long>(score.Pts80) + score.Pts40));
    lines.emplace_back();
    lines.push_back("Claimed Score : " + Right(score.MtScore, 5) + " Pts");
    lines.push_back(Hyphens41);
    lines.emplace_back();
    lines.emplace_back("--");
    lines.push_back("Created by Tarvo " + std::string(versionText));
    return lines;
}

} // namespace tarvo
