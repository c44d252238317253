#pragma once

#include "layout/TLayout.h"
#include "platform/IniFile.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo {

// The floating memories window: one button per CW message, F1..F10 in the first row and
// Ctrl+F1..Ctrl+F10 in the second, with the labels "F1".."F10" above the first row.
inline constexpr int MemoryButtonCount = 20;
inline constexpr int MemoryButtonsPerRow = 10;
inline constexpr std::size_t MemoryCaptionLength = 12;

// Vertical layout in pixels; only the horizontal arithmetic is the program's own.
inline constexpr int MemoryLabelTop = 1;
inline constexpr int MemoryRowTop[2] = {17, 44};
inline constexpr int MemoryButtonHeight = 25;

struct TMemoryButton {
    std::string Caption; // the first characters of the message
    std::string Hint;    // the whole message
};

TMemoryButton MemoryButton(std::string_view message);

// The label above first-row button n ("F1".."F10").
std::string MemoryLabelCaption(int n);

// Horizontal layout for a client width: every button as wide, button k (1..10 within its
// row) and label k.
struct TMemoriesLayout {
    int ButtonWidth;
    int ButtonLeft(int k) const { return (k - 1) * (ButtonWidth + 3); }
    int LabelLeft(int k) const { return ButtonLeft(k) + ButtonWidth / 2; }
};

TMemoriesLayout MemoriesLayout(int clientWidth);

// Where the window sits, from the profile's section "CWMinnen" of the layout.
using TMemoriesPlacement = TPlacement;

TMemoriesPlacement ReadMemoriesPlacement(const TIniFile& ini);
void WriteMemoriesPlacement(TIniFile& ini, const TMemoriesPlacement& placement);

} // namespace tarvo
