#include "session/SpotCommands.h"

#include "logstore/FieldTypes.h"
#include "spots/SpotQsy.h"

namespace tarvo {

TSpotCommands::TSpotCommands(TSession& session, MainView& view, Dialogs& dialogs,
                             TMemTable& tblSpots, RadioLink* radio, ProfilePath profile)
    : s_(session), v_(view), dialogs_(dialogs), spots_(tblSpots), radio_(radio),
      profile_(std::move(profile)) {}

void TSpotCommands::LoadSpotBandsForContest() {
    if (s_.ContestKind != ckMT && s_.ContestKind != ckJultest)
        bands_.LoadSpotBands(TIniFile(profile_()));
}

// Without a profile the ticks saved in this session are the only ones there are.
TSpotBands::Ticks TSpotCommands::ProfileTicks() const {
    const std::filesystem::path profile = profile_();
    return profile.empty() ? bands_.Ticked() : ReadSpotBandTicks(TIniFile(profile));
}

bool TSpotCommands::SetSpotBands(const TSpotBands::Ticks& ticks) {
    TIniFile ini(profile_());
    bands_.SetSpotBands(ticks, ini);
    if (ini.Path().empty())
        return true; // no profile yet to keep them in
    const std::string error = ini.UpdateFile();
    if (error.empty())
        return true;
    dialogs_.message(error, DlgKind::Error, DlgButtons::Ok);
    return false;
}

void TSpotCommands::Cluster1Click(bool ticked) {
    if (ticked && s_.ContestKind == ckSAC)
        dialogs_.message("Enligt SAC reglerna är Dxcc Cluster tillåtet endast i Multi Op klassen!",
                         DlgKind::Information, DlgButtons::Ok);
    v_.setPanelVisible(Panel::pnlCluster, ticked);
}

// A double-click always leaves search and pounce on: the toggle would put every second
// spot back in run mode.
void TSpotCommands::ClusGridDblClick(int recNo) {
    const TRow* row = spots_.RowAt(recNo);
    if (row == nullptr)
        return;
    const auto text = [&](std::string_view name) {
        return ValueText(row->Values[static_cast<std::size_t>(spots_.FieldIndex(name))],
                         TFieldType::String);
    };
    QsyToSpot(text("Freq"), radio_, s_.RigCtrl);
    if (!v_.isPanelEnabled(Panel::pnlEntry))
        return;
    v_.setText(Field::edCall, text("Call"));
    v_.setFocus(Field::edCall);
    s_.Logg.SearchAndPounce = true;
}

} // namespace tarvo
