#pragma once

namespace tarvo {

// What a window of a subsystem asks of the main window's life-cycle: the main window's
// keyboard actions off while it has the keys, and where the entry panel stands.
class MainLife {
public:
    virtual ~MainLife() = default;

    virtual void DisableActions() = 0;
    virtual void EnableActions() = 0;
    // Places the entry panel at the top ("Mitten") or the bottom ("Nere").
    virtual void DockEntryPanel(bool top) = 0;
};

} // namespace tarvo
