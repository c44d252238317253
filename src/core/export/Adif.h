#pragma once

#include "logstore/MemTable.h"
#include "platform/Dialogs.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The ADIF edition that defines every field and value written
// (except QSO_COMPL, kept as the program has always written it).
inline constexpr std::string_view AdifVersion = "3.1.4";

// What a record takes besides the row.
struct TAdifSources {
    ContestKindCode ContestKind = ckMT;
    std::string OwnCall;     // TLogg::OwnCall
    std::string ContestName; // TLogg::ContestName
    std::string OwnLocator;  // the settings box edLocator
    std::string VersionText; // TLogg::VersionText

    static TAdifSources Of(const TLogg& L, ContestKindCode kind, const TStationSettings& station);
};

// Hertz as ADIF's MHz with three decimals, cut, not rounded ("14050000" -> "14.050");
// empty when the text is not a whole number.
std::string AdifFrequency(std::string_view hertz);
// "80" -> "80m", "07" -> "70cm", "02" -> "23cm"; empty for an empty code.
std::string AdifBand(std::string_view band);
// The log's propagation code as ADIF's PROP_MODE value ("I0N" -> "ION", "AE" -> "AUE");
// empty for a code that ADIF has no value for.
std::string_view AdifPropMode(std::string_view prop);

// The header lines: the program line, the ADIF edition and "<EOH>".
std::vector<std::string> AdifHeaderLines(std::string_view versionText);
// Row recNo of the log's cursor as one record line, ending "<EOR>".
std::string AdifRecord(const TDataSet& log, int recNo, const TAdifSources& src);
// The whole file's lines without line ends; `step` is told each record's ordinal (1 for
// the first) before it is built. The cursor does not move.
std::vector<std::string> AdifLines(const TDataSet& log, const TAdifSources& src,
                                   const std::function<void(int)>& step = {});

// The small progress window "Import progress" (label sLabel1, bar PrgBarImport) that
// the ADIF export borrows.
class AdifProgressView {
public:
    virtual ~AdifProgressView() = default;
    virtual std::string labelText() const = 0;
    virtual void setLabelText(std::string_view text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual void showWindow() = 0;
    virtual void closeWindow() = 0;
};

enum class TAdifResult { Refused, Cancelled, Saved, WriteFailed };

// Writes the lines in Windows-1252 with CR LF, replacing the file durably, with the
// progress window shown meanwhile; empty on success, else what failed (the window then
// stays as it is).
std::string WriteAdifFile(const std::filesystem::path& path, const TDataSet& log,
                          const TAdifSources& src, AdifProgressView& progress);

// The menu command "ADIF": the checks and their boxes, the save dialog "Exportera loggen
// till ADIF fil" and the file.
TAdifResult ADIF1Click(const TDataSet& log, const TLogg& L, const ContestKindCode& kind,
                       const TStationSettings& station, Dialogs& dialogs,
                       AdifProgressView& progress);

} // namespace tarvo
