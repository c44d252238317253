#pragma once

namespace tarvo {

// The entry line laid out anew for the active contest; closing the settings window asks
// for it because the station settings change what the line shows.
class InputLayout {
public:
    virtual ~InputLayout() = default;
    virtual void SetInputs() = 0;
};

} // namespace tarvo
