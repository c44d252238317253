#pragma once

#include "state/ViewNames.h"

#include <string_view>

namespace tarvo {

// Passive view of the status bar: its text panels and buttons.
class StatusBarView {
public:
    virtual ~StatusBarView() = default;

    virtual void setButtonText(Button b, std::string_view text) = 0;
    virtual void setStatusPanel(int index, std::string_view text) = 0;
};

} // namespace tarvo
