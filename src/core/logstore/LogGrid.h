#pragma once

#include "logstore/LogEvents.h"
#include "logstore/LogStore.h"
#include "state/ContestKind.h"
#include "state/MainView.h"

#include <array>
#include <string_view>

namespace tarvo {

struct TGridColumn {
    std::string_view Field;
    std::string_view Title;
};

// The columns of the log grid and the duplicate grid, in their order.
inline constexpr std::array<TGridColumn, 22> LogGridColumns{{
    {"DATE", "Datum"}, {"MODE", "Mode"},   {"BAND", "Band"},     {"UTC", "UTC"},
    {"CALL", "Call"},  {"RSTSE", "S-Rst"}, {"NUMSE", "S-Nr"},    {"MSGSE", "S-Medd"},
    {"RSTRE", "RstM"}, {"NUMRE", "MNr"},   {"MSGRE", "MsgRe"},   {"MU", "Mult"},
    {"MUL", "Mp"},     {"GRID", "Grid"},   {"FRQ", "Frekv. Hz"}, {"PO", "Po"},
    {"QRB", "Dist"},   {"QTF", "Riktn"},   {"DXNR", "Adi#"},     {"NDX", "S"},
    {"Prop", "Prop"},  {"TxNr", "Tx"},
}};

// Text of a grid cell: the distance with two decimals, other fields as they read.
std::string GridCellText(const TDataSet& ds, int recNo, int column);
// The field a column shows, -1 when the log lacks it; and a value of it as the grid shows it.
int GridField(const TDataSet& ds, int column);
std::string GridText(const TDataSet& ds, int field, const TValue& value);

// Editing the log in place in the log grid (`RxDBGrid1`).
class TLogGrid {
public:
    TLogGrid(TDM1& dm, TLogStore& store, const ContestKindCode& kind, Dialogs& dialogs,
             MainView& view, LogEvents& events);

    // Puts a typed value into a cell; the first change to a row starts its edit.
    bool SetCell(int recNo, int column, std::string_view text);
    // Enter: the edited row is checked, posted, the log recalculated and saved.
    void Confirm();
    // Esc: the edit is dropped and the callsign field takes the focus.
    void Cancel();
    // "Radera loggrad".
    void DeleteRow(int recNo);

private:
    TDM1& dm_;
    TLogStore& store_;
    const ContestKindCode& kind_;
    Dialogs& dialogs_;
    MainView& view_;
    LogEvents& events_;
};

} // namespace tarvo
