#include "tools/Recount.h"

#include "geo/Locator.h"
#include "platform/AppFolder.h"
#include "session/TSession.h"
#include "text/Text.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>

namespace tarvo::cli {

std::filesystem::path PreparedAppFolder(const char* self) {
    const auto getenv = [](const char* name) { return std::getenv(name); };
    const std::filesystem::path app = ResolveAppFolder(getenv);
    const std::filesystem::path exeDir =
        std::filesystem::absolute(std::filesystem::path(self)).parent_path();
    for (const std::string& error : PrepareAppFolder(app, ResolveDataFolder(exeDir, getenv)))
        // The tools share this: each names itself.
        std::cerr << program_invocation_short_name << ": " << error << "\n";
    return app;
}

// The own locator is the message the log sent, when it is a locator.
std::string OwnLocator(const TMemTable& log) {
    const TRow* first = log.RowAt(0);
    const int msgSe = log.FieldIndex("MsgSe");
    if (first == nullptr || msgSe < 0)
        return {};
    const auto* text = std::get_if<std::string>(&first->Values[static_cast<std::size_t>(msgSe)]);
    const std::string loc = text != nullptr ? AsciiUpper(Trim(*text)) : "";
    return IsValidLocator(loc) ? loc : "";
}

// The recalculations index the log's own fields; an old or foreign file may lack one.
std::string MissingField(const TMemTable& log) {
    for (const TFieldDef& f : LogFieldDefs())
        if (log.FieldIndex(f.Name) < 0)
            return f.Name;
    return {};
}

void RecountContest(Recount& r, const char* self) {
    TSession& s = r.s;
    // Without a station's own locator the log's sent message stands in for it.
    if (s.Station.edLocator.empty())
        s.Station.edLocator = OwnLocator(r.dm.Logg);
    if (s.Station.edLocator.empty() && s.ContestKind == ckNAC)
        std::cerr << "tarvo-cli: första QSO:ets skickade meddelande är ingen lokator; "
                     "avstånden räknas från en okänd plats\n";
    // NAC and SAC count new countries as the window does, from the prefix list.
    if ((s.ContestKind == ckNAC || s.ContestKind == ckSAC) && s.CallParser.EntryCount() == 0) {
        s.CallParser.SetPrefixFile("prefix.lst", PreparedAppFolder(self));
        if (s.CallParser.EntryCount() == 0)
            std::cerr << "tarvo-cli: prefix.lst saknas i programmappen; alla länder blir okända\n";
    }
    switch (s.ContestKind) {
    case ckMT:
        r.mt.ReCalculateAll();
        break;
    case ckNRAU:
        r.nrau.ReCalcNRAU();
        break;
    case ckJultest:
        r.jt.ReCalcJT();
        r.mt.CalcPoints();
        break;
    case ckNAC:
        r.nac.ReCalcAllNAC();
        break;
    case ckSAC:
        r.sac.ReCalculateSac();
        break;
    default:
        break;
    }
}

} // namespace tarvo::cli
