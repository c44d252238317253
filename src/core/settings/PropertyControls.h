#pragma once

#include <span>
#include <string_view>

namespace tarvo {

enum class PropKind {
    Edit,       // a text box
    UpperEdit,  // a text box that upper-cases what is typed
    LowerEdit,  // ... lower-cases
    DigitsEdit, // takes digits, Backspace and Enter only
    Password,   // a text box that hides what is typed
    MaskEdit,   // a text box with an input mask
    Memo,       // several lines of text
    Choice,     // a list to choose from (items below)
    EditChoice, // a list whose text can also be typed
    List,       // a list box
    Check,      // a tick box
    Spin,       // whole numbers from Min to Max in steps of Step
    DecimalSpin,
    Track, // a slider from Min to Max
    Radio, // a group of choices (items below)
    Button,
    Label,
};

// One control of the settings window: its name, kind, page, caption (or label before a
// box) and, for lists and radio groups, its items joined by "|".
struct TPropControl {
    std::string_view Name;
    PropKind Kind;
    std::string_view Page;
    std::string_view Caption;
    std::string_view Items = {};
    int Min = 0;
    int Max = 0;
    int Step = 1;
};

struct TPropPage {
    std::string_view Name;
    std::string_view Caption;
    std::string_view Parent = {}; // a page of the inner page control names its outer page
};

// The transverter controls of 50, 144, 432 and 1296 MHz.
inline constexpr std::string_view IfNoneControls[] = {"cb50if", "cb144if", "cb432if", "cb1296if"};
inline constexpr std::string_view IfBoxControls[] = {"ed50if", "ed144if", "ed432if", "ed1296if"};
inline constexpr std::string_view IfSignControls[] = {"sgn50CB", "sgn2cb", "sgn70cb", "sgn23cb"};

// The pages of the window in their order, inner pages after their outer page.
std::span<const TPropPage> PropertyPages();
// Every control, page by page in the order they are laid out.
std::span<const TPropControl> PropertyControls();

} // namespace tarvo
