#pragma once

// The printing command: the contest's definition from "Reports", filled from the open log,
// shown in the preview window.
#include "platform/Dialogs.h"
#include "reports/Report.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tarvo {

struct TLoadedReport {
    std::optional<TReport> Report;
    std::string Error; // NoReportDefinition, or what is wrong with the definition
    DlgKind Kind = DlgKind::Information;
};

// The report of the log through its contest's definition in the program folder.
TLoadedReport LoadReport(const std::filesystem::path& appFolder, const TReportSource& source,
                         const TMemTable& log);

class ReportPreviewView {
public:
    virtual ~ReportPreviewView() = default;
    // Shows the report modally until the operator closes it.
    virtual void showPreview(const TReport& report) = 0;
};

class TReportCommand {
public:
    struct Deps {
        const TLogg& Logg;
        const ContestKindCode& ContestKind;
        const NacSectionCode& NacSection;
        const std::string& OwnLocator;
        const TMemTable& Log;
        TScorePanels Panels;
        ReportPreviewView& Preview;
        Dialogs& Dlg;
        std::filesystem::path AppFolder;
    };
    explicit TReportCommand(Deps deps) : d_(std::move(deps)) {}

    void Printer1Click();

private:
    Deps d_;
};

} // namespace tarvo
