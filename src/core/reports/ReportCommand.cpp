/*
 * Builds a report from the open log through the contest's definition file in the program's Reports
 * folder, then hands it to the preview or shows a dialog instead. LoadReport finds, parses and
 * fills the definition, and Printer1Click collects its inputs from the dependencies.
 */
#include "reports/ReportCommand.h"

#include <system_error>

namespace tarvo {

namespace fs = std::filesystem;

TLoadedReport LoadReport(const fs::path& appFolder, const TReportSource& source,
                         const TMemTable& log) {
    const std::optional<std::string_view> file = ReportDefinitionFile(source.Kind, source.Logg);
    std::error_code ec;
    // A contest without a definition file, or a file missing on disk, is reported as information,
    // not as an error. The error_code overload keeps a failing filesystem check from throwing.
    if (!file || !fs::is_regular_file(appFolder / "Reports" / *file, ec))
        return {std::nullopt, std::string(NoReportDefinition), DlgKind::Information};
    const TReportDefinitionResult read = ReadReportDefinition(appFolder / "Reports" / *file);
    if (!read.Definition)
        return {std::nullopt, read.Error, DlgKind::Error};
    return {PrepareReport(*read.Definition, log, ReportValues(source)), {}, DlgKind::Information};
}

void TReportCommand::Printer1Click() {
    if (!d_.Logg.LogOpen)
        return;
    const TLoadedReport loaded = LoadReport(
        d_.AppFolder, {d_.ContestKind, d_.Logg, d_.NacSection, d_.OwnLocator, d_.Panels}, d_.Log);
    if (!loaded.Report) {
        d_.Dlg.message(loaded.Error, loaded.Kind, DlgButtons::Ok);
        return;
    }
    d_.Preview.showPreview(*loaded.Report);
}

} // namespace tarvo
