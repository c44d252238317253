#include "cw/Memories.h"

#include "text/Cp1252.h"

namespace tarvo {

namespace {

constexpr std::string_view Section = "CWMinnen";

} // namespace

TMemoryButton MemoryButton(std::string_view message) {
    return {Utf8Left(message, MemoryCaptionLength), std::string(message)};
}

std::string MemoryLabelCaption(int n) {
    return "F" + std::to_string(n);
}

TMemoriesLayout MemoriesLayout(int clientWidth) {
    return {clientWidth / MemoryButtonsPerRow - 3};
}

TMemoriesPlacement ReadMemoriesPlacement(const TIniFile& ini) {
    const TMemoriesPlacement d;
    return {ini.ReadInteger(Section, "Top", d.Top), ini.ReadInteger(Section, "Left", d.Left),
            ini.ReadInteger(Section, "Width", d.Width),
            ini.ReadInteger(Section, "Height", d.Height)};
}

void WriteMemoriesPlacement(TIniFile& ini, const TMemoriesPlacement& placement) {
    ini.WriteInteger(Section, "Top", placement.Top);
    ini.WriteInteger(Section, "Left", placement.Left);
    ini.WriteInteger(Section, "Width", placement.Width);
    ini.WriteInteger(Section, "Height", placement.Height);
}

} // namespace tarvo
