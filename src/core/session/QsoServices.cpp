#include "session/QsoServices.h"

#include "radio/RigFormat.h"
#include "text/Text.h"

#include <array>
#include <string_view>

namespace tarvo {

namespace {

struct BandFrequency {
    std::string_view Band;
    std::string_view Frequency;
};

constexpr std::array<BandFrequency, 10> BandFrequencies{{
    {"160", " 1830000"},
    {"80", " 3500000"},
    {"40", " 7000000"},
    {"20", "14000000"},
    {"15", "21000000"},
    {"10", "28000000"},
    {"6", "50000000"},
    {"2", "144000000"},
    {"07", "432000000"},
    {"02", "1296000000"},
}};

std::string LastText(TDataSet& log, std::string_view field) {
    if (log.RecordCount() == 0)
        return {};
    log.Last();
    return Trim(log.Text(field));
}

} // namespace

std::string HaeNro(TDataSet& log, int nollRg) {
    const std::string last = LastText(log, "NumSe");
    long n = 0;
    for (char c : last) {
        if (c < '0' || c > '9' || n > 99'999'999)
            break;
        n = n * 10 + (c - '0');
    }
    std::string next = std::to_string(n + 1);
    const std::size_t width = nollRg == 2 ? 3 : nollRg == 1 ? 2 : 1;
    if (next.size() < width)
        next.insert(0, width - next.size(), '0');
    return next;
}

std::string GetLastSeNr(TDataSet& log) {
    return LastText(log, "NumSe");
}

std::string GetLastSeRst(TDataSet& log) {
    return LastText(log, "RstSe");
}

std::string GetLastSeMsg(TDataSet& log) {
    return LastText(log, "MsgSe");
}

std::string GetLastSeCall(TDataSet& log) {
    return LastText(log, "Call");
}

std::string GetLastDate(TDataSet& log, const TLogg& L) {
    return log.RecordCount() == 0 ? L.LogDate : LastText(log, "Date");
}

std::string GetLastTime(TDataSet& log, const TLogg& L) {
    if (log.RecordCount() == 0)
        return L.LastUtc;
    const std::string utc = LastText(log, "UTC");
    return utc.substr(0, 2) + ":" + (utc.size() > 2 ? utc.substr(2, 2) : "") + ":00";
}

void ResetReports(const TLogg& L, EntryLineView& view) {
    std::string received = L.DefRstRe;
    std::string sent = L.DefRstSe;
    const bool phone = L.Mode == "PH" || L.Mode == "SSB" || L.Mode == "FM" || L.Mode == "AM";
    if (!phone && L.Mode != "CW" && L.Mode != "DIG")
        return;
    if (phone) {
        received = received.substr(0, 2);
        sent = sent.substr(0, 2);
    }
    if (L.PropMode == "AUR") {
        received = received.substr(0, 2) + "A";
        sent = sent.substr(0, 2) + "A";
    }
    view.setText(Field::edRstRe, received);
    view.setText(Field::edRSTSe, sent);
}

void SetCurFreqFromBand(TLogg& L, const TRigCtrl& rig) {
    for (const BandFrequency& b : BandFrequencies)
        if (b.Band == L.Band)
            L.CurFreq = std::string(b.Frequency);
    if (rig.Rig1Online && rig.RigCtrlOn && rig.Rig1Freq >= MinTuneHz && rig.Rig1Freq <= MaxTuneHz)
        L.CurFreq = std::to_string(rig.Rig1Freq);
}

} // namespace tarvo
