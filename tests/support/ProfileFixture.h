#pragma once

#include "support/TestSession.h"

#include "settings/ProfileStore.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace tarvo::test {

// Secrets in a map; "unavailable" stands for a desktop without a keyring.
struct MemorySecrets final : SecretStore {
    bool available = true;
    bool failWrites = false; // a keyring that is there but refuses this write
    std::map<std::string, std::string, std::less<>> secrets;
    bool Available() const override { return available; }
    std::optional<std::string> Read(std::string_view key) override {
        const auto it = secrets.find(key);
        return it == secrets.end() ? std::nullopt : std::optional(it->second);
    }
    bool Write(std::string_view key, std::string_view secret) override {
        if (!available || failWrites)
            return false;
        secrets[std::string(key)] = secret;
        return true;
    }
};

// Records where the layout sections come among the others.
struct RecordingLayout final : ProfileLayout {
    std::vector<std::string> calls;
    void LoadSection(std::string_view section, const TIniFile&) override {
        calls.push_back("load " + std::string(section));
    }
    void SaveSection(std::string_view section, TIniFile& ini) override {
        calls.push_back("save " + std::string(section));
        ini.WriteString(section, "Saved", "1");
    }
    void RestoreGrids(const TIniFile&) override { calls.push_back("restore grids"); }
    void ApplySkin() override { calls.push_back("apply skin"); }
};

// The session with a program folder of its own and the profile store on it.
struct ProfileFixture : TestSession {
    explicit ProfileFixture(std::filesystem::path folder) : app(std::move(folder)) {
        std::filesystem::create_directories(app / "Profiles");
        std::filesystem::create_directories(app / "IniFiles");
        session.Logg.MainIniFile = (app / "IniFiles" / "mt_main.ini").string();
        std::ofstream(session.Logg.MainIniFile, std::ios::binary) << "[User]\r\nProfil=\r\n";
    }
    std::filesystem::path Profile(const char* name) const { return app / "Profiles" / name; }

    std::filesystem::path app;
    MemorySecrets secrets;
    RecordingLayout profileLayout;
    TProfileStore store{session.Logg, session.Station, view,          bandMode, life,
                        dialogs,      secrets,         profileLayout, app};
};

} // namespace tarvo::test
