// A log file comes from disk, possibly torn, old or from another program: any bytes must
// either load whole or leave the open log exactly as it was, and a log that loads must
// write and load again to the same bytes.
#include "logstore/LogFile.h"
#include "logstore/TDM1.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace tarvo;

void Require(bool ok) {
    if (!ok)
        std::abort();
}

// The open log a failed read must not touch: two QSOs, the second with null fields, so
// that every value kind the log holds is in its bytes.
void FillLog(TDM1& dm) {
    dm.CreateLogTable();
    TMemTable& log = dm.Logg;
    Require(log.Append());
    log.SetValue("Date", TDateTime{46015.0});
    log.SetText("UTC", "1804");
    log.SetText("Call", "SM5ÅÄÖ");
    log.SetText("RstSe", "599");
    log.SetText("NumSe", "001");
    log.SetText("Band", "80");
    log.SetText("Grid", "JO89XK");
    log.SetValue("Po", std::int32_t{2});
    log.SetValue("QRB", 312.75);
    log.SetValue("QTF", std::int32_t{-17});
    log.SetText("Mode", "CW");
    Require(log.Post());
    Require(log.Append());
    log.SetValue("Date", TDateTime{46015.5});
    log.SetText("Call", "OH1AB");
    log.SetValue("TxNr", std::int32_t{70000});
    Require(log.Post());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    TDM1 dm;
    FillLog(dm);
    TMemTable& log = dm.Logg;
    const std::string before = LogFileBytes(log);
    const std::uint64_t version = log.Version();

    if (!ReadLogBytes(log, bytes).empty()) {
        Require(log.Version() == version && log.Active() && log.RecordCount() == 2);
        Require(LogFileBytes(log) == before);
        return 0;
    }

    const std::string written = LogFileBytes(log);
    TMemTable again;
    Require(ReadLogBytes(again, written).empty());
    Require(again.RowCount() == log.RowCount());
    Require(LogFileBytes(again) == written);
    return 0;
}
