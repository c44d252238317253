#include "tools/GuiApplication.h"

#include <cstdlib>

namespace tarvo::cli {

std::unique_ptr<QGuiApplication> GuiApplication(int& argc, char* argv[]) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace tarvo::cli
