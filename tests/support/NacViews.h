#pragma once

#include "logstore/MemTable.h"
#include "scoring/NacScoring.h"

#include <cstdint>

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

// The row the logging routine posts for a NAC QSO with these values.
inline bool PostNacQso(TMemTable& log, const std::string& call, const std::string& band,
                       const TNacQsoValues& v) {
    log.Append();
    log.SetText("Date", "2026-05-12");
    log.SetText("UTC", "1830");
    log.SetText("Call", call);
    log.SetText("Band", band);
    log.SetText("MsgRe", v.MsgRe);
    log.SetText("Grid", v.Grid);
    log.SetText("Mu", v.Mu);
    log.SetValue("Mul", std::int32_t{v.Mul});
    log.SetValue("Po", std::int32_t{v.Po});
    log.SetValue("QRB", v.Qrb);
    log.SetValue("QTF", std::int32_t{v.Qtf});
    log.SetValue("DxNr", std::int32_t{v.DxNr});
    log.SetText("NDx", v.NDx);
    return log.Post();
}

} // namespace tarvo::test
