#include "tools/ExportCommand.h"

#include "export/Adif.h"
#include "export/Cabrillo.h"
#include "export/Edi.h"
#include "export/Lists.h"
#include "export/TextFile.h"
#include "export/XmlPacket.h"
#include "logstore/LogFile.h"
#include "logstore/LogRecognition.h"
#include "platform/WholeFile.h"
#include "session/TSession.h"
#include "state/Version.h"
#include "text/Text.h"
#include "tools/CurrentProfile.h"
#include "tools/OpenedLog.h"
#include "tools/Recount.h"

#include <algorithm>
#include <iostream>

namespace tarvo::cli {

namespace fs = std::filesystem;

namespace {

struct Format {
    std::string_view Name;
    std::string_view Extension;
};

constexpr Format Formats[] = {{"cabrillo", ".log"}, {"edi", ".edi"}, {"adif", ".adi"},
                              {"csv", ".csv"},      {"txt", ".txt"}, {"html", ".htm"},
                              {"xml", ".xml"}};

struct NoProgress final : AdifProgressView {
    std::string labelText() const override { return {}; }
    void setLabelText(std::string_view) override {}
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void showWindow() override {}
    void closeWindow() override {}
};

int Fail(const std::string& error) {
    std::cerr << "tarvo-cli: " << error << "\n";
    return 1;
}

std::string WriteCabrillo(Recount& r, const fs::path& out) {
    TSession& s = r.s;
    const std::string score = s.ContestKind == ckSAC ? r.v.Sac[SacLabel::sScore]
                              : s.ContestKind == ckJultest
                                  ? std::to_string(s.Score.Pts80 + s.Score.Pts40)
                                  : r.v.Score[ScoreLabel::Score];
    std::vector<std::string> lines =
        CabrilloHeaderLines(s.Station, {s.ContestKind, s.Logg.Mode, score, "", {}});
    const TCabrilloQsoLines qsos =
        CabrilloQsoLines(r.dm.Logg, s.ContestKind, Trim(s.Station.edOwnCall));
    lines.insert(lines.end(), qsos.Lines.begin(), qsos.Lines.end());
    if (const std::string error = SaveCabFile(out, lines); !error.empty())
        return error;
    return qsos.Failed
               ? std::string(CabExportError) + " (QSO " + std::to_string(qsos.FailedRow + 1) + ")"
               : std::string();
}

std::string WriteFormat(std::string_view format, Recount& r, const fs::path& out) {
    TSession& s = r.s;
    const TDataSet& log = r.dm.Logg;
    if (format == "cabrillo")
        return WriteCabrillo(r, out);
    if (format == "edi")
        return WriteTextLines(
            out, EdiLines(log, {s.Logg, s.Station, s.NacPts, "", r.v.Nac[NacLabel::tScore]}));
    if (format == "adif") {
        NoProgress progress;
        return WriteAdifFile(out, log, TAdifSources::Of(s.Logg, s.ContestKind, s.Station),
                             progress);
    }
    if (format == "csv")
        return WriteCsvFile(out, log, s.Logg.VersionText);
    if (format == "xml")
        return WriteDataPacket(out, log);
    return WriteTextList(out, log, Trim(s.Station.edOwnCall), format == "html");
}

} // namespace

int ExportCommand(const char* self, const std::string& format, const std::string& log,
                  const std::optional<std::string>& profile,
                  const std::optional<std::string>& out) {
    const auto known = std::ranges::find(Formats, format, &Format::Name);
    if (known == std::end(Formats))
        return Fail("okänt format " + format);
    Recount r;
    if (!OpenLogForCommand(self, log, profile, std::nullopt, r))
        return 1;

    const fs::path target =
        out ? fs::path(*out) : fs::path(log).replace_extension(known->Extension);
    if (const std::string error = WriteFormat(format, r, target); !error.empty())
        return Fail(error);
    return 0;
}

int ImportCabrilloCommand(const char* self, const std::string& from, const std::string& to) {
    const TWholeFile file = ReadWholeFile(from);
    if (!file.Ok())
        return Fail(file.Error);
    Recount r;
    const fs::path app = PreparedAppFolder(self);
    // The station's own locator gives the distances, as when the window imports; without a
    // profile the log's sent message stands in for it.
    if (const auto profile = ProfilePath(app, std::nullopt); profile && fs::exists(*profile))
        ReadStation(app, std::nullopt, r.s.Station, r.s.Logg);
    r.s.CallParser.SetPrefixFile("prefix.lst", app);
    std::vector<std::string> lines;
    const TCabrilloReadResult read =
        ReadCabrilloText(file.Bytes, lines, r.dm.Logg, r.s.CallParser,
                         {ckMT, "CW", Trim(r.s.Station.edLocator), nullptr});
    if (!read.Ok())
        return Fail(read.Error);
    if (!read.IsCabrillo())
        return Fail(from + ": " + std::string(CabNotACabrilloLog));
    r.SelectContest(read.ContestKind);
    r.s.Logg.Mode = read.Mode;
    RecountContest(r, self);
    if (const std::string error = WriteLogFile(r.dm.Logg, to); !error.empty())
        return Fail(error);
    return 0;
}

} // namespace tarvo::cli
