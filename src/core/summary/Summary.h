#pragma once

#include "callsigns/CallParser.h"
#include "logstore/TDM1.h"
#include "platform/Dialogs.h"
#include "scoring/RateStats.h"
#include "scoring/ScorePanel.h"
#include "scoring/TNacPts.h"
#include "scoring/TSacCounters.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/MainLife.h"
#include "state/TLogg.h"
#include "state/ViewNames.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

inline constexpr std::string_view SummaryEmptyLog = "Loggfilen är tom! ";
inline constexpr std::string_view SummaryCaption = "Contest Rapport Tarvo";

// What a sheet is built from; the Jultest stores its score in `Score.MtScore` and the NAC
// sheet its stations per square in MU. For SAC, tblRate holds the hourly count.
struct TSummarySources {
    TDM1& Dm;
    const TLogg& Logg;
    ContestKindCode Kind;
    NacSectionCode NacSection;
    const TStationSettings& Station;
    TScoreCounters& Score;
    const TNacPts& Nac;
    const TSacCounters& Sac;
    TCallParser& Parser;
    TDxc& Dxc;
};

// The sheet of the contest; nothing for a contest without one (Portabel).
std::optional<std::vector<std::string>> SummarySheet(const TSummarySources& src);

// The window "Contest Rapport Tarvo": its rich-text box `M1`, shown without being modal.
class SummaryView {
public:
    virtual ~SummaryView() = default;
    virtual bool isSheetShown() const = 0;
    // Shows the window; showing it anew calls FormShow.
    virtual void showSheet() = 0;
    virtual void raiseSheet() = 0;
    // Closes the window; closing calls FormCloseQuery.
    virtual void closeSheet() = 0;
    // Empties M1, makes it writable and appends the lines.
    virtual void setSheetLines(const std::vector<std::string>& lines) = 0;
    // The whole text of M1, as the operator may have edited it.
    virtual std::string sheetText() const = 0;
};

// The main window's two keyboard action lists, whose states the sheet keeps.
class ActionListStates {
public:
    virtual ~ActionListStates() = default;
    virtual bool actionListActive(ActionList l) const = 0;
    virtual void setActionListActive(ActionList l, bool on) = 0;
};

// The mail window, shown without being prepared, the text in its message box.
class SummaryMail {
public:
    virtual ~SummaryMail() = default;
    virtual void OpenWithText(std::string_view text) = 0;
};

// The summary command and the window's handlers; printing is the window's own.
class TSummary {
public:
    struct Deps {
        TDM1& Dm;
        const TLogg& Logg;
        const ContestKindCode& Kind;
        const NacSectionCode& NacSection;
        const TStationSettings& Station;
        TScoreCounters& Score;
        const TNacPts& Nac;
        const TSacCounters& Sac;
        TCallParser& Parser;
        TDxc& Dxc;
        TRateStats& Rate;
        ActionListStates& Lists;
        MainLife& Life;
        Dialogs& dialogs;
        std::filesystem::path AppFolder;
    };
    TSummary(const Deps& deps, SummaryView& view, SummaryMail& mail);

    // "&Sammanställning": the window shown, or brought to the front while it is open.
    void Sammanstllning1Click();
    void FormShow();
    void sButton2Click(); // text file
    void sButton3Click(); // HTML file
    void sButton5Click(); // mail
    void sButton4Click(); // close
    void FormCloseQuery();

private:
    void SuspendLists();
    void RestoreLists();
    void SaveSheet(std::string_view filter, std::string_view extension, bool html);

    Deps d_;
    SummaryView& view_;
    SummaryMail& mail_;
    // The lists' states while the sheet holds them suspended; none when it holds nothing.
    std::optional<std::array<bool, 2>> savedListStates_;
    std::string lastFileName_; // the save dialog's last name
};

} // namespace tarvo
