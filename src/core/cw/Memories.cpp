/*
 * Builds a memory button's caption and hint and the horizontal button width, and reads or writes
 * the window placement through the layout section "CWMinnen" of an ini file.
 */
#include "cw/Memories.h"

#include "text/Cp1252.h"

namespace tarvo {

namespace {

constexpr std::string_view Section = "CWMinnen";

} // namespace

TMemoryButton MemoryButton(std::string_view message) {
    // The caption keeps only the first 12 characters; the hint keeps the whole message.
    return {Utf8Left(message, MemoryCaptionLength), std::string(message)};
}

std::string MemoryLabelCaption(int n) {
    return "F" + std::to_string(n);
}

TMemoriesLayout MemoriesLayout(int clientWidth) {
    // Width per button less a 3-pixel gap: a client width of 650 gives 62, so button 10 starts at
    // 9·65 = 585.
    return {clientWidth / MemoryButtonsPerRow - 3};
}

TMemoriesPlacement ReadMemoriesPlacement(const TIniFile& ini) {
    TLayout layout;
    ReadLayoutSection(ini, Section, layout);
    return layout.CWMinnen;
}

void WriteMemoriesPlacement(TIniFile& ini, const TMemoriesPlacement& placement) {
    TLayout layout;
    layout.CWMinnen = placement;
    WriteLayoutSection(ini, Section, layout);
}

} // namespace tarvo
