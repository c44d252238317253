#pragma once

#include "platform/Dialogs.h"
#include "settings/Profile.h"
#include "settings/ReportFields.h"
#include "settings/SecretStore.h"
#include "settings/TStationSettings.h"
#include "state/MainLife.h"
#include "state/MainView.h"
#include "state/TLogg.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tarvo {

// The profiles: which one is current ("IniFiles/mt_main.ini"), choosing and creating one,
// and loading and saving the station settings with it. The mail password goes to the
// secret store, never into the profile.
class TProfileStore {
public:
    TProfileStore(TLogg& logg, TStationSettings& station, MainView& view, ReportFields& reports,
                  MainLife& life, Dialogs& dialogs, SecretStore& secrets, ProfileLayout& layout,
                  std::filesystem::path appFolder);

    // "Profiles" in the program folder, whatever folder the profile was chosen in.
    std::filesystem::path ProfilePath() const;
    std::string ProfileName() const;
    bool ProfileExists() const;

    // At window creation: the profile last chosen, from "mt_main.ini"; false (after
    // telling the operator) when that file is missing.
    bool ReadMainIni();
    void ChooseProfile(const std::string& path);
    // After the save dialog of "Skapa ny Profil"; nothing when it was cancelled.
    bool CreateProfile(const std::optional<std::string>& chosen);
    void LoadSettingsFromProfile();
    bool SaveSettings2Profile();
    // "Spara ändringar" on the e-mail page.
    bool SaveMailSettings();
    // Leaving an IF box or toggling its sign: band 0 = 50 … 3 = 1296 MHz.
    bool SaveTransverter(int band);

    bool StationDataComplete() const;
    // Tells the operator what is missing and opens the settings window on "&Användare".
    bool CheckStationData();

    // The keyring entry of this profile's mail password.
    std::string SecretKey() const;

private:
    // False when the password could not go into the keyring (told once).
    bool KeepPassword(const std::string& password);
    bool RecordProfileInMainIni();

    TLogg& logg_;
    TStationSettings& station_;
    MainView& v_;
    ReportFields& reports_;
    MainLife& life_;
    Dialogs& dialogs_;
    SecretStore& secrets_;
    ProfileLayout& layout_;
    std::filesystem::path appFolder_;
    bool toldNoKeyring_ = false;
};

} // namespace tarvo
