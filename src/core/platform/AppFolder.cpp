#include "platform/AppFolder.h"

#include "platform/DurableFile.h"
#include "platform/GridBackground.h"

#include <system_error>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

std::string Describe(const std::string& what, const fs::path& p, const std::error_code& ec) {
    return what + " " + p.string() + ": " + ec.message();
}

void CreateFileWhenMissing(const fs::path& file, std::string_view bytes,
                           std::vector<std::string>& errors) {
    std::error_code ec;
    if (fs::exists(file, ec))
        return;
    if (std::string error = WriteFileDurably(file, bytes); !error.empty())
        errors.push_back(std::move(error));
}

// Copies what the data folder ships and the program folder lacks; never overwrites
// what the operator has, since a copied file may since have been edited.
void CopyMissingData(const fs::path& dataFolder, const fs::path& appFolder,
                     std::vector<std::string>& errors) {
    std::error_code ec;
    if (dataFolder.empty() || !fs::is_directory(dataFolder, ec))
        return;
    for (auto it = fs::recursive_directory_iterator(dataFolder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path target = appFolder / fs::relative(it->path(), dataFolder);
        std::error_code stepError;
        if (it->is_directory(stepError))
            fs::create_directories(target, stepError);
        else if (!fs::exists(target, stepError))
            fs::copy_file(it->path(), target, stepError);
        if (stepError)
            errors.push_back(Describe("Kan inte kopiera", it->path(), stepError));
    }
    if (ec)
        errors.push_back(Describe("Kan inte läsa", dataFolder, ec));
}

} // namespace

fs::path ResolveAppFolder(const std::function<const char*(const char*)>& getenv) {
    const auto set = [&](const char* name) {
        const char* value = getenv(name);
        return value != nullptr && *value != '\0' ? value : nullptr;
    };
    if (const char* home = set("TARVO_HOME"))
        return fs::path(home);
    if (const char* xdg = set("XDG_DATA_HOME"))
        return fs::path(xdg) / "tarvo";
    const char* home = set("HOME");
    return fs::path(home != nullptr ? home : ".") / ".local" / "share" / "tarvo";
}

fs::path ResolveDataFolder(const fs::path& executableDir,
                           const std::function<const char*(const char*)>& getenv) {
    if (const char* dir = getenv("TARVO_DATA_DIR"); dir != nullptr && *dir != '\0')
        return fs::path(dir);
    std::error_code ec;
    const fs::path installed = executableDir / ".." / "share" / "tarvo";
    if (fs::is_directory(installed, ec))
        return installed;
    return fs::path(TARVO_DATA_SOURCE_DIR);
}

std::vector<std::string> PrepareAppFolder(const fs::path& appFolder, const fs::path& dataFolder) {
    std::vector<std::string> errors;
    for (const char* sub : AppSubFolders) {
        std::error_code ec;
        fs::create_directories(appFolder / sub, ec);
        if (ec)
            errors.push_back(Describe("Kan inte skapa mappen", appFolder / sub, ec));
    }

    std::error_code ec;
    fs::remove(appFolder / "mtmaster.mdx", ec);
    if (ec)
        errors.push_back(Describe("Kan inte ta bort", appFolder / "mtmaster.mdx", ec));

    CreateFileWhenMissing(appFolder / "IniFiles" / "mt_main.ini", "[User]\r\nProfil=\r\n", errors);
    CreateFileWhenMissing(appFolder / "Images" / "Tarvo0981.bmp", BuiltInGridBackground(), errors);
    CopyMissingData(dataFolder, appFolder, errors);
    return errors;
}

} // namespace tarvo
