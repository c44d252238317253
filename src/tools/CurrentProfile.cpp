#include "tools/CurrentProfile.h"

#include "layout/TLayout.h"
#include "platform/IniFile.h"
#include "settings/Profile.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <vector>

namespace tarvo::cli {

namespace fs = std::filesystem;

namespace {

// The tool has no windows: the layout sections are read into the record as the program
// reads them, and written from it should a command save the profile.
struct KeptLayout final : ProfileLayout {
    TLayout look;
    void LoadSection(std::string_view section, const TIniFile& ini) override {
        ReadLayoutSection(ini, section, look);
    }
    void SaveSection(std::string_view section, TIniFile& ini) override {
        WriteLayoutSection(ini, section, look);
    }
    void RestoreGrids(const TIniFile& ini) override {
        for (std::string_view section : {"QsoGrid", "MTMaster", "DupeGrid"})
            ReadLayoutSection(ini, section, look);
    }
    void ApplySkin() override {}
};

} // namespace

std::optional<fs::path> ProfilePath(const fs::path& app, const std::optional<std::string>& name) {
    if (name) {
        fs::path p = app / "Profiles" / *name;
        if (!p.has_extension())
            p += ".pro";
        return p;
    }
    std::string current =
        TIniFile(app / "IniFiles" / "mt_main.ini").ReadString("User", "Profil", "");
    if (current.empty())
        return std::nullopt;
    std::ranges::replace(current, '\\', '/');
    return app / fs::path(current).lexically_normal();
}

bool ReadStation(const fs::path& app, const std::optional<std::string>& name,
                 TStationSettings& station, TLogg& L) {
    const std::optional<fs::path> profile = ProfilePath(app, name);
    if (!profile || !fs::exists(*profile)) {
        std::cerr << program_invocation_short_name << ": profilen "
                  << (profile ? profile->string() : std::string("i mt_main.ini"))
                  << " finns inte\n";
        return false;
    }
    TProfileExtras extras;
    KeptLayout layout;
    std::vector<std::string> problems;
    ReadProfileSections(TIniFile(*profile), station, L, extras, layout, problems);
    for (const std::string& problem : problems)
        std::cerr << program_invocation_short_name << ": " << problem << "\n";
    return true;
}

} // namespace tarvo::cli
