// A Cabrillo file comes from another program or from the operator's editor: any bytes must
// read without a crash or a hang, keep the rows read before a line they refuse, name that
// line, and leave no row half entered. A log that reads whole and that the writer can lay
// out with a blank between every two fields writes and reads again into the same QSOs.
#include "callsigns/CallParser.h"
#include "export/Cabrillo.h"
#include "logstore/TDM1.h"
#include "scoring/SacScoring.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tarvo;

void Require(bool ok) {
    if (!ok)
        std::abort();
}

constexpr std::string_view Prefixes = "header 1\n"
                                      "header 2\n"
                                      "header 3\n"
                                      "0100|2700|10350|Sweden|SM|||EU||284||x|y|SM#,SA#\n"
                                      "0100|4500|10800|Finland|OH|||EU||224||x|y|OH#\n"
                                      "0100|-16200|6300|United States|K|||NA||291||x|y|K#,W#\n"
                                      "0100|2147483647|2147483647|Nowhere|ZZ|||AF||1||x|y|ZZ#\n";

struct NoProgress final : ProgressView {
    void openProgress(std::string_view, int) override {}
    void setProgress(int done) override { Require(done >= 0); }
    void closeProgress() override {}
};

std::string Text(const TMemTable& log, int row, std::string_view field) {
    const int f = log.FieldIndex(field);
    return ValueText(log.RowAt(row)->Values[static_cast<std::size_t>(f)],
                     log.FieldDefs()[static_cast<std::size_t>(f)].Type);
}

bool StartsWithDigitOrMark(std::string_view text) {
    return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '?');
}

// Whether the writer leaves a blank after every field of the row, so that the fields can
// be told apart again: a serial of four digits or more runs into a message, which reads
// back only when the message does not begin like a number.
bool WriterSeparatesFields(const TMemTable& log, int row, bool sac) {
    const auto length = [&](std::string_view f) { return Utf8Length(Text(log, row, f)); };
    const auto kHz = std::to_string(std::stoll(Text(log, row, "Frq")) / 1000);
    if (kHz.size() > 5 || length("Mode") > 2 || length("UTC") > 4 || length("Call") > 13)
        return false;
    if (sac)
        return true;
    for (const auto& [number, message] : {std::pair{"NumSe", "MsgSe"}, {"NumRe", "MsgRe"}})
        if (Text(log, row, number).size() >= 4 && StartsWithDigitOrMark(Text(log, row, message)))
            return false;
    return true;
}

void RequireSameQsos(const TMemTable& a, const TMemTable& b, bool sac) {
    Require(a.RecordCount() == b.RecordCount());
    for (int i = 0; i < a.RecordCount(); ++i) {
        for (const char* f : {"Call", "Mode", "Date", "UTC", "RstSe", "RstRe", "Band"})
            Require(Text(a, i, f) == Text(b, i, f));
        for (const char* f : {"NumSe", "NumRe"})
            Require(ParseInteger(Text(a, i, f)) == ParseInteger(Text(b, i, f)));
        if (!sac)
            for (const char* f : {"MsgSe", "MsgRe"})
                Require(Text(a, i, f) == Text(b, i, f));
        Require(std::stoll(Text(a, i, "Frq")) / 1000 == std::stoll(Text(b, i, "Frq")) / 1000);
    }
}

void RoundTrip(const TMemTable& log, const TCabrilloReadResult& r, TCallParser& parser) {
    const ContestKindCode kind = r.ContestKind;
    const bool sac = kind == ckSAC;
    if (!(sac || kind == ckMT || kind == ckJultest || kind == ckNRAU))
        return;
    for (int i = 0; i < log.RecordCount(); ++i)
        if (!WriterSeparatesFields(log, i, sac))
            return;
    const TCabrilloQsoLines out = CabrilloQsoLines(log, kind, "SM5XYZ");
    if (out.Failed) // a number the writer cannot write
        return;
    std::vector<std::string> lines{"START-OF-LOG: 3.0"};
    for (const std::string& line : out.Lines) {
        if (Contains(line, "CONTEST:")) // a field that names a contest
            return;
        lines.push_back(line);
    }
    TDM1 again;
    again.CreateLogTable();
    const TCabrilloReadResult r2 = ReadCabrilloLines(lines, again.Logg, parser, {kind, r.Mode});
    Require(r2.Ok());
    RequireSameQsos(log, again.Logg, sac);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TCallParser parser = [] {
        TCallParser p;
        p.LoadList(Prefixes);
        return p;
    }();
    constexpr std::array<ContestKindCode, 5> Kinds{ckMT, ckSAC, ckNRAU, ckJultest, ckNAC};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = CabrilloTextLines(bytes);
    const ContestKindCode kind = Kinds[size == 0 ? 0 : data[0] % Kinds.size()];

    TDM1 dm;
    dm.CreateLogTable();
    TMemTable& log = dm.Logg;
    NoProgress progress;
    const TCabrilloReadResult r =
        ReadCabrilloLines(lines, log, parser, {kind, "CW", "JO99BM", &progress});

    Require(r.RowsAdded == log.RecordCount());
    Require(log.State() == TDataSetState::Browse);
    Require(r.Ok() == (r.ErrorLine == 0));
    if (!r.Ok()) {
        Require(r.ErrorLine >= 2 && r.ErrorLine <= static_cast<int>(lines.size()));
        Require(lines[static_cast<std::size_t>(r.ErrorLine) - 1].starts_with("QSO:"));
        return 0;
    }
    RoundTrip(log, r, parser);
    return 0;
}
