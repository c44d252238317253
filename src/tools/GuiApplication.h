#pragma once

#include <QGuiApplication>

#include <memory>

namespace tarvo::cli {

// The commands that draw need a Qt Gui application; without a display they draw off screen.
std::unique_ptr<QGuiApplication> GuiApplication(int& argc, char* argv[]);

} // namespace tarvo::cli
