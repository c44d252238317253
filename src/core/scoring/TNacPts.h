#pragma once

#include <string>

namespace tarvo {

// The NAC score as the panel and the EDI export read it. The section letter belongs to
// the contest commands; the recount leaves it alone.
struct TNacPts {
    int NacQsos = 0;
    int NacSquares = 0;         // rows with MUL 1
    std::string OdxCall = "--"; // the row with the most points
    std::string OdxLoc = "--";
    int OdxDist = 0;
    int OdxQtf = 0;
    int NacPoints = 0;
    std::string NacSect = "A";
    int NewDxccs = 0; // rows marked "*"
    int NacDupes = 0; // rows marked "D"

    bool operator==(const TNacPts&) const = default;
};

} // namespace tarvo
