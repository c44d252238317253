#pragma once

#include <string>

namespace tarvo {

// NAC points record; the contest commands keep its section letter.
struct TNacPts {
    std::string Sect = "A";
};

} // namespace tarvo
