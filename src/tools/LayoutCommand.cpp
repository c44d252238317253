#include "tools/LayoutCommand.h"

#include "layout/TLayout.h"
#include "platform/IniFile.h"
#include "tools/CurrentProfile.h"
#include "tools/Recount.h"

#include <filesystem>
#include <iostream>
#include <string_view>

namespace tarvo::cli {

int LayoutCommand(int argc, char* argv[]) {
    if (argc != 5 || std::string_view(argv[2]) != "copy") {
        std::cerr << "tarvo-cli: layout copy FRÅN TILL\n";
        return 2;
    }
    const std::filesystem::path app = PreparedAppFolder(argv[0]);
    const std::filesystem::path from = *ProfilePath(app, std::string(argv[3]));
    const std::filesystem::path to = *ProfilePath(app, std::string(argv[4]));
    std::error_code error;
    if (!std::filesystem::is_regular_file(from, error)) {
        std::cerr << "tarvo-cli: profilen " << from.string() << " finns inte\n";
        return 1;
    }
    const TIniFile source(from);
    if (!source.Readable()) {
        std::cerr << "tarvo-cli: profilen " << from.string() << " kan inte läsas\n";
        return 1;
    }
    TIniFile target(to);
    WriteLayout(target, ReadLayout(source));
    if (const std::string failed = target.UpdateFile(); !failed.empty()) {
        std::cerr << "tarvo-cli: " << to.string() << ": " << failed << "\n";
        return 1;
    }
    return 0;
}

} // namespace tarvo::cli
