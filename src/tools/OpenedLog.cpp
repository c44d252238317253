#include "tools/OpenedLog.h"

#include "logstore/LogFile.h"
#include "state/Version.h"
#include "tools/CurrentProfile.h"

#include <iostream>

namespace tarvo::cli {

namespace {

constexpr std::string_view Portabel = "Portabel";

bool Fail(const std::string& error) {
    std::cerr << "tarvo-cli: " << error << "\n";
    return false;
}

} // namespace

void SelectRecognised(Recount& r, const TRecognition& found) {
    TLogg& L = r.s.Logg;
    r.SelectContest(*found.Kind);
    if (!found.Mode.empty())
        L.Mode = found.Mode;
    L.ContestName = found.Winner;
    const std::pair<std::string_view, bool TLogg::*> bands[] = {{"NAC28", &TLogg::IsNac28},
                                                                {"NAC50", &TLogg::IsNac50},
                                                                {"NAC144", &TLogg::IsNac144},
                                                                {"NAC432", &TLogg::IsNac432},
                                                                {"NAC1296", &TLogg::IsNac1296}};
    for (const auto& [name, flag] : bands)
        L.*flag = found.Winner.starts_with(name);
    // The 28 MHz section by its name, as its contest command sets it: the recognition's
    // mode ("PH" for SSB, none for Digi) is not the section's.
    for (std::size_t i = 0; i < NacSectionNames.size(); ++i)
        if (found.Winner == NacSectionNames[i]) {
            r.s.NacSection = static_cast<NacSectionCode>(i);
            r.s.NacPts.NacSect = std::string(NacSectionLetters[i]);
            L.Mode = std::string(NacSectionModes[i]);
        }
}

bool OpenLogForCommand(const char* self, const std::string& log,
                       const std::optional<std::string>& profile,
                       const std::optional<std::string>& contest, Recount& r) {
    std::optional<TRecognition> named;
    if (contest && *contest != Portabel && !(named = NamedContest(*contest)))
        return Fail("okänd contest " + *contest);
    std::string error = ReadLogFile(r.dm.Logg, log);
    if (error.empty() && !MissingField(r.dm.Logg).empty())
        error = log + ": fältet " + MissingField(r.dm.Logg) + " saknas i loggen";
    if (!error.empty())
        return Fail(error);
    if (r.dm.Logg.RecordCount() == 0)
        return Fail(log + ": loggen är tom");

    const std::filesystem::path app = PreparedAppFolder(self);
    if (!ReadStation(app, profile, r.s.Station, r.s.Logg))
        return false;
    TLogg& L = r.s.Logg;
    L.LogFileName = log;
    L.VersionText = VersionText;
    L.OwnCall = r.s.Station.edOwnCall;
    if (contest && *contest == Portabel) {
        r.SelectContest(ckPortabel);
        L.ContestName = Portabel;
    } else if (const TRecognition found = named ? *named : RecogniseContest(r.dm.Logg);
               found.Kind) {
        SelectRecognised(r, found);
    }
    RecountContest(r, self);
    return true;
}

} // namespace tarvo::cli
