#pragma once

#include "platform/Dialogs.h"
#include "radio/RadioLink.h"
#include "session/TSession.h"
#include "spots/SpotBands.h"
#include "spots/SpotIntake.h"
#include "state/MainView.h"

#include <filesystem>
#include <functional>

namespace tarvo {

// The main window's spot commands: the spot panel, its grid, the band filter kept in the
// profile, and tuning to a spot.
class TSpotCommands {
public:
    // The current profile's file; empty while there is none.
    using ProfilePath = std::function<std::filesystem::path()>;

    TSpotCommands(TSession& session, MainView& view, Dialogs& dialogs, TMemTable& tblSpots,
                  RadioLink* radio, ProfilePath profile);

    TSpotIntake& Intake() { return intake_; }

    // At start and whenever a contest becomes active: MT and Jultest keep the filter they
    // have, which is empty until the filter window is saved.
    void LoadSpotBandsForContest();
    // The ticks the filter window shows when it opens: the profile's, or without one those
    // saved in this session.
    TSpotBands::Ticks ProfileTicks() const;
    // "Spara && Stäng" and clicks on the filter's group: false, after telling, when the
    // profile could not be written (the filter applies all the same).
    bool SetSpotBands(const TSpotBands::Ticks& ticks);

    void Cluster1Click(bool ticked);
    void ClusGridDblClick(int recNo);
    void RensaAlla() { intake_.Clear(); }

private:
    TSession& s_;
    MainView& v_;
    Dialogs& dialogs_;
    TMemTable& spots_;
    RadioLink* radio_;
    ProfilePath profile_;
    TSpotBands bands_;
    TSpotIntake intake_{spots_, bands_};
};

} // namespace tarvo
