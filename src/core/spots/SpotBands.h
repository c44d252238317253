#pragma once

// The band filter of the spot table: fifteen ticks kept in the profile's "Cluster"
// section, and the filter text built from them.
#include "platform/IniFile.h"

#include <array>
#include <string>
#include <string_view>

namespace tarvo {

struct TSpotBandBox {
    std::string_view Key; // "b0" .. "b14", also the tick box's name
    std::string_view Caption;
    std::string_view Code;
};
extern const std::array<TSpotBandBox, 15> SpotBandBoxes;

class TSpotBands {
public:
    using Ticks = std::array<bool, 15>;

    // Every box ticked, and no filter text: nothing passes until the filter is loaded or set.
    TSpotBands();

    // The ticks from the profile (missing keys ticked), and the filter text from them.
    void LoadSpotBands(const TIniFile& profile);
    // Keeps the ticks in the profile (written to disk by the caller) and rebuilds the text.
    void SetSpotBands(const Ticks& ticks, TIniFile& profile);

    const Ticks& Ticked() const { return ticks_; }
    // Each ticked code followed by one blank, in box order.
    const std::string& FilterText() const { return filter_; }
    // Whether a spot's band passes: its trimmed code is one of the codes in the text.
    bool Passes(std::string_view band) const;

private:
    void BuildFilterText();

    Ticks ticks_;
    std::string filter_;
};

// The profile's ticks without touching any filter: what the filter window shows on opening.
TSpotBands::Ticks ReadSpotBandTicks(const TIniFile& profile);

} // namespace tarvo
