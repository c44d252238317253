#pragma once

#include "logstore/TDM1.h"
#include "scoring/MtScoring.h"
#include "scoring/ScorePanel.h"
#include "settings/NrauDistrictList.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// A district of the NRAU-Baltic table: its cell in the district grid is at column
// Position of row Row - 1.
struct TNrauDistrict {
    std::string_view Code;
    int Row = 0;      // the country, 1 (ES) to 8 (YL)
    int Position = 0; // 0-based within the country's row
};

inline constexpr int NrauCountryCount = 8;

// The 136 districts, country by country in grid order.
const std::vector<TNrauDistrict>& NrauDistricts();

// The DXCC numbers by which the log tells the country of a QSO (0-based, grid order).
std::span<const int> NrauCountryDxcc(int country);

// Registers the district as worked on the band in `MU` (column = band code) and tells
// whether it is new there. Empty text and text with "?" register nothing.
bool IsNewNrauMult(TMemTable& MU, std::string_view district, std::string_view band,
                   std::string_view call);

// Cell colours of the district grid, RGB.
inline constexpr std::uint32_t NrauYellow = 0xFFFF00; // worked on 40 m
inline constexpr std::uint32_t NrauAqua = 0x00FFFF;   // worked on 80 m
inline constexpr std::uint32_t NrauLime = 0x00FF00;   // worked on both

// The district grid `Adv1` on the tab "NRAU Multisar".
class NrauGridView {
public:
    virtual ~NrauGridView() = default;
    // Empties every cell, its text and its own colour, and sizes the grid.
    virtual void resetGrid(int columns, int rows) = 0;
    virtual void setCellText(int column, int row, std::string_view text) = 0;
    virtual void setRowColor(int row, std::uint32_t rgb) = 0;
    // The cell's own colour; none while it shows its row's colour.
    virtual std::optional<std::uint32_t> cellColor(int column, int row) const = 0;
    virtual void setCellColor(int column, int row, std::uint32_t rgb) = 0;
};

// The what-if labels of the panel `pnlNrauRate`.
enum class NrauRateLabel { lblNNQP, lblNNMP, lblNQM, lblNNMV };

class NrauRateView {
public:
    virtual ~NrauRateView() = default;
    virtual void setRateText(NrauRateLabel label, std::string_view text) = 0;
};

// The country buttons `sButton1`..`sButton8` with the list `LB` they fill.
class NrauCountryListView {
public:
    virtual ~NrauCountryListView() = default;
    virtual void clearList() = 0;
    virtual void addListItem(std::string_view text) = 0;
    virtual void setListVisible(bool visible) = 0;
    virtual void focusCall() = 0; // back to `edCall`
};

// What a new NRAU QSO writes into its log row; Grid gets the MsgRe text.
struct TNrauQsoValues {
    std::string MsgRe;
    std::string Mu;
    int Mul = 0;
    int Po = 0;
};

// The session's fields the NRAU scoring reads and writes.
struct TNrauInputs {
    TLogg& Logg;
    const ContestKindCode& Kind;
    const TScoreCounters& Score;
};

// NRAU-Baltic scoring: 2 points a QSO with a valid district, every district once per band
// as a multiplier (the own one too); counted and shown through the MT panel.
class TNrauScoring {
public:
    TNrauScoring(TDM1& dm, const TNrauInputs& in, TMtScoring& mt, NrauGridView& grid,
                 NrauRateView& rate, NrauCountryListView& countries);

    // Writes the codes into the grid and gives each row its country's colour.
    void DrawNRAUMultList();
    // Colours the district's cell for the band; true when its colour changed.
    bool SokNrauMultis(std::string_view district, std::string_view band);

    // `received` is the trimmed text of `edMsgRe`; sets `NewMult` and `IsDupe`.
    TNrauQsoValues NewQsoValues(std::string_view received);
    // After the new row is posted, with its MsgRe.
    void QsoPosted(std::string_view msgRe);

    // The MT recount with the what-if panel.
    void CalcPoints();
    void ShowNrauRate();

    // Recomputes points and multipliers of every row, rebuilds the worked-stations and
    // multiplier tables and recounts. Returns the multiplier window's footer when it was
    // refreshed; nothing outside the NRAU.
    std::optional<std::string> ReCalcNRAU();
    // Rebuilds `MU` from the log's multiplier rows and colours their cells; the footer
    // text, or nothing when no log with rows is open.
    std::optional<std::string> RefreshMultWindow();

    // A click on the country's button (0-based): lists its QSOs, or hides the list when
    // that button's list is shown.
    void CountryButtonClick(int country);
    void ListCountryQsos(int country);

private:
    TDM1& dm_;
    TNrauInputs s_;
    TMtScoring& mt_;
    NrauGridView& grid_;
    NrauRateView& rate_;
    NrauCountryListView& countries_;
    std::array<bool, NrauCountryCount> listed_{}; // the buttons' tags
};

} // namespace tarvo
