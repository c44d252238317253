#pragma once

#include <filesystem>
#include <string_view>

namespace tarvo {

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path ExecutableFolder();

// Whether an executable file `name` lies in `beside` or in one of the folders of $PATH.
bool ProgramInstalled(std::string_view name, const std::filesystem::path& beside);

} // namespace tarvo
