#pragma once

#include "callsigns/CallParser.h"
#include "geo/Locator.h"
#include "logstore/TDM1.h"
#include "platform/Dialogs.h"
#include "scoring/TSacCounters.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/MainView.h"
#include "state/TLogg.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// DXCC numbers of Åland, Jan Mayen, Market Reef, Denmark, the Faroe Islands, Finland,
// Greenland, Iceland, Svalbard, Norway and Sweden: worth nothing, and no multipliers.
inline constexpr std::array<int, 11> ScandinavianDxcc{5,   118, 167, 221, 222, 224,
                                                      237, 242, 259, 266, 284};

bool IsScandinavian(std::string_view dxccNr);
// Whether a received serial number counts: always in MT and NAC; in SAC when it is digits
// (spaces allowed) and not "0"; never in the other contests.
bool IsValidSacNumber(ContestKindCode kind, std::string_view text);
// The position of a band among SacBands; the band code is read as a number (" 80").
std::optional<std::size_t> SacBandIndex(std::string_view band);

// What a SAC QSO writes into its log row, besides QRB and QTF from the locator record.
struct TSacQsoValues {
    std::string Grid; // the country's square, "????" when the country is unknown
    std::string NDx;  // "*" first QSO with the country on the band, "?" unknown country
    int DxNr = 0;
    int Po = 0;
    int Mul = 0;
    std::string Mu; // band code and country prefix, on multiplier rows
};

// The labels of the score panel `pnlSAC` and the what-if figures of `pnlSacRate`.
enum class SacLabel {
    sQ80,
    sQ40,
    sQ20,
    sQ15,
    sQ10,
    sM80,
    sM40,
    sM20,
    sM15,
    sM10,
    sP80,
    sP40,
    sP20,
    sP15,
    sP10,
    lbl80d,
    lbl40d,
    lbl20d,
    lbl15d,
    lbl10d,
    sQTot,
    sMTot,
    sPTot,
    lblDtot,
    sScore,
    lblEuQSOPts,   // a new European QSO adds
    lblDxQsoPts,   // a new QSO outside Europe adds
    lblNewMultPts, // the score after a new European multiplier
    NewDxMultPts,  // the score after a new multiplier outside Europe
    lblEuQvsMul,   // QSOs a new multiplier is worth
    lblQsoPerMult,
};

class SacPanelView {
public:
    virtual ~SacPanelView() = default;
    virtual void setSacText(SacLabel label, std::string_view text) = 0;
};

// The worked-before fields of the tab `tabSAC`: the callsign's bands and its country's.
enum class SacWorkedField {
    b_Call,
    b_80,
    b_40,
    b_20,
    b_15,
    b_10,
    wCountry,
    w80,
    w40,
    w20,
    w15,
    w10
};

class SacWorkedView {
public:
    virtual ~SacWorkedView() = default;
    virtual void setWorkedText(SacWorkedField field, std::string_view text) = 0;
};

// The import progress window, borrowed by long recalculations; closing it gives the
// window back its own text.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void openProgress(std::string_view text, int steps) = 0;
    virtual void setProgress(int done) = 0;
    virtual void closeProgress() = 0;
};

// The windows of the worked lists, as far as SAC scoring drives them.
class WorkedListsView {
public:
    virtual ~WorkedListsView() = default;
    // The continent choice of the worked-countries window back on "Alla".
    virtual void showAllContinents() = 0;
    // The worked-stations and multiplier windows show their tables again.
    virtual void refreshWorkedLists() = 0;
};

struct TSacViews {
    SacPanelView& Panel;
    SacWorkedView& Worked;
    StatusBarView& Status;
    WorkedListsView& Lists;
    ProgressView& Progress;
    Dialogs& Dlg;
};

// The session's fields the SAC scoring reads and writes: the entry line's state, the
// distance to the country, the country record and the counters.
struct TSacInputs {
    TLogg& Logg;
    const ContestKindCode& Kind;
    const TStationSettings& Station;
    TSacCounters& Sac;
    TLocator& Locator;
    TCallParser& CallParser;
    TDxc& Dxc;
};

// SAC scoring as a Scandinavian entrant: 2 points a European QSO, 3 for other continents,
// 0 for Scandinavian and unknown countries, duplicates and QSOs without a serial number;
// every other DXCC country once per band as a multiplier; score = multipliers × points
// over 80 to 10 m.
//
// A recalculation scores each row by the same rules as a new QSO, so that an unedited log
// keeps its points and multipliers: Scandinavian, unknown-country and numberless QSOs
// stay at 0 points and are no multipliers there either.
class TSacScoring {
public:
    TSacScoring(TDM1& dm, const TSacInputs& in, const TSacViews& views);

    // "0", "2" or "3" for the current call's country and the duplicate flag.
    std::string SacQsoPoints(std::string_view received);
    // Looks the current call up and registers its country on the band.
    TSacQsoValues NewQsoValues(std::string_view received);
    // The posted QSO added to its band's counters, the zero-point count and the points
    // total among them, without a recount.
    void CountNewQso(std::string_view band, int po, int mul);

    void DrawSacPts();
    void NollaSacPts();
    void ReCalcSac();
    void ReCalculateSac();
    void FyllMultisTabell();
    void ShowSacWorked(std::string_view call);

private:
    TSacQsoValues ValuesOf(bool dupe, std::string_view received);
    std::string CountryLocator();
    void Show(SacLabel label, int value);

    TDM1& dm_;
    TSacInputs s_;
    TSacViews v_;
};

} // namespace tarvo
