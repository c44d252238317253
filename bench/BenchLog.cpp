#include "BenchLog.h"

#include "callsigns/MasterData.h"
#include "dbase/DbfTable.h"
#include "scoring/MtSquares.h"

#include <array>
#include <set>
#include <utility>

namespace tarvo::bench {

std::string RandomCall(Sequence& seq) {
    static constexpr std::array<const char*, 12> Prefixes{"SM", "SA", "SK", "OH", "LA", "OZ",
                                                          "ES", "YL", "LY", "DL", "OK", "G"};
    std::string call = Prefixes[seq.Next(static_cast<std::uint32_t>(Prefixes.size()))];
    call += static_cast<char>('0' + seq.Next(10));
    for (std::uint32_t n = 2 + seq.Next(2); n > 0; --n)
        call += seq.Letter('A', 26);
    return call;
}

std::vector<Station> FillLog(TMemTable& log, int rows) {
    const TDataSetHooks hooks = std::exchange(log.Hooks, TDataSetHooks{});
    std::vector<Station> stations;
    Sequence seq;
    std::string call;
    std::string locator;
    for (int i = 0; i < rows; ++i) {
        const bool first = i % 2 == 0;
        if (first) {
            call = RandomCall(seq);
            locator =
                std::string(
                    MtSquares[seq.Next(static_cast<std::uint32_t>(MtSquares.size()))].Square) +
                seq.Letter('A', 24) + seq.Letter('A', 24);
            stations.push_back({call, locator});
        }
        const int minute = i * 1440 / rows;
        const std::string utc = std::to_string(100 + minute / 60).substr(1) +
                                std::to_string(100 + minute % 60).substr(1);
        log.Append();
        log.SetText("Date", "2026-12-12");
        log.SetText("UTC", utc);
        log.SetText("Band", first ? "80" : "40");
        log.SetText("Mode", "CW");
        log.SetText("Frq", first ? "3510000" : "7010000");
        log.SetText("Call", call);
        log.SetText("RstSe", "599");
        log.SetText("NumSe", std::to_string(i + 1));
        log.SetText("RstRe", "599");
        log.SetText("NumRe", std::to_string(1 + seq.Next(900)));
        log.SetText("MsgRe", locator);
        log.SetText("Grid", locator.substr(0, 4));
        log.SetValue("TxNr", std::int32_t{1});
        log.SetText("Prop", "TR");
        log.Post();
    }
    log.Hooks = hooks;
    return stations;
}

std::size_t Distinct(const std::vector<Station>& stations) {
    std::set<std::string> calls;
    for (const Station& s : stations)
        calls.insert(s.Call);
    return calls.size();
}

void WriteRegister(const std::filesystem::path& file, const std::vector<Station>& stations) {
    TMasterData::CreateMasterTable(file);
    TDbfTable dbf = TDbfTable::Open(file);
    dbf.SyncOnCommitOnly();
    const int call = dbf.FieldIndex("Call");
    const int locator = dbf.FieldIndex("Locator");
    std::set<std::string> written;
    for (const Station& s : stations) {
        if (!written.insert(s.Call).second)
            continue;
        std::vector<std::string> values(dbf.Fields().size());
        values[static_cast<std::size_t>(call)] = s.Call;
        values[static_cast<std::size_t>(locator)] = s.Locator;
        dbf.Append(values);
    }
    dbf.Commit();
}

} // namespace tarvo::bench
