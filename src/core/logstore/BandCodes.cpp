#include "logstore/BandCodes.h"

namespace tarvo {

const TBandCode* FindBandCode(std::string_view code) {
    for (const TBandCode& band : BandCodes)
        if (band.Code == code)
            return &band;
    return nullptr;
}

} // namespace tarvo
