#include "settings/ProfileStore.h"

#include "text/Cp1252.h"
#include "text/Text.h"

namespace tarvo {

namespace {

// The file-name part of a path written with "\" or "/".
std::string FileNamePart(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithProExtension(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    const auto dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".pro";
}

} // namespace

TProfileStore::TProfileStore(TLogg& logg, TStationSettings& station, MainView& view,
                             ReportFields& reports, MainLife& life, Dialogs& dialogs,
                             SecretStore& secrets, ProfileLayout& layout,
                             std::filesystem::path appFolder)
    : logg_(logg), station_(station), v_(view), reports_(reports), life_(life), dialogs_(dialogs),
      secrets_(secrets), layout_(layout), appFolder_(std::move(appFolder)) {}

std::filesystem::path TProfileStore::ProfilePath() const {
    return appFolder_ / "Profiles" / FileNamePart(logg_.ProfileFile);
}

std::string TProfileStore::ProfileName() const {
    return FileNamePart(logg_.ProfileFile);
}

bool TProfileStore::ProfileExists() const {
    return !ProfileName().empty() && std::filesystem::is_regular_file(ProfilePath());
}

bool TProfileStore::ReadMainIni() {
    const std::filesystem::path mainIni = logg_.MainIniFile;
    if (!std::filesystem::exists(mainIni)) {
        dialogs_.message("mt_main.ini filen finns inte. \r\nI filen lagras senast "
                         "användarprofil. Namn, adress, lokatorn samt e-post "
                         "inställningar.\r\nVänligen börja med att fylla i uppgifterna!   ",
                         DlgKind::Information, DlgButtons::Ok);
        return false;
    }
    const std::string profile = ReadIniString(mainIni, "User", "Profil", "");
    if (!profile.empty() && profile != logg_.ProfileFile)
        ChooseProfile(profile);
    return true;
}

bool TProfileStore::RecordProfileInMainIni() {
    if (WriteIniString(logg_.MainIniFile, "User", "Profil",
                       ".\\Profiles\\" + FileNamePart(logg_.ProfileFile)))
        return true;
    dialogs_.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
    return false;
}

void TProfileStore::ChooseProfile(const std::string& path) {
    logg_.ProfileFile = path;
    RecordProfileInMainIni();
    LoadSettingsFromProfile();
    layout_.RestoreGrids(TIniFile(ProfilePath()));
}

bool TProfileStore::CreateProfile(const std::optional<std::string>& chosen) {
    if (!chosen)
        return false;
    dialogs_.message("En ny profilfil skapas\r\nAll data spars i Profil-filen när "
                     "Programinställningar stängs",
                     DlgKind::Warning, DlgButtons::Ok, "Skapa ny användarprofil");
    ChooseProfile(WithProExtension(*chosen));
    const bool saved = SaveSettings2Profile();
    return RecordProfileInMainIni() && saved;
}

std::string TProfileStore::SecretKey() const {
    return "LogMail/" + ProfileName();
}

bool TProfileStore::KeepPassword(const std::string& password) {
    if (secrets_.Write(SecretKey(), password))
        return true;
    if (toldNoKeyring_)
        return false;
    toldNoKeyring_ = true;
    dialogs_.message("Ingen nyckelring finns att tillgå. Lösenordet för e-posten gäller "
                     "bara tills programmet avslutas och sparas inte.",
                     DlgKind::Warning, DlgButtons::Ok);
    return false;
}

void TProfileStore::LoadSettingsFromProfile() {
    if (!ProfileExists())
        return;
    TStationSettings& st = station_;
    TLogg& L = logg_;
    TIniFile ini(ProfilePath());

    // An old profile keeps the password scrambled: it moves to the keyring.
    if (ini.ValueExists("LogMail", "Password")) {
        st.edPsw = Cp1252ToUtf8(Kryptera(Utf8ToCp1252(ini.ReadString("LogMail", "Password", ""))));
        if (KeepPassword(st.edPsw)) {
            ini.DeleteKey("LogMail", "Password");
            if (!ini.UpdateFile().empty())
                dialogs_.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
        }
    } else {
        st.edPsw = secrets_.Read(SecretKey()).value_or("");
    }

    TProfileExtras extras;
    std::vector<std::string> problems;
    ReadProfileSections(ini, st, L, extras, layout_, problems);
    // One box for all that cannot be read, so a damaged profile does not stall the start.
    if (!problems.empty()) {
        std::string told = ProfilePath().string() + ": " + problems.front();
        for (std::size_t i = 1; i < problems.size(); ++i)
            told += "\r\n" + problems[i];
        dialogs_.message(told, DlgKind::Error, DlgButtons::Ok);
    }

    L.DefRstSe = st.edDefRSTS;
    L.DefRstRe = st.edDefRSTR;
    reports_.RefreshReportFields();
    L.TabStopRstRe = st.cbRR;
    L.TabStopRstSe = st.cbSR;
    L.TabStopMsgSe = st.cbSMsg;
    v_.setTabStop(Field::edRstRe, st.cbRR);
    v_.setTabStop(Field::edRSTSe, st.cbSR);
    v_.setTabStop(Field::edMsgSe, st.cbSMsg);
    v_.setButtonText(Button::btnCWSpeed, "Speed: " + std::to_string(st.CWSpeed));
    layout_.ApplySkin();
    life_.DockEntryPanel(extras.EntryAtTop);
}

bool TProfileStore::SaveSettings2Profile() {
    if (logg_.ProfileFile.empty()) {
        dialogs_.message("Inget Profilnamn angett! Kan ej spara inställningar!", DlgKind::Error,
                         DlgButtons::Ok);
        return false;
    }
    TIniFile ini(ProfilePath());
    TProfileExtras extras;
    extras.EntryAtTop = v_.menuChecked(MenuItem::Mitten1);
    WriteProfileSections(ini, station_, extras, layout_);
    const bool saved = ini.UpdateFile().empty();
    if (!saved)
        dialogs_.message("Fel inträffade vid skrivining i Ini-filen!", DlgKind::Error,
                         DlgButtons::Ok);
    logg_.DefRstRe = station_.edDefRSTR;
    logg_.DefRstSe = station_.edDefRSTS;
    return saved;
}

bool TProfileStore::SaveMailSettings() {
    if (!ProfileExists())
        return false;
    TIniFile ini(ProfilePath());
    WriteMailSection(ini, station_);
    KeepPassword(station_.edPsw);
    if (ini.UpdateFile().empty())
        return true;
    dialogs_.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
    return false;
}

bool TProfileStore::SaveTransverter(int band) {
    if (!ProfileExists() || band < 0 || band > 3)
        return false;
    const auto b = static_cast<std::size_t>(band);
    if (!WriteIniString(ProfilePath(), "Transverter", IfKeys[b], station_.edIf[b])) {
        dialogs_.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
        return false;
    }
    return WriteIniBool(ProfilePath(), "Transverter", SignKeys[b], station_.sgnIf[b], dialogs_);
}

bool TProfileStore::StationDataComplete() const {
    return !Trim(station_.edOwnCall).empty() && !Trim(station_.edLocator).empty();
}

bool TProfileStore::CheckStationData() {
    if (StationDataComplete())
        return true;
    dialogs_.message("Propertys Error -  Användarinställningarna är inte rätt ifyllda!\r\n"
                     "Anropsignal och lokator måste anges!",
                     DlgKind::Error, DlgButtons::Ok);
    v_.openSettings("tabUserData", "edOwnCall");
    return false;
}

} // namespace tarvo
