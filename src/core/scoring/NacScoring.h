#pragma once

#include "callsigns/CallParser.h"
#include "geo/Locator.h"
#include "logstore/TDM1.h"
#include "platform/Dialogs.h"
#include "scoring/MtScoring.h"
#include "scoring/TNacPts.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <string>
#include <string_view>

namespace tarvo {

// The labels of the panel `pnlNAC`.
enum class NacLabel {
    nQso,
    Sq,
    qPts,
    pBonus,
    tScore,
    lblCDXCs,
    lblODXd,
    lblODxL,
    lblODXC,
    lblODXb,
};

class NacPanelView {
public:
    virtual ~NacPanelView() = default;
    virtual void setNacText(NacLabel label, std::string_view text) = 0;
};

// The map of worked locators: one dot a row.
class NacMapView {
public:
    virtual ~NacMapView() = default;
    virtual void setDxDot(std::string_view locator) = 0;
};

// What a new NAC QSO writes into its log row.
struct TNacQsoValues {
    std::string MsgRe;
    std::string Grid;
    std::string Mu;
    int Mul = 0;
    int Po = 0;
    double Qrb = 0; // km, with the three decimals the log keeps
    int Qtf = 0;
    int DxNr = 0;    // 0 when the country record holds no number
    std::string NDx; // "*" new country, "D" duplicate, "?" unknown country
};

// Registers the country of the record on the band in the worked-countries table and
// tells whether it is new there. Unknown countries, and in SAC the Scandinavian ones,
// are never new. The table's cursor stays on its row.
bool IsNewDxcc(TMemTable& tblWkdDxcc, ContestKindCode kind, const TDxc& country,
               std::string_view band);

// The session's fields the NAC scoring reads and writes: the entry line's state, the
// distance and bearing of the received locator, the country record and the counts.
struct TNacInputs {
    TLogg& Logg;
    const ContestKindCode& Kind;
    const TStationSettings& Station;
    TNacPts& NacPts;
    TLocator& Locator;
    TCallParser& CallParser;
    TDxc& Dxc;
};

// NAC scoring: the distance in km rounded up (at least 1) for every QSO with a valid
// locator, and 500 points for every square worked; duplicates score nothing.
//
// Deliberate differences from the program's first recalculation, so that it gives what
// logging gave: a row without a valid locator gets no square and no grid and does not
// make a later QSO with the call a duplicate; a duplicate never counts its square;
// QRB keeps three decimals; an unknown country stays marked "?". The rows without a
// valid locator are told in one message instead of one message each.
class TNacScoring {
public:
    TNacScoring(TDM1& dm, const TNacInputs& in, TMtScoring& mt, NacPanelView& panel,
                NacMapView& map, Dialogs& dialogs);

    // Whether no row of the log has the square; never for an empty or unsure square.
    bool IsNewGrid(std::string_view square) const;
    // From the entry line's state: the received message, the distance and bearing in the
    // locator record, the country record and the duplicate flags. Registers the square
    // and the country; the caller appends the row and then runs CalcNac.
    TNacQsoValues NewQsoValues(std::string_view received);

    // Counts the log into the panel; a QSO appended since the last count is added to it.
    void CalcNac();
    void DrawNacPts();
    // A closed log: the counts zeroed; the section letter stays.
    void ClrNacPts();
    // Recomputes every row from its call and locator in log order, rebuilds the square,
    // worked-stations and worked-countries tables, then recounts.
    void ReCalcAllNAC();

private:
    std::string CountryMark(std::string_view band);
    void Show(NacLabel label, std::string_view text);

    TDM1& dm_;
    TNacInputs s_;
    TMtScoring& mt_;
    NacPanelView& panel_;
    NacMapView& map_;
    Dialogs& dialogs_;
    // The log's version and the counts at the last count.
    std::uint64_t counted_ = ~std::uint64_t{0};
    TNacPts countedPts_;
};

} // namespace tarvo
