#pragma once

#include "scoring/NacScoring.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::test {

// A prefix list of three countries with their positions, for the NAC distances.
inline constexpr std::string_view NacPrefixes = "header 1\n"
                                                "header 2\n"
                                                "header 3\n"
                                                "0100|3240|10620|Sweden|SM|||EU||284||x|y|SM#\n"
                                                "0100|4500|10800|Finland|OH|||EU||224||x|y|OH#\n"
                                                "0100|2700|9000|Germany|DL|||EU||230||x|y|DL#\n";

// The NAC panel as text per label.
struct RecordingNacPanel : NacPanelView {
    void setNacText(NacLabel label, std::string_view text) override {
        labels[label] = std::string(text);
    }
    std::map<NacLabel, std::string> labels;
};

// The map's dots in the order they were set.
struct RecordingNacMap : NacMapView {
    void setDxDot(std::string_view locator) override { dots.emplace_back(locator); }
    std::vector<std::string> dots;
};

} // namespace tarvo::test
