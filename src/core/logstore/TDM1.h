#pragma once

#include "logstore/MemTable.h"

namespace tarvo {

// The data module: the log table, its views and the companion tables that other
// subsystems keep.
class TDM1 {
public:
    TDM1();

    TMemTable Logg;
    TMemView DU{Logg};        // the duplicate grid: rows of the callsign being typed
    TMemView DU2{Logg};       // same call on the same band
    TMemView tblShadow{Logg}; // scans that must not move the log grid

    TMemTable tblWS;      // worked stations
    TMemTable MU;         // worked squares and multipliers
    TMemTable tblWkdDxcc; // worked countries
    TMemTable tblRate;    // hourly rate
    TMemTable tblSpots;   // cluster spots

    // Re-creates the log's 22 fields and 4 indexes and opens the log, its views, the
    // worked-stations and the worked-countries tables.
    bool CreateLogTable();
};

// The QSO record and the indexes of a new log.
std::vector<TFieldDef> LogFieldDefs();
std::vector<TIndexDef> LogIndexDefs();

} // namespace tarvo
