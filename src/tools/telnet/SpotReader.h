#pragma once

// A cluster line to the spot record the logger takes: the parts of the line, the band,
// and the DX call's country with distance and bearing from the own locator.
#include "callsigns/CallParser.h"
#include "geo/Locator.h"
#include "spots/SpotRecord.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::telnet {

class TSpotReader {
public:
    // The prefix list is the caller's; an own locator that is not valid gives no distances.
    TSpotReader(TCallParser& parser, std::string_view ownLocator);

    // None for a line that is no spot, or a spot outside every band. `now` gives the time
    // of a spot line without one.
    std::optional<TSpotRecord> Read(std::string_view line,
                                    std::chrono::system_clock::time_point now);

private:
    void AddCountry(TSpotRecord& record);

    TCallParser& parser_;
    std::string ownLocator_;
    TDxc dxc_;
    TLocator locator_;
};

} // namespace tarvo::telnet
